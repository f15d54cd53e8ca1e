#include "foundation/ConsoleText.h"

namespace {
ConsoleConversion installed = nullptr;
} // namespace

void setConsoleConversion(ConsoleConversion conversion) {
    installed = conversion;
}

String consoleText(const char* text) {
    return installed != nullptr ? installed(text) : String(text);
}
