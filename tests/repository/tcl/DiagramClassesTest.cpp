// The Tcl classes of diagram contents at the peer's fixture repository, over
// the class diagram Orders: cached reads and the image requests they make,
// nil references, the lists the parts answer, the diagram's own project and
// the one argument of these classes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/repository/tcl/ScriptCases.h"

namespace {

const std::string orders = "Corp/Proj/Main/1/Analysis/Billing/Orders";

std::string part(const std::string& below) {
    return orders + "/" + below;
}

class DiagramClasses : public ScriptCases {
protected:
    // The wrapper names of the fixture objects, as a Tcl list.
    static std::string names(const std::vector<std::string>& paths) {
        std::string list;
        for (const auto& p : paths)
            list.append(list.empty() ? "" : " ").append(nameOf(p));
        return list;
    }
};

// The first node stored at 12.5, so that a coordinate shows it is no integer.
const char* const firstNodeAtTwelveAndAHalf =
    R"("repository": {"data": [["Corp/Proj/Main/1/Analysis/Billing/Orders/nodes/N1", "x", 12.5]]})";

TEST_F(DiagramClasses, CachedReadsLoadTheImageOnce) {
    start(firstNodeAtTwelveAndAHalf);
    struct Case {
        std::string tclClass, path, method, expected, image;
    };
    const std::vector<Case> cases = {
        {"Node", part("nodes/N1"), "x", "12.5", "Node 0"},
        {"Node", part("nodes/N1"), "y", "40.0", ""},
        {"Node", part("nodes/N1"), "sizeX", "120.0", ""},
        {"Node", part("nodes/N1"), "type", "cad_class", ""},
        {"ConnectedNode", part("connectedNodes/CN2"), "x", "182.5", "ConnectedNode 0"},
        {"ConnectedNode", part("connectedNodes/CN2"), "sizeY", "10.0", ""},
        {"ConnectedNode", part("connectedNodes/CN2"), "from", nameOf(part("Segment1")), ""},
        {"Connector", part("connectors/C1"), "width", "1.5", "Connector 0"},
        {"Connector", part("connectors/C1"), "endY", "80.0", ""},
        {"Connector", part("connectors/C1"), "to", nameOf(part("nodes/N2")), ""},
        {"Segment", part("Segment2"), "startX", "230.0", "Segment 0"},
        {"Segment", part("Segment2"), "previous", nameOf(part("Segment1")), ""},
        {"Segment", part("Segment2"), "connector", nameOf(part("connectors/C1")), ""},
        {"CompLabel", part("labels/L1"), "value", "Stock", "CompLabel 0"},
        {"CompLabel", part("labels/L1"), "component", nameOf(part("nodes/N1")), ""},
        {"CompItemRef", part("compItemRefs/R3"), "initialScope", "scopeSystem", "CompItemRef 0"},
        {"CompItemRef", part("compItemRefs/R3"), "spacedName", "items", ""},
        {"CompItemRef", part("compItemRefs/R3"), "nameBegin", "-1", ""},
        {"CompItemRef", part("compItemRefs/R3"), "qualifyingRef", nameOf(part("compItemRefs/R1")), ""},
        {"CompItemRef", part("compItemRefs/R1"), "initialScope", "noScope", "CompItemRef 0"},
        {"Node", part("nodes/N1"), "diagram", nameOf(orders), ""},
        {"Node", part("nodes/N1"), "system", nameOf("Corp/Proj/Billing"), ""},
    };
    // One wrapper per object, held in a variable to the end: a collection
    // between the reads takes none of them, and so no proxy and its image.
    std::map<std::string, std::string> held;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + c.method);
        const auto [variable, fresh] = held.try_emplace(c.path, "part" + std::to_string(held.size()));
        if (fresh)
            let(variable->second, c.tclClass, c.path);
        const std::string read = "$" + variable->second + " " + c.method;
        const size_t m = mark();
        EXPECT_EQ(ok(read), c.expected);
        EXPECT_EQ(sent(m, true), c.image.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{c.image});
        const size_t again = mark();
        EXPECT_EQ(ok(read), c.expected);
        EXPECT_TRUE(sent(again, true).empty());
    }
}

TEST_F(DiagramClasses, NilReferencesAreTheNilObject) {
    start(R"("repository": {"data": [["Corp/Proj/Main/1/Analysis/Billing/Orders/connectors/C1", "to", null],)"
          R"( ["Corp/Proj/Main/1/Analysis/Billing/Orders/connectedNodes/CN1", "from", null]]})");
    const std::string nil = ok("ORB::nil");
    struct Case {
        std::string tclClass, path, method;
    };
    for (const Case& c : {Case{"Segment", part("Segment1"), "previous"}, Case{"Segment", part("Segment2"), "next"},
                          Case{"Connector", part("connectors/C1"), "to"},
                          Case{"ConnectedNode", part("connectedNodes/CN1"), "from"},
                          Case{"CompItemRef", part("compItemRefs/R1"), "item"}}) {
        SCOPED_TRACE(c.path + " " + c.method);
        let("part", c.tclClass, c.path);
        EXPECT_EQ(ok("$part " + c.method), nil);
    }
}

TEST_F(DiagramClasses, PartsListWhatTheServerAnswers) {
    start();
    struct Case {
        std::string tclClass, path, method, sent;
        std::vector<std::string> listed;
    };
    const std::vector<Case> cases = {
        {"Graph", orders, "nodes", "Graph 1",
         {part("nodes/N1"), part("nodes/N2"), part("nodes/N3"), part("nodes/N4"), part("nodes/N5"),
          part("nodes/N6"), part("nodes/N7")}},
        {"Graph", orders, "connectedNodes", "Graph 2",
         {part("connectedNodes/CN1"), part("connectedNodes/CN2"), part("connectedNodes/CN3")}},
        {"Graph", orders, "connectors", "Graph 3",
         {part("connectors/C1"), part("connectors/C2"), part("connectors/C3"), part("connectors/C4"),
          part("connectors/C5"), part("connectors/C6")}},
        // Inherited methods go out under the interface that declares them.
        {"Node", part("nodes/N1"), "labels", "Component 1",
         {part("labels/L1"), part("labels/L4"), part("labels/L5")}},
        {"Node", part("nodes/N1"), "connectorsOut", "GraphComponent 1",
         {part("connectors/C1"), part("connectors/C6")}},
        {"Node", part("nodes/N1"), "connectorsIn", "GraphComponent 2",
         {part("connectors/C5"), part("connectors/C6")}},
        {"Node", part("nodes/N7"), "connectedNodes", "GraphComponent 3",
         {part("connectedNodes/CN1"), part("connectedNodes/CN3")}},
        {"Connector", part("connectors/C1"), "segments", "Connector 1", {part("Segment1"), part("Segment2")}},
        {"CompLabel", part("labels/L1"), "itemRefs", "CompLabel 1", {part("compItemRefs/R1")}},
        {"Segment", part("Segment1"), "connectedNodes", "GraphComponent 3", {part("connectedNodes/CN2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + c.method);
        let("part", c.tclClass, c.path);
        const size_t m = mark();
        EXPECT_EQ(ok("$part " + c.method), names(c.listed));
        EXPECT_EQ(sent(m), std::vector<std::string>{c.sent});
    }
    // The nodes arrive as nodes.
    let("graph", "Graph", orders);
    EXPECT_EQ(ok("[lindex [$graph nodes] 0] ORB_class"), "Node");
}

TEST_F(DiagramClasses, WrongWordsSendNothing) {
    start();
    let("node", "Node", part("nodes/N1"));
    let("graph", "Graph", orders);
    run({
        // "Node" has no operation "x": no usage listing.
        {"$node x y", "", {210023}},
        {"$graph nodes all", "", {210023, 113006}},
        {"$graph definedItemRefs", "", {210023, 113006}},
        {"$graph definedItemRefs nosuch", "", {210036}, {}, {}, {"nosuch"}},
        {"$graph definedItemRefs $node", "", {210037}, {}, {}, {"Node", "ConfigVersion"}},
    });
    // The call refuses a nil context itself, and the broker reports the call.
    const size_t m = mark();
    const std::vector<int> numbers = fails("$graph definedItemRefs [ORB::nil]");
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), 120039);
    EXPECT_NE(errorTriples().back()[2].find("context"), std::string::npos);
    EXPECT_TRUE(sent(m).empty());
}

// The diagram answers the project of its file version, not the nil project
// of an item keeper, and asks nothing once its image is there.
TEST_F(DiagramClasses, ProjectOfTheDiagramIsThatOfItsFileVersion) {
    start();
    let("graph", "Graph", orders);
    const size_t m = mark();
    EXPECT_EQ(ok("$graph project"), nameOf("Corp/Proj"));
    EXPECT_EQ(sent(m, true), std::vector<std::string>{"Graph 0"});
    const size_t again = mark();
    EXPECT_EQ(ok("$graph project"), nameOf("Corp/Proj"));
    EXPECT_TRUE(sent(again, true).empty());
}

} // namespace
