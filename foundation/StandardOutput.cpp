// Standard output of the C library; the C++ streams are synchronised with it
// and so follow.
#include "foundation/StandardOutput.h"

#include <cstdio>

namespace {
ConsoleConversion installed = nullptr;
} // namespace

void setConsoleConversion(ConsoleConversion conversion) {
    installed = conversion;
}

String consoleText(const char* text) {
    return installed != nullptr ? installed(text) : String(text);
}

void unbufferStandardOutput() {
    std::fflush(stdout);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
}
