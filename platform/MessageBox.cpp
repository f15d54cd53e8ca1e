// Message boxes as lines on standard error: see MessageBox.h.
#include "platform/MessageBox.h"

#include <cstdio>

namespace platform {

void showErrorBox(const char* text, const char* caption) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

} // namespace platform
