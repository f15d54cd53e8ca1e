// The tests' programs post the foundation's fatal errors as messages, as
// the program's start-up makes them do.
#include "tests/support/InstallingEnvironment.h"

#include "foundation/ExceptionHandler.h"

namespace {
testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new InstallingEnvironment(installFatalMessages));
} // namespace
