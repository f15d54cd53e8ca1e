// Stand-in for the socket library's start-up: see SocketRuntime.h.
#include "platform/SocketRuntime.h"

namespace platform {

int socketStartup(unsigned short) {
    return 0;
}

void socketCleanup() {}

} // namespace platform
