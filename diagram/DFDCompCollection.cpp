/*
 * Maps the type names of a data flow diagram to shapes and component classes. New components and
 * those read from records take the same route: a shared factory gets one callback that draws the
 * shape from the context fact and one that wraps the shape in an editor component. Both routes
 * share `nodeShape` and `connectorShape`, so a type looks the same whether just created or loaded.
 * A new type needs a branch there, or it is refused with an error.
 */
#include "diagram/DFDCompCollection.h"

#include "context/CompFact.h"
#include "context/CompKnowledgeDB.h"
#include "context/LabelFact.h"
#include "context/NodeConoFact.h"
#include "diagram/CollectionFactories.h"
#include "diagram/EditorConnector.h"
#include "diagram/NoteSymbol.h"
#include "diagram/SyntaxLabels.h"
#include "graphics/Gr2Segment.h"
#include "graphics/GrArc.h"
#include "graphics/GrBentRectangle.h"
#include "graphics/GrDummyNode.h"
#include "graphics/GrRectangle.h"
#include "graphics/GrZigZagLine.h"
#include "repository/Connector.h"
#include "repository/Node.h"

using namespace collectionFactories;

namespace {

bool isVertex(const String& type) {
    return oneOf(type, {"data_vertex", "ctrl_vertex", "update_vertex", "result_vertex"});
}

// The type decides only between the two classes; the arguments select the constructor. That lets
// one helper serve both new nodes (collection, fact, shape) and loaded ones (collection, record,
// copy, fact, shape), so `NoteSymbol` and `EditorNode` need matching constructors for both.
template <class... Args> EditorNode* dataFlowNode(const String& type, Args&&... args) {
    if (type == "note")
        return new NoteSymbol(args...);
    return new EditorNode(args...);
}

} // namespace

// A missing fact is refused with the same error as an unknown type, before its width and height
// are read.
GrNode* DFDCompCollection::nodeShape(NodeConoFact* fact, const String& type, const FPoint& point) {
    if (!fact)
        return notOfDiagram<GrNode>(251001, type, "DFD");
    const float w = static_cast<float>(fact->width), h = static_cast<float>(fact->height);
    GrNode* shape;
    if (type == "data_proc")
        shape = new GrArc(this, point, w, h);
    else if (type == "data_store")
        shape = new Gr2Segment(this, point, w, h);
    else if (type == "dfd_actor" || type == "dfd_anchor")
        shape = new GrRectangle(this, point, w, h);
    else if (type == "note")
        shape = new GrBentRectangle(this, point, w, h);
    else if (isVertex(type)) {
        // The dummy node takes no rectangle in its constructor, so it is set afterwards. The early
        // return skips the pen and brush given to the other shapes.
        shape = new GrDummyNode(this);
        shape->setRectangle(FRectangle(point, w, h));
        return shape;
    } else
        return notOfDiagram<GrNode>(251001, type, "DFD");
    // An anchor shares the rectangle of an actor and differs from it by this fill.
    if (type == "dfd_anchor")
        shape->setBrush(fillBrush);
    shape->setPen(solidPen);
    return shape;
}

// A fact of a node kind is refused too, so a node type's name cannot yield a line.
GrLabeledLine* DFDCompCollection::connectorShape(CompFact* fact, const String& type) {
    if (!fact || isNodeKind(fact->kind))
        return notOfDiagram<GrLabeledLine>(251002, type, "DFD");
    if (type == "data_flow")
        return lineWith(this, solidPen, nullptr, triangle(this, 10, solidPen, fillBrush));
    // Only the line is dashed; the triangle keeps the solid pen.
    if (type == "ctrl_flow")
        return lineWith(this, dashedPen, nullptr, triangle(this, 10, solidPen, fillBrush));
    // The one type with triangles in both places. Each call makes a separate object, so the two
    // symbols are not shared.
    if (type == "update_flow")
        return lineWith(this, solidPen, triangle(this, 10, solidPen, fillBrush), triangle(this, 10, solidPen, fillBrush));
    if (type == "result_flow")
        return lineWith(this, solidPen, nullptr, triangle(this, 15, solidPen, hollowBrush));
    if (type == "note_conn")
        return lineWith(this, dashedPen, nullptr, nullptr);
    return notOfDiagram<GrLabeledLine>(251002, type, "DFD");
}

// The last argument is true just for a note. The callbacks capture by reference or through `this`,
// so they are meant to be used during this call.
FINode* DFDCompCollection::createNode(const String& type, const FPoint& point) {
    return newNode(
        type, point, [this](NodeConoFact* f, const String& t, const FPoint& p) { return nodeShape(f, t, p); },
        [&](NodeConoFact* f, GrNode* drawn) { return dataFlowNode(type, this, f, drawn); }, type == "note");
}

// Here the type comes from the factory as `t`, since the caller has only the record.
FINode* DFDCompCollection::nodeFromRecord(const Node& record, int copy) {
    return loadedNode(
        record, [this](NodeConoFact* f, const String& t, const FPoint& p) { return nodeShape(f, t, p); },
        [&](const String& t, NodeConoFact* f, GrNode* drawn) { return dataFlowNode(t, this, record, copy, f, drawn); });
}

FIConnector* DFDCompCollection::createConnector(const String& type, const FPoint& point, FIGraphComponent* from,
                                                FIGraphComponent* to) {
    return newConnector(
        type, [this](CompFact* f, const String& t) { return connectorShape(f, t); },
        [&](CompFact* f, GrLabeledLine* line) { return new EditorConnector(this, f, line, point, from, to); });
}

FIConnector* DFDCompCollection::connectorFromRecord(const Connector& record, int copy) {
    return loadedConnector(
        record, [this](CompFact* f, const String& t) { return connectorShape(f, t); },
        [&](const String&, CompFact* f, GrLabeledLine* line) { return new EditorConnector(this, record, copy, f, line); });
}

// The meeting point of both label routes: a new label comes with a fact, no record and copy 0, a
// loaded one with a record and no fact.
FILabel* DFDCompCollection::makeTypedLabel(FIComponent* owner, const String& labelType, LabelFact* fact,
                                           const CompLabel* record, int copy) {
    return syntaxLabel(this, LabelSource{this, owner, fact, record, copy}, labelType, {"data_store", "dfd_actor"});
}

FILabel* DFDCompCollection::labelFromRecord(const CompLabel& record, int copy) {
    String labelType;
    // `sourceOf` fills in `labelType` as well as the owner, so it has to run before the next line
    // uses either.
    const LabelSource from = sourceOf(this, record, copy, labelType);
    return makeTypedLabel(from.owner, labelType, nullptr, &record, copy);
}

// The fact is read at once for its type and must not be null.
FILabel* DFDCompCollection::createLabel(FIComponent* component, LabelFact* fact) {
    return makeTypedLabel(component, fact->type, fact, nullptr, 0);
}
