// Stand-in for the OLE runtime's start-up: see OleRuntime.h.
#include "platform/OleRuntime.h"

namespace platform {

long oleInitialize() {
    return 0;
}

void oleUninitialize() {}

} // namespace platform
