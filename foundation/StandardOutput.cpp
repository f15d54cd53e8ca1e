// Standard output of the C library; the C++ streams are synchronised with it
// and so follow.
#include "foundation/StandardOutput.h"

#include <cstdio>

void unbufferStandardOutput() {
    std::fflush(stdout);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
}
