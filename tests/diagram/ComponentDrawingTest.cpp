// The component base (visibility and the selection lists, the label
// choices), drawing a laid-out collection, and taking collections down with
// selections and line labels in place.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "content/FILabel.h"
#include "diagram/EditorLabel.h"
#include "foundation/SubString.h"
#include "graphics/GrSelection.h"
#include "tests/diagram/DiagramTestSupport.h"
#include "tests/support/RecordingDevice.h"

namespace {

using namespace diagramBuilder;
using ComponentBase = DiagramTest;
using Drawing = DiagramTest;

// Also logs every text it measures.
class MeasuringDevice : public RecordingDevice {
public:
    float textWidth(const SubString& string, const FontSpec& font) override {
        // The text is copied by its length into a std::string, so the entry outlives the caller's
        // SubString and doesn't depend on a terminating zero.
        measured.push_back(std::string(string.chars(), string.length()));
        return RecordingDevice::textWidth(string, font);
    }
    // Entries pile up over loading, layout and drawing; a test that asks what one step measured
    // has to clear the list just before that step.
    std::vector<std::string> measured;
};

// Counts the entries that contain the part anywhere, so an entry that holds it twice still counts
// once. Callers looking for a drawn text pass it with its quotes, so that "f1" can't match inside
// a longer text.
size_t countOf(const std::vector<std::string>& calls, const std::string& part) {
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.find(part) != std::string::npos; }));
}

TEST_F(ComponentBase, SelectionListsHoldWhatIsSelectedAndVisible) {
    Records r;
    const OBID box = r.node("t_box", 0, 0, 100, 50);
    TestCollection collection(attributes);
    ASSERT_EQ(load(collection, r), 0);
    EditorNode* node = nodeOf(collection, box);
    // The node has no selection yet: deselecting it must leave the pointer null and do no harm.
    node->deselect();
    EXPECT_EQ(node->selection, nullptr);
    node->select();
    EXPECT_NE(node->selection, nullptr);
    // The node is loaded but not yet shown, so select() gives it a selection object without
    // entering it in the collection's list. The entry comes with show() below.
    EXPECT_TRUE(collection.selectedNodes.isEmpty());
    node->show();
    EXPECT_EQ(collection.selectedNodes.count(), 1);
    // Showing a visible node again, or selecting a selected one, must not enter it a second time;
    // the count stays 1.
    node->setVisible(1);
    EXPECT_EQ(collection.selectedNodes.count(), 1);
    node->select();
    EXPECT_EQ(collection.selectedNodes.count(), 1);
    node->hide();
    EXPECT_TRUE(collection.selectedNodes.isEmpty());
    // Hiding takes the node off the list but keeps its selection object, so being selected
    // survives being invisible. Hiding it once more must cope with the entry already being gone.
    EXPECT_NE(node->selection, nullptr);
    node->setVisible(0);
    EXPECT_TRUE(collection.selectedNodes.isEmpty());
    node->show();
    // Unlike hide(), deselectAll() has to do both: empty the list and drop the node's selection
    // object.
    collection.deselectAll();
    EXPECT_TRUE(collection.selectedNodes.isEmpty());
    EXPECT_EQ(node->selection, nullptr);
}

TEST_F(ComponentBase, LabelChoicesByNumberOfLabels) {
    struct Case {
        std::vector<const char*> types;
        int argument; // index of the argument label, -1 for none
        // Expected results as indices into the node's labels, where -1 stands for a null pointer.
        int name, other, single;
    };
    for (const Case& c : {
             // The rows spell out the rule. A lone label is the answer to all three questions,
             // even when it is itself the argument. Of two labels without an argument, the one
             // typed "name" is the name label and the remaining one the other, in either order.
             // With an argument both calls give the label that isn't the argument: for role and
             // name, argument 0 gives 1 and 1, argument 1 gives 0 and 0. With no labels or with
             // three, everything is null.
             Case{{}, -1, -1, -1, -1},
             Case{{"role"}, -1, 0, 0, 0},
             Case{{"role"}, 0, 0, 0, 0},
             Case{{"name", "role"}, -1, 0, 1, -1},
             Case{{"role", "name"}, -1, 1, 0, -1},
             Case{{"role", "name"}, 0, 1, 1, -1},
             Case{{"role", "name"}, 1, 0, 0, -1},
             Case{{"name", "role", "more"}, -1, -1, -1, -1},
         }) {
        SCOPED_TRACE(testing::Message() << c.types.size() << " labels, argument " << c.argument);
        Records r;
        const OBID box = r.node("t_fixed", 0, 0, 10, 10);
        // The load makes labels from the last record to the first: the
        // records go in reverse so that the list holds the types in order.
        for (auto type = c.types.rbegin(); type != c.types.rend(); ++type)
            r.label(box, *type, *type);
        TestCollection collection(attributes);
        ASSERT_EQ(load(collection, r), 0);
        EditorNode* node = nodeOf(collection, box);
        // Turns an index from the table into the label pointer, so that expected and actual
        // results compare by identity, not by type or text.
        auto at = [&](int i) { return i < 0 ? nullptr : node->labels[i]; };
        FILabel* argument = at(c.argument);
        EXPECT_EQ(node->nameLabel(argument), at(c.name));
        EXPECT_EQ(node->otherLabel(argument), at(c.other));
        EXPECT_EQ(node->singleLabel({0, 0}), at(c.single));
    }
}

TEST_F(Drawing, NothingIsDrawnUntilThePagesAndThenEachThingOnce) {
    Records r;
    const OBID a = r.node("t_box", 0, 0, 100, 50);
    const OBID b = r.node("t_box", 300, 0, 100, 50);
    const std::vector<OBID> s = r.connector("t_line", a, b, {{50, 25}, {200, 100}}, {350, 25});
    r.label(a, "name", "Alpha");
    r.label(b, "name", "Beta");
    r.label(s[1], "flow", "f1");
    // Declared before the collection, so it is destroyed after the collection that was given its
    // address.
    MeasuringDevice device;
    TestCollection collection(attributes);
    // The device is held before the collection gets it and released only after layout, so the
    // empty call list below covers loading and laying out as well.
    device.hold();
    collection.setDevice(&device);
    ASSERT_EQ(loadAndLayOut(collection, r), 0);
    device.release();
    EXPECT_TRUE(device.calls.empty());

    // The area reaches from -1000 to 2000 both ways and takes in the whole diagram. The connector
    // has two segments but is drawn as one line, hence a single drawLines.
    collection.drawIn({{-1000, -1000}, 3000, 3000});
    EXPECT_EQ(countOf(device.calls, "drawRectangle"), 2u);
    EXPECT_EQ(countOf(device.calls, "drawLines"), 1u);
    for (const char* text : {"\"Alpha\"", "\"Beta\"", "\"f1\""})
        EXPECT_EQ(countOf(device.calls, text), 1u) << text;
    // Creation order: the shapes, then the line, then the label texts.
    auto first = [&](const std::string& part) {
        // Gives the index of the first call containing the part, or the number of calls if there
        // is none. The counts checked above make sure that the parts compared below do occur.
        return std::find_if(device.calls.begin(), device.calls.end(),
                            [&](const std::string& c) { return c.find(part) != std::string::npos; }) -
               device.calls.begin();
    };
    EXPECT_LT(first("drawRectangle"), first("drawLines"));
    EXPECT_LT(first("drawLines"), first("\"Beta\""));

    // Measurements from layout and the first drawing are dropped, so what is found afterwards was
    // measured by the refresh at the new zoom. A text may be measured more than once, hence at
    // least 1.
    device.measured.clear();
    device.setZoom(2);
    collection.refresh();
    for (const char* text : {"Alpha", "Beta", "f1"})
        EXPECT_GE(std::count(device.measured.begin(), device.measured.end(), text), 1) << text;
    collection.clearDevice();
}

TEST_F(Drawing, RedrawingSkipsLabelsWithoutAText) {
    Records r;
    const OBID box = r.node("t_box", 0, 0, 100, 50);
    r.label(box, "name", "Shown");
    RecordingDevice device;
    TestCollection collection(attributes);
    collection.setDevice(&device);
    ASSERT_EQ(loadAndLayOut(collection, r), 0);
    EditorNode* node = nodeOf(collection, box);
    // A bare FILabel, not an EditorLabel, has no text to draw. It sits among the node's labels, so
    // redraw() meets it and must pass over it while still drawing "Shown" once.
    new FILabel(node, "plain");
    device.calls.clear();
    node->redraw();
    EXPECT_EQ(countOf(device.calls, "\"Shown\""), 1u);
    collection.clearDevice();
}

TEST_F(Drawing, CollectionsGoCleanlyWithSelectionsAndLineLabels) {
    Records r;
    const OBID a = r.node("t_box", 0, 0, 100, 50);
    const OBID b = r.node("t_box", 300, 0, 100, 50);
    OBID c;
    const std::vector<OBID> s = r.connector("t_line", a, b, {{50, 25}, {200, 100}, {250, 100}}, {350, 25}, &c);
    r.label(s[1], "flow", "f1");
    r.label(s[2], "flow", "f2");
    r.connectedNode("t_mark", s[0], 70, 70, 10, 10);
    // The first round lets the collection go out of scope with everything still selected; the
    // second first loads the same records into it again, so the old contents go while the
    // collection lives on.
    for (bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "loading a second diagram" : "destroying");
        TestCollection collection(attributes);
        ASSERT_EQ(loadAndLayOut(collection, r), 0);
        nodeOf(collection, a)->select();
        connectorOf(collection, c)->select();
        segmentOf(collection, s[1])->select();
        connectedNodeOf(collection, r.connectedNodes[0].first)->select();
        // One component of each kind was selected, and each kind has its own list, so the four
        // lists together hold four.
        EXPECT_EQ(collection.selectedNodes.count() + collection.selectedConnectors.count() +
                      collection.selectedSegments.count() + collection.selectedConnectedNodes.count(),
                  4);
        // Makes sure that the line really refers to a label, since taking the collection down in
        // that state is what the case is about.
        ASSERT_NE(connectorOf(collection, c)->line->label, nullptr);
        if (reload) {
            ASSERT_EQ(loadAndLayOut(collection, r), 0);
            EXPECT_TRUE(collection.selectedNodes.isEmpty());
            // Two boxes, the connector and the connected node make 4. Had the second load added to
            // the first instead of replacing it, there would be more.
            EXPECT_EQ(collection.componentCount(), 4);
        }
    }
}

} // namespace
