// The tests' programs that have the client context install its view for
// the repository, as the program's start-up does.
#include "tests/support/InstallingEnvironment.h"

#include "context/ClientContext.h"

namespace {
testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new InstallingEnvironment(installContextView));
} // namespace
