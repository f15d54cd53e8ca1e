// The fixture of the tests of the Tcl classes of groups, saved groups and
// corporate groups at the peer: the script variables that name the fixture's
// group objects, answers for the operations the fixture repository does not
// carry out (adds and removes of a group version's definition), and the
// checks of one script call: what it answers or which messages it fails
// with, the operations it sent and the argument bytes of the last one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/repository/tcl/TclAtThePeer.h"
#include "tests/support/JournalText.h"

namespace groupScripts {

inline const std::string project = "Corp/Proj";
inline const std::string configVersion = "Corp/Proj/Main/1";
inline const std::string config = "Corp/Proj/Main";
// A configuration version of no configuration: no group version is selected
// in it.
inline const std::string bareConfigVersion = "images/ConfigVersion";
inline const std::string phase = "Corp/Proj/Analysis";
inline const std::string billing = "Corp/Proj/Billing";
inline const std::string systemVersion = "Corp/Proj/Main/1/Analysis/Billing";
// A frozen system version that holds no file versions at all.
inline const std::string plainSystemVersion = "Corp/Proj/Main/1/Analysis/a b";
inline const std::string orders = systemVersion + "/Orders";
inline const std::string ordersFile = systemVersion + "/files/Orders";
inline const std::string workItem = orders + "/workItems/Customer";
inline const std::string groupList = "Corp/Proj/Billing/groups";
inline const std::string group = groupList + "/Invoices";
inline const std::string payments = groupList + "/Payments";
inline const std::string version = group + "/1";
inline const std::string filters = version + "/filters/";
inline const std::string fileSelector = version + "/fileSelectors/class";
inline const std::string itemSelector = version + "/itemSelectors/cad";
inline const std::string subgroupLink = version + "/subgroupLinks/Payments";
inline const std::string savedGroup = billing + "/savedGroups/SG1";
inline const std::string corporateGroup = "Corp/corporateGroups/CG1";

inline Bytes argId(const std::string& path) {
    return xdrId(fixtureRepository::id(path));
}
inline std::string bytesHex(const Bytes& bytes) {
    return hexOf(std::string(bytes.begin(), bytes.end()));
}
inline std::string blanks(size_t n) {
    return std::string(n, ' ');
}

// One script call. With no messages it must succeed with the result; else
// fail with those messages (newest first), one of whose texts holds the
// text. Either way it sends the operations ("Interface op"), the last of
// them with the argument bytes.
struct Row {
    const char* what;
    std::string script;
    std::vector<std::string> sent;
    Bytes args;
    std::string result;
    std::vector<int> messages = {};
    std::string text = {};
};

// A cached read: the wrapper of the path in the Tcl class, the method and
// its answer.
struct Cached {
    std::string tclClass;
    std::string path;
    std::string method;
    std::string answer;
};

} // namespace groupScripts

class GroupScripts : public TclAtThePeer {
protected:
    // Starts the peer with the answers and the further scenario members, and
    // sets the script variables.
    void begin(const std::string& more = "") {
        start(R"("answers": [)"
              R"({"interface": "GroupVersion", "op": 30, "results": [["ref", null]]},)"
              R"({"interface": "GroupVersion", "op": 36, "results": [["ref", null]]},)"
              R"({"interface": "GroupVersion", "op": 38, "results": [["int", 0]]},)"
              R"({"interface": "GroupVersion", "op": 39, "results": [["int", 0]]},)"
              R"({"interface": "GroupVersion", "op": 40, "results": [["ref", null]]},)"
              R"({"interface": "GroupVersion", "op": 43, "results": [["int", 0]]},)"
              R"({"interface": "GroupVersion", "op": 44, "results": [["int", 0]]}])" +
              (more.empty() ? "" : ", " + more));
        using namespace groupScripts;
        const std::pair<const char*, std::pair<const char*, std::string>> variables[] = {
            {"gv", {"GroupVersion", version}},
            {"sv", {"SystemVersion", systemVersion}},
            {"plainSv", {"SystemVersion", plainSystemVersion}},
            {"cv", {"ConfigVersion", configVersion}},
            {"bareCv", {"ConfigVersion", bareConfigVersion}},
            {"config", {"Config", config}},
            {"group", {"Group", group}},
            {"payments", {"Group", payments}},
            {"groupList", {"GroupList", groupList}},
            {"file", {"File", ordersFile}},
            {"fv", {"Graph", orders}},
            {"wi", {"WorkItem", workItem}},
            {"fileSelector", {"GroupFileSelector", fileSelector}},
            {"itemSelector", {"GroupItemSelector", itemSelector}},
            {"subgroupsFilter", {"GroupFilter", filters + "subgroups"}},
            {"filesFilter", {"GroupFilter", filters + "files"}},
            {"itemsFilter", {"GroupFilter", filters + "items"}},
            {"undefFilter", {"GroupFilter", filters + "undef"}},
            {"sg", {"SavedGroup", savedGroup}},
            {"sgv", {"SavedGroupVersion", savedGroup + "/1"}},
            {"cg", {"CorporateGroup", corporateGroup}},
            {"cgv", {"CorporateGroupVersion", corporateGroup + "/1"}},
        };
        for (const auto& [name, object] : variables)
            ok(std::string("set ") + name + " [" + object.first + " new " + idText(object.second) +
               "]");
    }

    // The name of the wrapper of the fixture object at path.
    static std::string nameOf(const std::string& path) { return std::string("@").append(idText(path)).append("&"); }

    // The texts of the last error's messages, one a line.
    std::string messageTexts() const {
        std::string texts;
        for (const auto& triple : errorTriples())
            texts += (triple.size() == 3 ? triple[2] : "?") + "\n";
        return texts;
    }

    // The argument bytes (hexadecimal) of the last call since the mark,
    // image requests left out.
    std::string lastArgs(size_t since) const {
        std::string last;
        const auto calls = repositoryCalls();
        for (size_t k = since; k < calls.size(); ++k)
            if (calls[k].number("op") != 0)
                last = calls[k].text("args_hex");
        return last;
    }

    void check(const groupScripts::Row& row) {
        SCOPED_TRACE(row.what);
        const size_t from = mark();
        if (row.messages.empty()) {
            EXPECT_EQ(ok(row.script), row.result);
        } else {
            EXPECT_EQ(fails(row.script), row.messages);
            EXPECT_NE(messageTexts().find(row.text), std::string::npos) << messageTexts();
        }
        EXPECT_EQ(sent(from), row.sent);
        if (!row.sent.empty()) {
            EXPECT_EQ(lastArgs(from), groupScripts::bytesHex(row.args));
        }
    }

    // The read answers, and sends no request but, at most, the image.
    void checkCached(const groupScripts::Cached& read) {
        SCOPED_TRACE(read.tclClass + " " + read.method);
        const std::string wrapper = ok(read.tclClass + " new " + idText(read.path));
        const size_t from = mark();
        EXPECT_EQ(ok(wrapper + " " + read.method), read.answer);
        EXPECT_LE(sent(from, true).size(), 1u);
        EXPECT_TRUE(sent(from).empty());
    }
};
