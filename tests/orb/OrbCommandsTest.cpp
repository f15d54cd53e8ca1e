// The "ORB::" commands: implementation ids and identifiers both ways, their
// plain Tcl error texts, the process facts, and the service entry points
// (the lock manager's server with and without the name server's check).
#include <gtest/gtest.h>
#include <tcl.h>

#include <unistd.h>

#include <string>

#include "foundation/ExceptionHandler.h"
#include "foundation/Scramble.h"
#include "foundation/UserInformation.h"
#include "orb/tcl/BrokerClasses.h"
#include "tests/orb/BrokerTclTestSupport.h"

namespace {

using OrbCommands = BrokerTclTest;

// A full id holds the implementation id in its upper 16 bits and the version in its lower 16: 100
// * 65536 + 1 = 6553601. An id wider than 16 bits loses its upper part, so 65636 (65536 + 100)
// gives the same result as 100, whereas a negative one is refused. The largest full id,
// 4294967295, splits into 65535 and 65535, and one more is out of range. The user data of an
// object identifier is a signed 32-bit number, hence the rows at both of its ends.
TEST_F(OrbCommands, ImplementationIdsAndObjectIdentifiers) {
    // A row holds a script, its completion code and its whole result, so error texts are compared
    // word for word. Where a script has several commands the result is that of the last one, which
    // is how "list $n $v" shows the variables that splitImplemId has set.
    struct Case {
        const char* script;
        int code;
        const char* result;
    } cases[] = {
        {"ORB::makeImplemId 100 1", TCL_OK, "6553601"},
        {"ORB::makeImplemId 65636 1", TCL_OK, "6553601"},
        {"ORB::makeImplemId { 100 } 1", TCL_OK, "6553601"},
        {"ORB::makeImplemId -1 1", TCL_ERROR, "expected unsigned integer but got \"-1\""},
        {"ORB::makeImplemId 1", TCL_ERROR,
         "wrong # args, should be \"ORB::makeImplemId implemId implemVersion\""},
        {"ORB::splitImplemId 6553601 n v; list $n $v", TCL_OK, "100 1"},
        {"ORB::splitImplemId 6553601 n", TCL_ERROR,
         "wrong # args, should be \"ORB::splitImplemId fullId implemIdVar implemVersionVar\""},
        {"array set a {}; ORB::splitImplemId 1 a v", TCL_ERROR,
         "can't set \"a\": variable is array"},
        {"ORB::decodeObjectId [ORB::newObjectId Foo 5 2 -7]", TCL_OK, "Foo 5 2 -7"},
        {"ORB::newObjectId Foo 5 2 x", TCL_ERROR, "expected integer but got \"x\""},
        // Nothing the identifier's words cannot hold.
        {"ORB::decodeObjectId [ORB::newObjectId Foo 5 2 2147483647]", TCL_OK, "Foo 5 2 2147483647"},
        {"ORB::decodeObjectId [ORB::newObjectId Foo 5 2 -2147483648]", TCL_OK, "Foo 5 2 -2147483648"},
        {"ORB::newObjectId Foo 5 2 2147483648", TCL_ERROR,
         "expected integer but got \"2147483648\""},
        {"ORB::newObjectId Foo 5 2 -2147483649", TCL_ERROR,
         "expected integer but got \"-2147483649\""},
        {"ORB::splitImplemId 4294967295 n v; list $n $v", TCL_OK, "65535 65535"},
        {"ORB::splitImplemId 4294967296 n v", TCL_ERROR,
         "expected unsigned integer but got \"4294967296\""},
        {"ORB::newObjectId Foo 5 2", TCL_ERROR,
         "wrong # args, should be \"ORB::newObjectId className implemId implemVersion userData\""},
        {"ORB::decodeObjectId abc", TCL_ERROR, "invalid object ID specified"},
        {"ORB::decodeObjectId", TCL_ERROR,
         "wrong # args, should be \"ORB::decodeObjectId objectId\""},
        {"ORB::cryptPassword", TCL_ERROR,
         "wrong # args, should be \"ORB::cryptPassword plainPassword\""},
        {"ORB::lockManager -check", TCL_ERROR,
         "wrong # args, should be \"ORB::lockManager ?-nocheck?\""},
        {"ORB::lockManager -nocheck x", TCL_ERROR,
         "wrong # args, should be \"ORB::lockManager ?-nocheck?\""},
    };
    // One interpreter runs the whole table, so variables outlive their row: n and v keep their
    // values, and a stays an array. A new row that needs a plain variable must not use a.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(eval(c.script), c.code);
        EXPECT_EQ(result(), c.result);
    }
    // Number errors are Tcl's, not messages.
    EXPECT_EQ(currentExceptionHandler().count(), 0);
}

// These commands take no arguments but do not complain about surplus words either, unlike those in
// the table above, which answer with a usage error.
TEST_F(OrbCommands, ProcessFactsIgnoreExtraWords) {
    EXPECT_EQ(ok("ORB::currentUser extra words"), currentUserName().chars());
    EXPECT_EQ(ok("ORB::currentProcessId"), std::to_string(::getpid()));
    const std::string host = ok("ORB::currentHost x");
    // The host name is reported in lower case: lowering it again must change nothing.
    EXPECT_EQ(host, ok("string tolower [ORB::currentHost]"));
    // Both calls return the same wrapper name, which lets other tests recognize a nil result by
    // comparing strings.
    EXPECT_EQ(ok("ORB::nil a b"), ok("ORB::nil"));
    // The name returned is itself a Tcl command, so it can stand as the first word of a script.
    EXPECT_EQ(ok("[ORB::nil] isNil"), "1");
}

// The braces make the password one Tcl word in spite of its space. Since decipherScript undoes
// what the command does, the scrambled text is reversible, not a one-way hash.
TEST_F(OrbCommands, APasswordScramblesBackToItself) {
    const std::string scrambled = ok("ORB::cryptPassword {top secret}");
    EXPECT_NE(scrambled, "top secret");
    EXPECT_EQ(decipherScript(String(scrambled.c_str())), "top secret");
}

// With -nocheck the wrapper is made from a fixed identifier, so its name can be compared
// literally. The class in that name, LockManager, is not the object type, which is
// BrokerImplemServer.
TEST_F(OrbCommands, TheLockManagerWithoutCheckIsNoCall) {
    const std::string name = ok("ORB::lockManager -nocheck");
    EXPECT_EQ(name, "@LockManager:UVyGGcC7HYAUAAAAAAGQAAQAAAAAA&");
    EXPECT_EQ(ok(name + " ORB_class"), "LockManager");
    EXPECT_EQ(ok(name + " objType"), "BrokerImplemServer");
    // Nothing was asked of anybody: there is no broker to ask.
    EXPECT_EQ(currentExceptionHandler().count(), 0);
}

TEST_F(OrbCommands, TheLockManagerAsTheNameServerAndTheBrokersKnowIt) {
    const std::string record =
        R"({"name": "locks", "id": 100, "version": 1, "protocol": "tcp", "host": "h"})";
    // The class in an identifier is the interface asked next: the name server hands out the
    // BrokerProxy, that one the BrokerImplem, and that one the DbServer.
    const std::string broker =
        R"({"counter": 9, "host": 2130706433, "time": 1000, "class": "BrokerProxy", "user1": 458753, "user2": 0})";
    const std::string implementation =
        R"({"counter": 10, "host": 2130706433, "time": 1000, "class": "BrokerImplem", "user1": 458753, "user2": 0})";
    const std::string server =
        R"({"counter": 11, "host": 2130706433, "time": 1000, "class": "DbServer", "user1": 458753, "user2": 0})";
    // An entry marked "once" serves a single request, then the next entry for the same interface
    // and operation takes over. The four lookups below thus meet, in turn, an empty record, a
    // broker without the implementation, an implementation without servers, and at last a running
    // server. Their order must follow that of the entries.
    startPeer(R"({"interface": "NameServer", "op": 7, "results": [["record", {}]], "once": true},)"
              R"({"interface": "NameServer", "op": 7, "results": [["record", )" +
              record +
              "]]},"
              R"({"interface": "NameServer", "op": 2, "results": [["obids", [)" +
              broker +
              "]]]},"
              R"({"interface": "BrokerProxy", "op": 2, "results": [["ref", null]], "once": true},)"
              R"({"interface": "BrokerProxy", "op": 2, "results": [["ref", )" +
              implementation +
              "]]},"
              R"({"interface": "BrokerImplem", "op": 2, "results": [["obids", []]], "once": true},)"
              R"({"interface": "BrokerImplem", "op": 2, "results": [["obids", [)" +
              server + "]]]}");
    // An empty record from the name server is an error, while the later gaps in the chain merely
    // give nil.
    EXPECT_EQ(error("ORB::lockManager"),
              "Lockserver implementation (100.1) is not defined in objects servers file.");
    // No broker knows it, then no server runs: the nil wrapper.
    EXPECT_EQ(ok("ORB::lockManager"), ok("ORB::nil"));
    EXPECT_EQ(ok("ORB::lockManager"), ok("ORB::nil"));
    // Only the first ten characters are compared, "@DbServer:", as the encoded identifier follows
    // them.
    const std::string name = ok("ORB::lockManager");
    EXPECT_EQ(name.substr(0, 10), "@DbServer:");
    EXPECT_EQ(currentExceptionHandler().count(), 0);
}

// The commands are there before this test begins, so this call registers them a second time. Both
// a plain command and a wrapper must still work afterwards; 1 * 65536 + 2 = 65538.
TEST_F(OrbCommands, ASecondRegistrationIsHarmless) {
    registerBrokerClasses();
    EXPECT_EQ(ok("ORB::makeImplemId 1 2"), "65538");
    EXPECT_EQ(ok("[ORB::nil] isNil"), "1");
}

} // namespace
