// Tables of script cases for the Tcl classes at the peer: each script either
// gives a result or fails with messages, and sends exactly the calls its row
// names, with the argument bytes it names.
#pragma once

#include <string>
#include <vector>

#include "tests/repository/tcl/TclAtThePeer.h"
#include "tests/support/JournalText.h"

struct ScriptCase {
    const char* script;
    // The result; or, with failure numbers (newest first), none.
    std::string result = {};
    std::vector<int> fails = {};
    // "Interface op" of what went out, and (when given) the argument bytes.
    std::vector<std::string> sent = {};
    std::vector<std::string> args = {};
    // Parts of the newest message's text, in order; the usage listing.
    std::vector<std::string> text = {};
    std::string usage = {};
};

inline std::string hexBytes(const Bytes& bytes) {
    return hexOf(std::string(bytes.begin(), bytes.end()));
}
// The wire form of the identifier of the fixture object at path.
inline std::string idHex(const std::string& path) {
    return hexBytes(xdrId(fixtureRepository::id(path)));
}

class ScriptCases : public TclAtThePeer {
protected:
    // The wrapper of the fixture object at path, in a global variable.
    void let(const std::string& variable, const std::string& tclClass, const std::string& path) {
        ok("set " + variable + " [" + tclClass + " new " + idText(path) + "]");
    }
    // The name of the wrapper of the fixture object at path.
    static std::string nameOf(const std::string& path) { return std::string("@").append(idText(path)).append("&"); }

    void run(const std::vector<ScriptCase>& cases) {
        for (const ScriptCase& c : cases) {
            SCOPED_TRACE(c.script);
            const size_t m = mark();
            if (c.fails.empty()) {
                EXPECT_EQ(ok(c.script), c.result);
            } else {
                EXPECT_EQ(fails(c.script), c.fails);
                const auto triples = errorTriples();
                ASSERT_FALSE(triples.empty());
                EXPECT_TRUE(holdsInOrder(triples[0][2], c.text)) << triples[0][2];
                // The message text puts its own words before the listing.
                if (!c.usage.empty()) {
                    EXPECT_TRUE(usage().ends_with(c.usage)) << usage();
                }
            }
            EXPECT_EQ(sent(m), c.sent);
            if (!c.args.empty()) {
                EXPECT_EQ(argsSent(m), c.args);
            }
        }
    }
};
