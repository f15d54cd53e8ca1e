// Stand-in for the socket library's start-up: see SocketRuntime.h.
#include "platform/SocketRuntime.h"

#include <cstdlib>

namespace platform {

int socketStartup(unsigned short) {
    if (const char* failure = std::getenv("ZIDIRID_TEST_SOCKET_FAILURE")) {
        int number = std::atoi(failure);
        return number != 0 ? number : 1;
    }
    return 0;
}

void socketCleanup() {}

} // namespace platform
