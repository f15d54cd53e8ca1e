// Stand-in for the OLE runtime's start-up: see OleRuntime.h.
#include "platform/OleRuntime.h"

#include <cstdlib>

namespace {
// E_FAIL, the generic failure status of the Windows call.
constexpr long failureStatus = static_cast<long>(static_cast<int>(0x80004005u));
} // namespace

namespace platform {

long oleInitialize() {
    if (std::getenv("ZIDIRID_TEST_OLE_FAILURE") != nullptr) {
        return failureStatus;
    }
    return 0;
}

void oleUninitialize() {}

} // namespace platform
