/*
 * Builds the components of a sequence diagram, either from a type and a point or from a repository
 * record. Both routes get the drawn shape first from the same three shape functions, so the rules
 * on what may be drawn stand in one place, and a null shape ends a creation. The type string then
 * picks the component class, whose constructor takes the shape along with the fact and, when
 * loading, the record. Labels of both routes meet in one function that chooses class and fonts.
 */
#include "diagram/ETDCompCollection.h"

#include "diagram/CollectionFactories.h"
#include "diagram/DiagramLook.h"
#include "diagram/EvActLabel.h"
#include "diagram/EvTraceNode.h"
#include "diagram/EventConnector.h"
#include "diagram/NoteSymbol.h"
#include "diagram/SyntaxLabels.h"
#include "foundation/ExceptionHandler.h"
#include "graphics/GrBentRectangle.h"
#include "graphics/GrComposite.h"
#include "graphics/GrCross.h"
#include "graphics/GrEtdEvent.h"
#include "graphics/GrRectangle.h"
#include "graphics/GrStickFigure.h"
#include "graphics/GrVerLine.h"
#include "repository/ConnectedNode.h"

using namespace collectionFactories;

namespace {

bool isLifeline(const String& type) {
    return type == "etd_initiator" || type == "etd_object";
}

// Passes the same arguments to whichever class the type selects, so the creating call (collection,
// fact, shape) and the loading call (collection, record, copy, fact, shape) share one choice. Of
// the types nodeShape accepts, only etd_timing_constr reaches the last branch.
template <class... Args> EditorNode* sequenceNode(const String& type, Args&&... args) {
    EditorNode* node;
    if (type == "etd_initiator")
        node = new EvTraceInitiator(args...);
    else if (type == "etd_object")
        node = new EvTraceObject(args...);
    else if (type == "note")
        node = new NoteSymbol(args...);
    else
        node = new TextNode(args...);
    // Replaces the member default of 2 that EGraphNode gives; it has to follow construction, since
    // the classes take no placement argument here.
    if (isLifeline(type))
        node->vLabelPlacement = 0;
    return node;
}

} // namespace

// The first eleven arguments go to the base collection; the other four are kept here as borrowed
// pointers. defaultMessageType is not among them: it starts as a default String, and
// createConnector reads whatever it holds at that moment.
ETDCompCollection::ETDCompCollection(FontColor* normalFont, FontColor* normalFocusFont, FontColor* boldFont,
                                     FontColor* boldFocusFont, FontColor* annotationFont,
                                     FontColor* annotationFocusFont, Brush* fillBrush, Brush* hollowBrush,
                                     Brush* handleBrush, Pen* solidPen, Pen* dashedPen, FontColor* objectNameFont,
                                     FontColor* objectNameFocusFont, Pen* lifelinePen, Pen* terminationPen)
    : CompCollection(normalFont, normalFocusFont, boldFont, boldFocusFont, annotationFont, annotationFocusFont,
                     fillBrush, hollowBrush, handleBrush, solidPen, dashedPen),
      objectNameFont(objectNameFont), objectNameFocusFont(objectNameFocusFont), lifelinePen(lifelinePen),
      terminationPen(terminationPen) {}

GrNode* ETDCompCollection::nodeShape(NodeConoFact* fact, const String& type, const FPoint& point) {
    // A missing fact takes the same exit as a foreign type, so the code below can read the size
    // and assume one of the four types.
    if (!fact || !oneOf(type, {"etd_initiator", "etd_object", "etd_timing_constr", "note"}))
        return notOfDiagram<GrNode>(251001, type, "ETD");
    const float w = static_cast<float>(fact->width), h = static_cast<float>(fact->height);
    if (type == "etd_timing_constr" || type == "note") {
        GrNode* shape = type == "note" ? static_cast<GrNode*>(new GrBentRectangle(this, point, w, h))
                                       : static_cast<GrNode*>(new GrRectangle(this, point, w, h));
        shape->setPen(solidPen);
        return shape;
    }
    // A lifeline is a composite with a full-size vertical line as its first child. The UML look
    // adds a head as second child: a stick figure of 30 by 50 for an initiator, a rectangle made
    // with size 0 by 0 for an object. In other looks the line is the only child. Pens are set on
    // the children, not on the composite.
    auto* lifeline = new GrComposite(this, point, w, h);
    auto* line = new GrVerLine(this, point, w, h);
    line->setPen(type == "etd_initiator" ? lifelinePen : dashedPen);
    lifeline->addChild(line);
    if (diagramLook() == "UML") {
        GrNode* head = type == "etd_initiator" ? static_cast<GrNode*>(new GrStickFigure(this, point, 30, 50))
                                               : static_cast<GrNode*>(new GrRectangle(this, point, 0, 0));
        head->setPen(solidPen);
        lifeline->addChild(head);
    }
    return lifeline;
}

GrLabeledLine* ETDCompCollection::connectorShape(CompFact* fact, const String& type) {
    // A fact of a node kind is refused even if its type name matches, so a knowledge entry of the
    // wrong kind never gets a line.
    if (!fact || isNodeKind(fact->kind) || !oneOf(type, {"etd_event", "note_conn"}))
        return notOfDiagram<GrLabeledLine>(251002, type, "ETD");
    if (type == "note_conn")
        return lineWith(this, dashedPen, nullptr, nullptr);
    return new GrEtdEvent(this);
}

// Only a missing fact leads to null. With a fact, in_scope_region gets the hollow box and every
// other type gets the cross.
GrNode* ETDCompCollection::connectedNodeShape(NodeConoFact* fact, const String& type, const FPoint& point) {
    // A type without a fact is not the diagram's: nothing is sized for it.
    if (!fact) {
        postMessage(ERROR, 251003) << type << "ETD";
        return nullptr;
    }
    const float w = static_cast<float>(fact->width), h = static_cast<float>(fact->height);
    if (type == "in_scope_region") {
        auto* box = new GrRectangle(this, point, w, h);
        box->setPen(solidPen);
        box->setBrush(hollowBrush);
        return box;
    }
    auto* cross = new GrCross(this, point, w, h);
    cross->setPen(terminationPen);
    return cross;
}

FINode* ETDCompCollection::createNode(const String& type, const FPoint& point) {
    // The second callback captures the type, because newNode hands it only the fact and the shape.
    // In nodeFromRecord the type is an argument of the callback instead, as only the record is
    // known there.
    return newNode(
        type, point, [this](NodeConoFact* f, const String& t, const FPoint& p) { return nodeShape(f, t, p); },
        [&](NodeConoFact* f, GrNode* drawn) { return sequenceNode(type, this, f, drawn); }, type == "note");
}

FINode* ETDCompCollection::nodeFromRecord(const Node& record, int copy) {
    return loadedNode(
        record, [this](NodeConoFact* f, const String& t, const FPoint& p) { return nodeShape(f, t, p); },
        [&](const String& t, NodeConoFact* f, GrNode* drawn) { return sequenceNode(t, this, record, copy, f, drawn); });
}

FIConnector* ETDCompCollection::createConnector(const String& type, const FPoint& point, FIGraphComponent* from,
                                                FIGraphComponent* to) {
    // The lookup result is passed on unchecked: connectorShape turns a missing fact into null, and
    // the test of the line then ends the call before a connector is built.
    CompFact* fact = CompKnowledgeDB::findFact(type);
    GrLabeledLine* line = connectorShape(fact, type);
    if (!line)
        return nullptr;
    if (type == "note_conn") {
        auto* connector = new EditorConnector(this, fact, line, point, from, to);
        connector->createMissingLabels();
        return connector;
    }
    auto* event = new EventConnector(this, fact, line, point, from, to);
    // The property is added before the labels are made and before applyMessageKind runs, so both
    // can find msg_type on the event.
    event->newProperty("msg_type", defaultMessageType);
    event->createMissingLabels();
    event->applyMessageKind();
    return event;
}

FIConnector* ETDCompCollection::connectorFromRecord(const Connector& record, int copy) {
    return loadedConnector(record, [this](CompFact* f, const String& t) { return connectorShape(f, t); },
                           [&](const String& t, CompFact* f, GrLabeledLine* line) -> EditorConnector* {
                               if (t == "note_conn")
                                   return new EditorConnector(this, record, copy, f, line);
                               // None of the three steps that createConnector adds for a new event
                               // is taken here: no default msg_type is written over what the
                               // record brought, and neither labels nor message kind are set up by
                               // this callback.
                               return new EventConnector(this, record, copy, f, line);
                           });
}

FIConnectedNode* ETDCompCollection::createConnectedNode(const String& type, const FPoint& point,
                                                        FIGraphComponent* owner) {
    NodeConoFact* fact = CompKnowledgeDB::findNodeFact(type);
    GrNode* shape = connectedNodeShape(fact, type, point);
    if (!shape)
        return nullptr;
    // A termination mark is returned as constructed, without the call for missing labels that the
    // box below gets.
    if (type == "object_termination")
        return new ObjectTermination(this, fact, shape, owner);
    auto* node = new EdNodeNode(this, fact, shape, owner);
    node->createMissingLabels();
    return node;
}

FIConnectedNode* ETDCompCollection::connectedNodeFromRecord(const ConnectedNode& record, int copy) {
    // Splits the classes as createConnectedNode does, but requests no missing labels for the box.
    return loadedConnectedNode(
        record, [this](NodeConoFact* f, const String& t, const FPoint& p) { return connectedNodeShape(f, t, p); },
        [&](const String& t, NodeConoFact* f, GrNode* drawn) -> FIConnectedNode* {
            if (t == "object_termination")
                return new ObjectTermination(this, record, copy, f, drawn);
            return new EdNodeNode(this, record, copy, f, drawn);
        });
}

// A new label comes with a fact and a null record, a loaded one with a record and a null fact;
// LabelSource carries both. The order of the tests counts: the name of a UML object must be caught
// before the general name_type branch, or it would get the bold fonts instead of the object name
// fonts.
FILabel* ETDCompCollection::makeTypedLabel(FIComponent* owner, const String& labelType, LabelFact* fact,
                                           const CompLabel* record, int copy) {
    const LabelSource from{this, owner, fact, record, copy};
    // The owner may be null. Its type then does not equal etd_object, so a name_type label takes
    // the bold fonts.
    const String ownerType = owner ? owner->type : String();
    FILabel* made;
    if (labelType == "name_type" && ownerType == "etd_object" && diagramLook() == "UML")
        made = drawnLabel<ExtVerifiedLabel>(from, objectNameFont, objectNameFocusFont);
    else if (labelType == "name_type")
        made = drawnLabel<ExtVerifiedLabel>(from, boldFont, boldFocusFont);
    else if (labelType == "timing_constraint" || labelType == "note_text")
        made = drawnLabel<EditorLabel>(from, annotationFont, annotationFocusFont);
    else if (labelType == "event")
        made = drawnLabel<SxEvTrcLabel>(from, normalFont, normalFocusFont, 1);
    else
        made = drawnLabel<SyntaxLabel>(from, normalFont, normalFocusFont);
    // Placed after the branches so that a label of whichever class is announced exactly once.
    announce(made);
    return made;
}

FILabel* ETDCompCollection::labelFromRecord(const CompLabel& record, int copy) {
    String labelType;
    // sourceOf also fills labelType, so it must run before labelType is read in the next
    // statement.
    const LabelSource from = sourceOf(this, record, copy, labelType);
    return makeTypedLabel(from.owner, labelType, nullptr, &record, copy);
}

// The fact is dereferenced at once and must not be null; the component may be, as makeTypedLabel
// tests it.
FILabel* ETDCompCollection::createLabel(FIComponent* component, LabelFact* fact) {
    return makeTypedLabel(component, fact->type, fact, nullptr, 0);
}
