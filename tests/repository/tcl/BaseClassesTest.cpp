// The Tcl classes of the common bases at the peer's fixture repository:
// versions and work items read through their enumeration tables, the
// getter and setter of a link's status, the qualified name of a work item,
// a link list that has only inherited methods, and the nested list that
// propertyDiffs builds from its records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/repository/tcl/ScriptCases.h"

namespace {

const std::string orders = "Corp/Proj/Main/1/Analysis/Billing/Orders";
const std::string main1 = "Corp/Proj/Main/1";
const std::string customer = orders + "/workItems/Customer";
const std::string phaseLink = main1 + "/links/Analysis";

using BaseClasses = ScriptCases;

TEST_F(BaseClasses, VersionsAndWorkItemsReadTheirImages) {
    start();
    let("frozen", "Version", main1);
    let("version", "Version", "images/Version");
    let("item", "WorkItem", customer);
    const std::string nil = ok("ORB::nil");
    run({
        {"$frozen status", "frozen"},
        {"$version status", "working"},
        {"$item status", "working"},
        {"$item scope", "scopeSystem"},
        // Seconds since 1970.
        {"$version createTime", "1200000000"},
        {"$version updateTime", "1200003600"},
        {"$version versionNumber", "1"},
        {"$version comments", "as drawn"},
        {"$version mergeLinkList", nameOf("images/MergeLinkList")},
        {"$version baseVersion", nil},
        {"$item name", "Customer"},
        {"$item owner", nameOf(orders)},
    });
}

TEST_F(BaseClasses, ALinkStatusIsReadFromTheImageAndSetRemotely) {
    start(scriptedAnswers({scriptedAnswer("LinkObject", 1, R"(["int", 0])")}));
    let("link", "LinkObject", phaseLink);
    EXPECT_EQ(ok("$link status"), "fixed");
    size_t m = mark();
    EXPECT_EQ(ok("$link status fixed"), "0");
    EXPECT_EQ(sent(m), std::vector<std::string>{"LinkObject 1"});
    EXPECT_EQ(argsSent(m), std::vector<std::string>{"00000001"});

    m = mark();
    EXPECT_EQ(fails("$link status fixed dynamicFrozen"), (std::vector<int>{210023, 113006}));
    EXPECT_TRUE(usage().ends_with("\n  status(LinkObject::LinkStatus newStatus)\n")) << usage();
    EXPECT_EQ(fails("$link status bogus"), std::vector<int>{113002});
    EXPECT_TRUE(sent(m).empty());
}

TEST_F(BaseClasses, AWorkItemsQualifiedNameJoinsItsItemsQualifiers) {
    start();
    let("item", "WorkItem", customer);
    EXPECT_EQ(ok("$item qualifiedName"), "Sales/Orders/Customer");
    EXPECT_EQ(ok("$item qualifiedName ."), "Sales.Orders.Customer");
    // A declaration without an item has no name to qualify.
    let("loose", "WorkItem", orders + "/workItems/Loose");
    EXPECT_EQ(ok("$loose qualifiedName"), "");

    const size_t m = mark();
    EXPECT_EQ(fails("$item qualifiedName ::"), std::vector<int>{210038});
    EXPECT_NE(errorTriples()[0][2].find("::"), std::string::npos) << errorTriples()[0][2];
    EXPECT_EQ(fails("$item qualifiedName a b"), (std::vector<int>{210023, 113006}));
    EXPECT_TRUE(usage().ends_with("\n  qualifiedName(char separator)\n")) << usage();
    EXPECT_TRUE(sent(m, true).empty());
}

TEST_F(BaseClasses, ALinkListHasOnlyInheritedMethods) {
    start();
    let("list", "LinkList", "images/LinkList");
    EXPECT_EQ(ok("$list text"), "LinkList");
    EXPECT_EQ(ok("$list objects"), nameOf("Corp/Proj/Main"));
    EXPECT_EQ(ok("$list owner"), nameOf("Corp/Proj"));
    // A method of a class below LinkList is none of its own.
    EXPECT_EQ(eval("$list find Analysis Analysis"), TCL_ERROR);
}

TEST_F(BaseClasses, AFinderThatFindsNothingGivesTheNilObject) {
    start();
    let("list", "MergeLinkList", "images/MergeLinkList");
    let("version", "Version", "images/Version");
    const std::string nil = ok("ORB::nil");
    EXPECT_EQ(ok("$list find $version"), nil);
    let("configs", "ControlledList", "Corp/Proj/configs");
    EXPECT_EQ(ok("$configs findNewChildRight Designer"), nameOf("Corp/Proj/rights/DesignerChild"));
    EXPECT_EQ(ok("$configs findNewChildRight Admin"), nil);
    let("project", "Controlled", "Corp/Proj");
    EXPECT_EQ(ok("$project findRight Designer"), nameOf("Corp/Proj/rights/Designer"));
    EXPECT_EQ(ok("$project findRight Admin"), nil);
}

const std::string author = orders + "/properties/author";
const std::string status = orders + "/properties/status";
const std::string colour = orders + "/nodes/N1/properties/colour";

class PropertyDiffs : public BaseClasses {
protected:
    // The answers, in order: no records; two, the second with a nil first
    // value; the same two again; one, with a server message.
    void SetUp() override {
        BaseClasses::SetUp();
        const std::string once = R"("once": true)";
        const std::string two = R"(["int", 2], )" + refItem(author) + ", " + refItem(status) +
                                R"(, ["string", "author"], )" + refItem("") + ", " + refItem(colour) +
                                R"(, ["string", "colour"])";
        start(scriptedAnswers({
            scriptedAnswer("PropertyObject", 9, R"(["int", 0])", once),
            scriptedAnswer("PropertyObject", 9, two, once),
            scriptedAnswer("PropertyObject", 9, two, once),
            scriptedAnswer("PropertyObject", 9,
                           R"(["int", 1], )" + refItem(author) + ", " + refItem(status) +
                               R"(, ["string", "author"])",
                           R"("once": true, "messages": [[2, 120013, "refused"]])"),
        }));
        let("a", "PropertyObject", orders);
        let("b", "PropertyObject", orders + "/nodes/N1");
    }
};

TEST_F(PropertyDiffs, EachRecordBecomesAThreeElementList) {
    size_t m = mark();
    // An empty base word is the nil object.
    EXPECT_EQ(ok("$a propertyDiffs $b {}"), "");
    EXPECT_EQ(sent(m), std::vector<std::string>{"PropertyObject 9"});
    EXPECT_EQ(argsSent(m),
              std::vector<std::string>{idHex(orders + "/nodes/N1") + hexBytes(nilId)});

    const std::string nil = ok("ORB::nil");
    EXPECT_EQ(ok("$a propertyDiffs $b $a"),
              std::string("{").append(nameOf(author)).append(" ").append(nameOf(status)).append(" author} {") +
                  nil + " " + nameOf(colour) + " colour}");

    m = mark();
    EXPECT_EQ(ok("GCControl collectInterval 0"), "");
    EXPECT_EQ(ok("set live {}\n"
                 "foreach d [$a propertyDiffs $b {}] {\n"
                 "    foreach v [lrange $d 0 1] { lappend live [llength [info commands $v]] }\n"
                 "}\n"
                 "set live"),
              "1 1 1 1");

    // What arrived is listed, but the message makes the method fail.
    EXPECT_EQ(fails("$a propertyDiffs $b {}"), std::vector<int>{120013});
    EXPECT_EQ(sent(m).size(), 2u);
}

TEST_F(PropertyDiffs, TheOtherObjectIsRequired) {
    const size_t m = mark();
    // The stub's refusal comes first; the broker adds why the call failed.
    const std::vector<int> refused = fails("$a propertyDiffs [ORB::nil] {}");
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused.back(), 120039);
    EXPECT_NE(errorTriples().back()[2].find("\"other\""), std::string::npos) << errorTriples().back()[2];
    EXPECT_EQ(fails("$a propertyDiffs {} {}"), std::vector<int>{210036});
    EXPECT_EQ(fails("$a propertyDiffs $b"), (std::vector<int>{210023, 113006}));
    EXPECT_TRUE(usage().ends_with("\n  propertyDiffs(PropertyObject other,\n" + std::string(16, ' ') +
                                  "PropertyObject base)\n"))
        << usage();
    EXPECT_TRUE(sent(m).empty());
}

} // namespace
