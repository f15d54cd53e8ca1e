// The tests' programs that have the scripting host convert the console's
// text and local names with its encodings, as the program's start-up
// makes them do.
#include "tests/support/InstallingEnvironment.h"

#include "script/TclText.h"

namespace {
testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new InstallingEnvironment(installTextConversions));
} // namespace
