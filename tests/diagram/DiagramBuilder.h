// Small diagrams for the unit cases: the records of one loadGraph reply,
// each with its image packed, typed as the case needs; and the test facts
// the cases draw on. The reply is served over the in-process seam.
#pragma once

#include <string>
#include <vector>

#include "context/CompKnowledgeDB.h"
#include "context/DiagramTypeFacts.h"
#include "context/ItemFact.h"
#include "context/LabelFact.h"
#include "context/NodeConoFact.h"
#include "graphics/FPoint.h"
#include "tests/repository/DiagramImages.h"

namespace diagramBuilder {

using namespace diagramImages;

// Filled by position in the tables below, so the order of the fields matters: a new field belongs
// at the end, or every initializer has to change with it.
struct LabelSpec {
    const char* type;
    int nameMode;
    int hAlign;
    int vAlign;
    int onSegment;
    // May be null, and then the label fact gets no item fact.
    const char* itemType;
};

// Makes a new fact on the heap at each call and copies the numbers over unchecked. The caller has
// to hand it on or keep it, as addNodeFact() does by adding it to a node's fact.
inline LabelFact* labelFactOf(const LabelSpec& spec) {
    auto* fact = new LabelFact;
    fact->type = spec.type;
    fact->nameMode = spec.nameMode;
    fact->hAlign = spec.hAlign;
    fact->vAlign = spec.vAlign;
    fact->onSegment = spec.onSegment;
    if (spec.itemType) {
        auto* item = new ItemFact;
        item->type = spec.itemType;
        item->scope = 2;
        fact->addItemFact(item);
    }
    return fact;
}

inline void addNodeFact(const char* type, int kind, int width, int height, int sizeMode, int attachMode,
                        int snapAnchor, std::initializer_list<LabelSpec> labels) {
    auto* fact = new NodeConoFact;
    fact->type = type;
    fact->kind = kind;
    fact->width = width;
    fact->height = height;
    fact->sizeMode = sizeMode;
    fact->attachMode = attachMode;
    fact->snapAnchor = snapAnchor;
    for (const LabelSpec& l : labels)
        fact->addLabelFact(labelFactOf(l));
    // The fact is filled completely, labels included, before it is registered under its type, the
    // name by which the records' components refer to it.
    CompKnowledgeDB::theInstance().addFact(type, fact);
}

// The class diagram's facts (which bring "Vertex"), then the test types:
// boxes of each resize, attach and alignment mode, a connector type with
// segment labels, a connected-node type.
inline void registerTestFacts() {
    // The knowledge base is shared by the whole test program, and so is this flag, even when
    // several test files include the header: the facts are registered once, however many cases ask
    // for them.
    static bool done = false;
    if (done)
        return;
    done = true;
    registerCadFacts();
    const LabelSpec name{"name", 1, 1, 1, 0, "cl"};
    const LabelSpec list{"list", 2, 0, 0, 0, "de"};
    // After the kind come width, height, sizeMode, attachMode and snapAnchor: t_box is 100 by 50
    // with modes 2, 0 and 0. The cases compute expected coordinates from these types, so a changed
    // mode can break tests elsewhere.
    addNodeFact("t_box", compNode, 100, 50, 2, 0, 0, {name, list});
    addNodeFact("t_fixed", compNode, 40, 20, 0, 0, 1, {});
    addNodeFact("t_prop", compNode, 40, 20, 3, 0, 2, {});
    addNodeFact("t_centre", compNode, 40, 40, 2, 1, 3, {});
    addNodeFact("t_topbottom", compNode, 40, 40, 2, 2, 1, {});
    // The label's vAlign of 0 is what the directed-node cases call the top-aligned fact.
    addNodeFact("t_mark", compAttachedNode, 10, 10, 0, 0, 0, {{"mark", 0, 1, 0, 0, nullptr}});
    auto* line = new CompFact;
    line->type = "t_line";
    line->kind = compConnector;
    // Only "flow" has onSegment set; "role" is a label type of the same connector type without it.
    line->addLabelFact(labelFactOf({"flow", 2, 1, 1, 1, "de"}));
    line->addLabelFact(labelFactOf({"role", 1, 1, 1, 0, "cl"}));
    CompKnowledgeDB::theInstance().addFact("t_line", line);
}

// One diagram's records; identifiers count up from 100.
struct Records {
    OBID diagram = makeId("Graph", 90);
    // One counter serves all classes, so no two components of a diagram share a number. Tests may
    // work out identifiers ahead from it, so the order in which the methods below draw them must
    // stay as it is.
    uint32_t counter = 100;
    std::vector<Element> nodes, connectors, connectedNodes, segments, labels, itemRefs, properties;

    OBID next(const char* className) { return makeId(className, counter++); }

    OBID node(const std::string& type, float x, float y, float w, float h) {
        const OBID id = next("Node");
        // The sections are joined in a fixed order, and within one the values follow each other
        // without names, so their order is part of the format.
        nodes.push_back({id, componentSections("", type, diagram) + section("GraphComponent") +
                                 section("Node", floats({x, y, w, h}))});
        return id;
    }
    OBID connectedNode(const std::string& type, const OBID& owner, float x, float y, float w, float h) {
        const OBID id = next("ConnectedNode");
        connectedNodes.push_back({id, componentSections("", type, diagram) + section("GraphComponent") +
                                          section("ConnectedNode", floats({x, y, w, h}) + xdrId(owner))});
        return id;
    }
    // A connector from `from` to `to` (either may be nil) through the
    // vertices given, chained in their order; the segments' identifiers
    // are returned.
    std::vector<OBID> connector(const std::string& type, const OBID& from, const OBID& to,
                                const std::vector<FPoint>& vertices, const FPoint& end, OBID* made = nullptr) {
        // The connector takes its number before its segments: with the counter at 100 it becomes
        // 100 and two segments 101 and 102. Connectors that end on segments not yet made rely on
        // this.
        const OBID id = next("Connector");
        if (made)
            *made = id;
        // The end point goes into the connector's own record, not into a segment, so n vertices
        // make n segments. The component at the end is written before the one at the start, the
        // reverse of the parameters.
        connectors.push_back({id, componentSections("", type, diagram) +
                                      section("Connector", floats({0, end.x, end.y}) + xdrId(to) + xdrId(from))});
        std::vector<OBID> ids;
        // All identifiers are drawn before the first record is written, because each segment names
        // the one after it as well as the one before.
        for (size_t i = 0; i < vertices.size(); ++i)
            ids.push_back(next("Segment"));
        for (size_t i = 0; i < vertices.size(); ++i) {
            // For segments 101, 102 and 103 the middle one gets 101 and 103; the first has a nil
            // predecessor and the last a nil successor, which closes the chain.
            const OBID previous = i > 0 ? ids[i - 1] : OBID();
            const OBID following = i + 1 < ids.size() ? ids[i + 1] : OBID();
            segments.push_back({ids[i], componentSections("", "", diagram) + section("GraphComponent") +
                                            section("Segment", floats({vertices[i].x, vertices[i].y}) + xdrId(id) +
                                                                   xdrId(previous) + xdrId(following))});
        }
        return ids;
    }
    // The component may be a segment as well as a node: the cases hang line labels on the
    // identifiers that connector() returns.
    OBID label(const OBID& component, const std::string& type, const std::string& value) {
        const OBID id = next("CompLabel");
        labels.push_back({id, partSections("", diagram) +
                                  section("CompLabel", xdrString(type) + xdrString(value) + xdrId(component))});
        return id;
    }
    // Builds the bytes anew from the lists and changes nothing, so the same records can be loaded
    // repeatedly. The lists follow in a fixed order, and empty ones are written too; itemRefs and
    // properties have no method here and stay empty unless a case fills them itself.
    Bytes reply() const {
        return words({0}) + references(nodes) + references(connectors) + references(connectedNodes) +
               references(segments) + references(labels) + references(itemRefs) + references(properties);
    }
};

} // namespace diagramBuilder
