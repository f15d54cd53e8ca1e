/*
 * Builds the nodes, connectors and labels of one kind of diagram, either fresh or from stored
 * records. Both paths have nodeShape() or connectorShape() make the shape from the type's fact and
 * then wrap it in an editor object, so a new type needs a branch in the shape method and, if it
 * behaves specially, in the choice of class. Types that do not belong end in notOfDiagram().
 * Labels of either origin meet in makeTypedLabel().
 */
#include "diagram/MGDCompCollection.h"

#include "context/CompFact.h"
#include "context/CompKnowledgeDB.h"
#include "context/LabelFact.h"
#include "context/NodeConoFact.h"
#include "diagram/CollectionFactories.h"
#include "diagram/EditorConnector.h"
#include "diagram/NoteSymbol.h"
#include "diagram/RakeNode.h"
#include "diagram/SyntaxLabels.h"
#include "graphics/GrBentRectangle.h"
#include "graphics/GrHorLine.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrRectangle.h"
#include "graphics/GrZigZagLine.h"
#include "repository/Connector.h"
#include "repository/Node.h"

using namespace collectionFactories;

namespace {

template <class... Args> EditorNode* messageNode(const String& type, Args&&... args) {
    // The arguments go on as lvalues to whichever constructor fits them, so one helper serves both
    // new nodes and loaded ones. A type without a class of its own becomes a plain EditorNode.
    if (type == "message_gen")
        return new RakeNode(args...);
    if (type == "note")
        return new NoteSymbol(args...);
    return new EditorNode(args...);
}

} // namespace

GrNode* MGDCompCollection::nodeShape(NodeConoFact* fact, const String& type, const FPoint& point) {
    if (!fact)
        return notOfDiagram<GrNode>(251001, type, "MGD");
    // The size comes from the type's fact, not from the caller.
    const float w = static_cast<float>(fact->width), h = static_cast<float>(fact->height);
    GrNode* shape;
    if (type == "message_def")
        shape = new GrRectangle(this, point, w, h);
    else if (type == "message_gen")
        shape = new GrHorLine(this, point, w, h);
    else if (type == "note")
        shape = new GrBentRectangle(this, point, w, h);
    else
        return notOfDiagram<GrNode>(251001, type, "MGD");
    shape->setPen(solidPen);
    return shape;
}

GrLabeledLine* MGDCompCollection::connectorShape(CompFact* fact, const String& type, const String& firstEndType) {
    // A fact of node kind is turned away too, since its type is not one to draw as a line.
    if (!fact || isNodeKind(fact->kind))
        return notOfDiagram<GrLabeledLine>(251002, type, "MGD");
    if (type == "note_conn")
        return lineWith(this, dashedPen, nullptr, nullptr);
    if (!(type == "message_gen_conn"))
        return notOfDiagram<GrLabeledLine>(251002, type, "MGD");
    // A line from the rake carries no head; one from a message its
    // superclass's.
    if (firstEndType == fact->partnerType)
        return lineWith(this, solidPen, nullptr, nullptr);
    // The partner type's width serves as both measures of the triangle, so the head follows the
    // size of the rake; without a fact for it the head is 20 by 20.
    NodeConoFact* rake = CompKnowledgeDB::findNodeFact(fact->partnerType);
    const float size = rake ? static_cast<float>(rake->width) : 20.0f;
    auto* head = new GrUsdTriangle(this, size, size);
    head->setPen(solidPen);
    head->setBrush(hollowBrush);
    return lineWith(this, solidPen, nullptr, head);
}

FINode* MGDCompCollection::createNode(const String& type, const FPoint& point) {
    return newNode(
        type, point, [this](NodeConoFact* f, const String& t, const FPoint& p) { return nodeShape(f, t, p); },
        [&](NodeConoFact* f, GrNode* drawn) { return messageNode(type, this, f, drawn); }, type == "note");
}

FINode* MGDCompCollection::nodeFromRecord(const Node& record, int copy) {
    return loadedNode(
        record, [this](NodeConoFact* f, const String& t, const FPoint& p) { return nodeShape(f, t, p); },
        [&](const String& t, NodeConoFact* f, GrNode* drawn) { return messageNode(t, this, record, copy, f, drawn); });
}

FIConnector* MGDCompCollection::createConnector(const String& type, const FPoint& point, FIGraphComponent* from,
                                                FIGraphComponent* to) {
    CompFact* fact = CompKnowledgeDB::findFact(type);
    // With no start component the type is empty, so the line is not taken as coming from the rake
    // unless partnerType is empty too.
    GrLabeledLine* line = connectorShape(fact, type, from ? from->type : String());
    if (!line)
        return nullptr;
    EditorConnector* connector = type == "message_gen_conn" ? new RakeConnector(this, fact, line, point, from, to)
                                                            : new EditorConnector(this, fact, line, point, from, to);
    // This step belongs to new connectors; connectorFromRecord() does not take it.
    connector->createMissingLabels();
    return connector;
}

FIConnector* MGDCompCollection::connectorFromRecord(const Connector& record, int copy) {
    Connector_proxy* image = record.proxy();
    const String type = typeOf(image);
    CompFact* fact = CompKnowledgeDB::findFact(type);
    GrLabeledLine* line = connectorShape(fact, type, image ? typeOf(image->from.proxy()) : String());
    if (!line)
        return nullptr;
    if (type == "message_gen_conn")
        return new RakeConnector(this, record, copy, fact, line);
    return new EditorConnector(this, record, copy, fact, line);
}

FILabel* MGDCompCollection::makeTypedLabel(FIComponent* owner, const String& labelType, LabelFact* fact,
                                           const CompLabel* record, int copy) {
    // Which of fact and record is null depends on the origin: createLabel() gives a fact,
    // labelFromRecord() a record.
    return syntaxLabel(this, LabelSource{this, owner, fact, record, copy}, labelType, {});
}

FILabel* MGDCompCollection::labelFromRecord(const CompLabel& record, int copy) {
    String labelType;
    // sourceOf() fills labelType as it runs, so it has to come before the call that uses it.
    const LabelSource from = sourceOf(this, record, copy, labelType);
    return makeTypedLabel(from.owner, labelType, nullptr, &record, copy);
}

FILabel* MGDCompCollection::createLabel(FIComponent* component, LabelFact* fact) {
    // The fact is read at once, so it must not be null here.
    return makeTypedLabel(component, fact->type, fact, nullptr, 0);
}
