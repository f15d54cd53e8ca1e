// The tests' programs that have the content layer run the bodies of the
// repository's content methods, as the program's start-up installs them.
#include "tests/support/InstallingEnvironment.h"

#include "content/PropertyEditingClasses.h"

namespace {
testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new InstallingEnvironment(installContentMethods));
} // namespace
