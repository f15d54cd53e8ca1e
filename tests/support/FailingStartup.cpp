// The start-up of OLE and of the socket library as the test build of the
// program's entry has them: each fails when the environment asks for it, so
// that the tests can run the program's failure paths. That build links this
// file in place of platform/OleRuntime.cpp and platform/SocketRuntime.cpp;
// the program a user runs has no such switch.
#include "platform/OleRuntime.h"
#include "platform/SocketRuntime.h"

#include <cstdlib>

namespace {
// E_FAIL, the generic failure status of the Windows call.
constexpr long failureStatus = static_cast<long>(static_cast<int>(0x80004005u));
} // namespace

namespace platform {

// Fails when ZIDIRID_TEST_OLE_FAILURE is set.
long oleInitialize() {
    return std::getenv("ZIDIRID_TEST_OLE_FAILURE") != nullptr ? failureStatus : 0;
}

void oleUninitialize() {}

// Fails with the error number ZIDIRID_TEST_SOCKET_FAILURE holds (1 when it
// is no number).
int socketStartup(unsigned short) {
    if (const char* failure = std::getenv("ZIDIRID_TEST_SOCKET_FAILURE")) {
        const int number = std::atoi(failure);
        return number != 0 ? number : 1;
    }
    return 0;
}

void socketCleanup() {}

} // namespace platform
