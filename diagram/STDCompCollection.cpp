/*
 * Makes the nodes, connectors, connected nodes and labels of state diagrams from their type names.
 * New components and those rebuilt from records get their shapes from the same helpers, so a type
 * looks alike on both paths. The helpers check the type and its fact, and answer an unknown one
 * with a posted error and null; the component's class is chosen separately, around the finished
 * shape. Both label paths end in makeTypedLabel, where a record marks a stored label and its
 * absence a new one.
 */
#include "diagram/STDCompCollection.h"

#include "content/FIConnector.h"
#include "content/FISegment.h"
#include "context/CompFact.h"
#include "context/CompKnowledgeDB.h"
#include "context/LabelFact.h"
#include "context/NodeConoFact.h"
#include "diagram/CollectionFactories.h"
#include "diagram/ComplexTransNode.h"
#include "diagram/EdNodeNode.h"
#include "diagram/EncloseNode.h"
#include "diagram/EvActLabel.h"
#include "diagram/NoteSymbol.h"
#include "diagram/EdNonosNode.h"
#include "diagram/StateNode.h"
#include "diagram/StateRegion.h"
#include "diagram/SyntaxLabels.h"
#include "diagram/TransitConnector.h"
#include "foundation/ExceptionHandler.h"
#include "graphics/GrArc.h"
#include "graphics/GrBentRectangle.h"
#include "graphics/GrDummyNode.h"
#include "graphics/GrHorLine.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrRectCentered.h"
#include "graphics/GrRectangle.h"
#include "graphics/GrRoundedRectangle.h"
#include "graphics/GrTextCircle.h"
#include "graphics/GrVerLine.h"
#include "graphics/GrZigZagLine.h"
#include "repository/CompLabel.h"
#include "repository/Component.h"
#include "repository/ConnectedNode.h"
#include "repository/Connector.h"
#include "repository/Node.h"

using namespace collectionFactories;

namespace {

// A label on a segment counts as one of the segment's connector.
String ownerTypeOf(FIComponent* owner) {
    if (auto* segment = rttiCast<FISegment>(owner))
        return segment->connector ? segment->connector->type : String();
    // A label without an owner, or on a segment without a connector, gets an empty type. It then
    // matches none of the owner types that makeTypedLabel tests for.
    return owner ? owner->type : String();
}

} // namespace

STDCompCollection::STDCompCollection(FontColor* normalFont, FontColor* normalFocusFont, FontColor* boldFont,
                                     FontColor* boldFocusFont, FontColor* annotationFont,
                                     FontColor* annotationFocusFont, Brush* fillBrush, Brush* hollowBrush,
                                     Brush* handleBrush, Pen* solidPen, Pen* dashedPen, Pen* heavyPen)
    : CompCollection(normalFont, normalFocusFont, boldFont, boldFocusFont, annotationFont, annotationFocusFont,
                     fillBrush, hollowBrush, handleBrush, solidPen, dashedPen),
      heavyPen(heavyPen) {}

GrNode* STDCompCollection::nodeShape(NodeConoFact* fact, const String& type, const FPoint& point) {
    // The fact supplies the width and height, so no shape can be made without one.
    if (!fact) {
        postMessage(ERROR, 251001) << type << "STD";
        return nullptr;
    }
    const float w = static_cast<float>(fact->width), h = static_cast<float>(fact->height);
    GrNode* shape = nullptr;
    if (oneOf(type, {"state", "name_state", "super_state"})) {
        shape = new GrRoundedRectangle(this, point, w, h);
    } else if (type == "start_state") {
        shape = new GrArc(this, point, w, h);
        shape->setBrush(fillBrush);
    } else if (type == "final_state") {
        auto* outer = new GrArc(this, point, w, h);
        outer->setPen(solidPen);
        // The inner disc is inset by a quarter of the width: a width of 20 gives a margin of 5 and
        // a disc of 10, centred in the outer circle.
        const float margin = static_cast<float>(fact->width / 4);
        auto* inner = new GrArc(this, point + FPoint(margin, margin), w - 2 * margin, h - 2 * margin);
        inner->setPen(solidPen);
        inner->setBrush(fillBrush);
        shape = new GrRectCentered(this, outer, inner, margin);
    } else if (type == "std_class") {
        shape = new GrRectangle(this, point, w, h);
    } else if (type == "ver_compl_trans") {
        // The bars of complex transitions take the heavy pen, which sets them off from ordinary
        // lines.
        shape = new GrVerLine(this, point, w, h);
        shape->setPen(heavyPen);
    } else if (type == "hor_compl_trans") {
        shape = new GrHorLine(this, point, w, h);
        shape->setPen(heavyPen);
    } else if (type == "note") {
        shape = new GrBentRectangle(this, point, w, h);
    } else {
        postMessage(ERROR, 251001) << type << "STD";
        return nullptr;
    }
    // These three already have their pens. Setting the solid pen here would undo the heavy one of
    // the bars, and the final state's pens sit on its two arcs.
    if (!oneOf(type, {"final_state", "ver_compl_trans", "hor_compl_trans"}))
        shape->setPen(solidPen);
    return shape;
}

GrLabeledLine* STDCompCollection::connectorShape(CompFact* fact, const String& type) {
    // A fact of a node kind is refused even when the type name fits, since a line cannot be built
    // from it.
    if (!fact || isNodeKind(fact->kind) || !oneOf(type, {"transition", "event_msg", "note_conn"})) {
        postMessage(ERROR, 251002) << type << "STD";
        return nullptr;
    }
    auto* line = new GrLabeledLine(this);
    // Transitions are solid, while event messages and note connectors are dashed.
    line->setPen(type == "transition" ? solidPen : dashedPen);
    // A note connector gets no arrow. The arrow's own outline is solid even where its line is
    // dashed, as on an event message.
    if (!(type == "note_conn")) {
        auto* arrow = new GrFullStickArrow(this, 10, 10);
        arrow->setPen(solidPen);
        arrow->setBrush(fillBrush);
        line->setEndSymbol(arrow);
    }
    return line;
}

GrNode* STDCompCollection::connectedNodeShape(NodeConoFact* fact, const String& type, const FPoint& point) {
    if (!fact || !oneOf(type, {"history_state", "state_region", "state_action", "activity"})) {
        postMessage(ERROR, 251003) << type << "STD";
        return nullptr;
    }
    // The circle is sized by the fact's width alone; the height plays no part.
    if (type == "history_state")
        return new GrTextCircle(this, "H", normalFont, solidPen, point, static_cast<float>(fact->width));
    // Regions, actions and activities have no outline of their own, but their constructors still
    // take a shape, so they get a dummy. It carries no position, unlike the circle above.
    return new GrDummyNode(this);
}

namespace {

// The node class of a type, made with the arguments of either constructor;
// the label placements set.
template <class... Args> EditorNode* stateDiagramNode(const String& type, Args&&... args) {
    EditorNode* node;
    // The arguments are either collection, fact and shape, or collection, record, copy, fact and
    // shape, so each class named here needs both constructors. Start states, final states and
    // "std_class" have no branch and become plain EditorNodes.
    if (type == "state")
        node = new StateSymbol(args...);
    else if (type == "name_state")
        node = new StateNode(args...);
    else if (type == "super_state")
        node = new EncloseNode(args...);
    else if (oneOf(type, {"ver_compl_trans", "hor_compl_trans"}))
        node = new ComplexTransNode(args...);
    else if (type == "note")
        node = new NoteSymbol(args...);
    else
        node = new EditorNode(args...);
    // Set after construction, so these values replace what the constructor chose. Types not named
    // here keep the constructor's placements.
    if (type == "start_state")
        node->hLabelPlacement = 0;
    else if (type == "final_state" || type == "hor_compl_trans")
        node->hLabelPlacement = 4;
    else if (type == "ver_compl_trans")
        node->vLabelPlacement = 4;
    return node;
}

} // namespace

// A new node type must be added to nodeShape, or it is refused with 251001. It needs a branch in
// stateDiagramNode only when a plain EditorNode will not do.
FINode* STDCompCollection::createNode(const String& type, const FPoint& point) {
    return newNode(
        type, point, [this](NodeConoFact* f, const String& t, const FPoint& p) { return nodeShape(f, t, p); },
        [&](NodeConoFact* f, GrNode* drawn) { return stateDiagramNode(type, this, f, drawn); },
        oneOf(type, {"state", "name_state", "note"}));
}

FINode* STDCompCollection::nodeFromRecord(const Node& record, int copy) {
    // No type is passed in here, so the class is picked by the type that loadedNode hands to the
    // callback. Passing the record and copy selects the loading constructors.
    return loadedNode(
        record, [this](NodeConoFact* f, const String& t, const FPoint& p) { return nodeShape(f, t, p); },
        [&](const String& t, NodeConoFact* f, GrNode* drawn) { return stateDiagramNode(t, this, record, copy, f, drawn); });
}

FIConnector* STDCompCollection::createConnector(const String& type, const FPoint& point, FIGraphComponent* from,
                                                FIGraphComponent* to) {
    // Only a transition has a connector class of its own; event messages and note connectors
    // differ from each other just in the line that connectorShape built.
    return newConnector(type, [this](CompFact* f, const String& t) { return connectorShape(f, t); },
                        [&](CompFact* f, GrLabeledLine* line) -> EditorConnector* {
                            if (type == "transition")
                                return new TransitConnector(this, f, line, point, from, to);
                            return new EditorConnector(this, f, line, point, from, to);
                        });
}

FIConnector* STDCompCollection::connectorFromRecord(const Connector& record, int copy) {
    // Unlike in createConnector, neither a point nor the two ends are passed on; the constructor
    // gets the record instead.
    return loadedConnector(record, [this](CompFact* f, const String& t) { return connectorShape(f, t); },
                           [&](const String& t, CompFact* f, GrLabeledLine* line) -> EditorConnector* {
                               if (t == "transition")
                                   return new TransitConnector(this, record, copy, f, line);
                               return new EditorConnector(this, record, copy, f, line);
                           });
}

FIConnectedNode* STDCompCollection::createConnectedNode(const String& type, const FPoint& point,
                                                        FIGraphComponent* owner) {
    // The fact may be null here. connectedNodeShape tests for that and posts the error, so
    // checking the shape is enough before the fact is used.
    NodeConoFact* fact = CompKnowledgeDB::findNodeFact(type);
    GrNode* shape = connectedNodeShape(fact, type, point);
    if (!shape)
        return nullptr;
    // Returns before createMissingLabels, so no labels are made here for a new history state.
    if (type == "history_state")
        return new HistoryState(this, fact, shape, owner);
    EditorCoNode* node;
    // The region takes the point itself, because its dummy shape was made without one.
    if (type == "state_region")
        node = new StateRegion(this, fact, shape, owner, point);
    else
        node = new ReuseNono(this, fact, shape, owner);
    // Needs the finished node, as the labels are made for it as their owner. The loading path
    // below has no such step.
    node->createMissingLabels();
    return node;
}

FIConnectedNode* STDCompCollection::connectedNodeFromRecord(const ConnectedNode& record, int copy) {
    // The class choice mirrors createConnectedNode: "state_action" and "activity" share ReuseNono,
    // so a stored node comes back as the class it was created with.
    return loadedConnectedNode(
        record, [this](NodeConoFact* f, const String& t, const FPoint& p) { return connectedNodeShape(f, t, p); },
        [&](const String& t, NodeConoFact* f, GrNode* drawn) -> FIConnectedNode* {
            if (t == "history_state")
                return new HistoryState(this, record, copy, f, drawn);
            if (t == "state_region")
                return new StateRegion(this, record, copy, f, drawn);
            return new ReuseNono(this, record, copy, f, drawn);
        });
}

// A new label comes with a fact and no record, a stored one with a record and a null fact. The
// class and fonts follow from the owner's type together with the label's type.
FILabel* STDCompCollection::makeTypedLabel(FIComponent* owner, const String& labelType, LabelFact* fact,
                                           const CompLabel* record, int copy) {
    const String ownerType = ownerTypeOf(owner);
    const LabelSource from{this, owner, fact, record, copy};
    const bool stateLike = oneOf(ownerType, {"state", "super_state", "state_region", "name_state"});
    // The bars of complex transitions are nodes, yet they carry the same labels as a transition
    // line and are treated like one.
    const bool transition = oneOf(ownerType, {"transition", "ver_compl_trans", "hor_compl_trans"});
    FILabel* made;
    // The first match wins, so the order counts. "note_text" is tested before the owner and gets
    // the annotation fonts on whatever it sits. A state's "name" is taken out before the general
    // state branch: it becomes a bold DiagQualLabel, while the state's other labels become
    // ExtVerifiedLabels in the normal font. In the same way "editor_only" and "condition" must
    // come before the general transition branch, or they would turn into HdEvActLabels. What
    // matches nothing ends as a HiddenLabel.
    if (labelType == "note_text")
        made = drawnLabel<EditorLabel>(from, annotationFont, annotationFocusFont);
    else if (stateLike && labelType == "name")
        made = drawnLabel<DiagQualLabel>(from, boldFont, boldFocusFont);
    else if (stateLike)
        made = drawnLabel<ExtVerifiedLabel>(from, normalFont, normalFocusFont);
    else if (ownerType == "start_state")
        made = drawnLabel<DiagQualLabel>(from, boldFont, boldFocusFont);
    else if (ownerType == "std_class")
        made = drawnLabel<SyntaxLabel>(from, boldFont, boldFocusFont);
    else if (ownerType == "final_state")
        made = drawnLabel<SxEvActLabel>(from, boldFont, boldFocusFont, 1);
    else if (transition && labelType == "editor_only") {
        auto* shown = drawnLabel<ExtVerifiedLabel>(from, normalFont, normalFocusFont);
        // Only a new label starts with the single blank; doing this to a stored one would
        // overwrite its text. The qualified call goes straight to GrText, past any override in the
        // label's class.
        if (!record)
            shown->GrText::setText(" ");
        made = shown;
    } else if (transition && labelType == "condition")
        made = hiddenLabel<HiddenLabel>(from);
    else if (transition)
        made = hiddenLabel<HdEvActLabel>(from, 1);
    else if (ownerType == "event_msg")
        made = drawnLabel<SxEvMsgLabel>(from, normalFont, normalFocusFont, 1);
    else if (ownerType == "state_action" && labelType == "event")
        made = hiddenLabel<HdIntEvLabel>(from, record ? 0 : 1);
    else if (ownerType == "state_action" && labelType == "condition")
        made = hiddenLabel<HiddenLabel>(from);
    else if (ownerType == "state_action")
        made = hiddenLabel<HdEvActLabel>(from, 0);
    else
        made = hiddenLabel<HiddenLabel>(from);
    // Announced once the label is complete, at the one point that new and stored labels both pass.
    announce(made);
    return made;
}

FILabel* STDCompCollection::labelFromRecord(const CompLabel& record, int copy) {
    String labelType;
    // sourceOf also fills in labelType, so it has to run before makeTypedLabel is given the type.
    // The owner comes from its result as well.
    const LabelSource from = sourceOf(this, record, copy, labelType);
    return makeTypedLabel(from.owner, labelType, nullptr, &record, copy);
}

FILabel* STDCompCollection::createLabel(FIComponent* component, LabelFact* fact) {
    // The fact must not be null, since the label's type is read from it.
    return makeTypedLabel(component, fact->type, fact, nullptr, 0);
}
