// The class "K5Login" and its three commands: the process's user
// information, the same on every call, and no arguments.
#include "ObjectModelFixture.h"

#include "foundation/String.h"
#include "foundation/UserInformation.h"
#include "script/K5Login.h"
#include "script/TclClass.h"

namespace {

class K5LoginTest : public ObjectModelTest {};

TEST_F(K5LoginTest, TheCommandsAnswerTheUserInformation) {
    // The expected values are asked of the foundation functions in the same process, so the test
    // holds for whichever user runs it.
    EXPECT_EQ(ok("K5Login::getUserName"), currentUserName().chars());
    EXPECT_EQ(ok("K5Login::getRealName"), currentRealName().chars());
    EXPECT_EQ(ok("K5Login::getHomeDir"), currentHomeDirectory().chars());
    EXPECT_EQ(ok("K5Login::getUserName"), ok("K5Login::getUserName"));
    // The comparisons above would also pass if both sides were empty; this rules that out for the
    // user name.
    EXPECT_FALSE(ok("K5Login::getUserName").empty());
}

TEST_F(K5LoginTest, AnyArgumentIsWrong) {
    for (const char* command :
         {"K5Login::getUserName x", "K5Login::getRealName x", "K5Login::getHomeDir x y"}) {
        EXPECT_EQ(failure(command), 210023) << command;
    }
}

TEST_F(K5LoginTest, TheClassMakesPlainObjects) {
    EXPECT_EQ(ok("K5Login new login"), "login");
    EXPECT_EQ(ok("login objType"), "K5Login");
    EXPECT_EQ(ok("login isA Object"), "1");
    // The static member and a lookup by name must yield the same class object, not merely equal
    // ones.
    EXPECT_EQ(K5Login::tclClass, TclClass::find("K5Login", false));
    // Without an object name, "new" fails with the same number as a surplus argument.
    EXPECT_EQ(failure("K5Login new"), 210023);
}

} // namespace
