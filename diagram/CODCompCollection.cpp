/*
 * Builds the nodes, lines, messages and labels of collaboration diagrams, either new or from
 * stored records. On both routes a shape is chosen by type name and then wrapped in the editor
 * object for that type; a type foreign to the diagram is reported instead. New objects also get
 * default properties and their missing labels. EdMessage checks its label text, splits it into
 * properties and references, and draws the arrowhead its properties ask for.
 */
#include "diagram/CODCompCollection.h"

#include "content/FISegment.h"
#include "diagram/CollectionFactories.h"
#include "diagram/LabToken.h"
#include "diagram/LinkConnector.h"
#include "diagram/NameTypeNode.h"
#include "diagram/NoteSymbol.h"
#include "diagram/SyntaxLabels.h"
#include "foundation/ExceptionHandler.h"
#include "graphics/GrBentRectangle.h"
#include "graphics/GrCadAssoc.h"
#include "graphics/GrDiamond.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrPropagation.h"
#include "graphics/GrQualAssoc.h"
#include "graphics/GrRectangle.h"
#include "graphics/GrStickFigure.h"

using namespace collectionFactories;

namespace {

// The line of an n-ary link, "nary_link_conn", is not counted here, so callers that mean it too
// must name it.
bool isLink(const String& type) {
    return oneOf(type, {"link", "aggr_link", "qualif_link", "qualif_aggr_link"});
}

// The arguments go unchanged to the chosen constructor, so one function serves both new nodes and
// nodes from records. The classes must therefore offer the same two constructor forms.
template <class... Args> EditorNode* collaborationNode(const String& type, Args&&... args) {
    EditorNode* node;
    if (type == "instance")
        node = new NameTypeNode(args...);
    else if (type == "note")
        node = new NoteSymbol(args...);
    else
        node = new EditorNode(args...);
    if (type == "cod_actor")
        node->vLabelPlacement = 4;
    return node;
}

template <class... Args> EditorConnector* collaborationLine(const String& type, Args&&... args) {
    if (type == "link" || type == "aggr_link")
        return new LinkConnector(args...);
    if (type == "qualif_link" || type == "qualif_aggr_link")
        return new QualLinkConnector(args...);
    if (type == "nary_link_conn")
        return new NLinkConnector(args...);
    return new EditorConnector(args...);
}

} // namespace

const std::type_info& EdMessage::typeInfo() const {
    return typeid(EdMessage);
}

void* EdMessage::castTo(const std::type_info& type) {
    return RTTI::castThrough<EdMessage, EdPropagation>(this, type);
}

FILabel* EdMessage::messageLabel() {
    return labels.isEmpty() ? nullptr : labels[0];
}

// Records the operation name as a "pe" reference and each argument as a "de" one, by offset and
// length in the text. In "x:=add(a,b)" it starts at 3 and records "add" at 3, "a" at 7 and "b" at
// 9. Parse results may be ignored because parse has already accepted the text.
void EdMessage::parseOperation(const String& text, unsigned& q) {
    FILabel* label = messageLabel();
    const unsigned b = q;
    LabIdent operation(1, ":()[],/\n");
    operation.parse(text, q);
    if (label && operation.compactText(text).length() > 0)
        NameTypeNode::refer(label, "pe", static_cast<int>(b), static_cast<int>(q - b));
    LabPunctuation open(1, '(');
    if (open.parse(text, q) != 0)
        return;
    LabPunctuation comma(1, ',');
    do {
        const unsigned c = q;
        LabIdent argument(1, ":()[],/\n");
        if (argument.parse(text, q) != 0)
            break;
        if (label && argument.compactText(text).length() > 0)
            NameTypeNode::refer(label, "de", static_cast<int>(c), static_cast<int>(q - c));
    } while (comma.parse(text, q) == 0);
    LabPunctuation close(1, ')');
    close.parse(text, q);
}

// Works in two passes. The first reads predecessor, sequence and action without changing the
// message; only when the whole text fits and build is set does the second store the results. On
// failure position and label stay as they were.
int EdMessage::parse(const String& text, unsigned& position, int build) {
    unsigned q = position;
    PredGuardToken predecessor(1);
    SeqExprToken sequence(1);
    LabPunctuation slash(1, '/');
    LabPunctuation colon(1, ':');
    const bool hasPredecessor = q < text.length() && predecessor.parse(text, q) == 0;
    if (hasPredecessor)
        slash.parse(text, q);
    const bool hasSequence = q < text.length() && sequence.parse(text, q) == 0;
    if (hasSequence)
        colon.parse(text, q);
    const unsigned a = q;
    ActionToken action(1, 0);
    // The action may be missing, so empty text or a sequence with nothing after it passes. Text
    // left over after the action fails.
    if (!(q >= text.length() || action.parse(text, q) == 0) || q < text.length())
        return -1;
    if (build) {
        if (FILabel* label = messageLabel()) {
            // The old references hold offsets into the old text, so they go before the value
            // changes.
            NameTypeNode::clearRefs(label);
            label->setValue(String(text.chars() + position, static_cast<int>(q - position)));
            // Reads the action again from its start to tell a result from an operation. The
            // offsets count from the start of text and fit the label's value because check begins
            // at position 0.
            unsigned r = a;
            LabIdent result(1, "=:()[],/.\n");
            result.parse(text, r);
            const unsigned afterResult = r;
            LabPunctuation assignColon(1, ':');
            assignColon.parse(text, r);
            LabPunctuation equals(1, '=');
            if (equals.parse(text, r) == 0) {
                if (result.compactText(text).length() > 0)
                    NameTypeNode::refer(label, "de", static_cast<int>(a), static_cast<int>(afterResult - a));
            } else {
                // Without an equals sign the word just read was the operation name, not a result,
                // so reading goes back to the start of the action.
                r = a;
            }
            parseOperation(text, r);
        }
        // A part that is absent removes its property, so that no value from an earlier text stays
        // behind.
        if (hasPredecessor)
            setProperty("msg_pred", predecessor.text(text));
        else
            removeProperty("msg_pred");
        if (hasSequence)
            setProperty("msg_seq_expr", sequence.text(text));
        else
            removeProperty("msg_seq_expr");
    }
    position = q;
    return 0;
}

// A failure posts the message whether or not build is set, so a mere verification tells the user
// too.
int EdMessage::check(const String& text, int build) {
    unsigned position = 0;
    if (parse(text, position, build) == 0 && position >= text.length())
        return 0;
    postMessage(MESSAGE, 251007);
    return -1;
}

// Runs once per shape, guarded by arrowsApplied, since both creation and loading call it. The type
// and direction properties must be set before the first call, because later calls return at once.
void EdMessage::applyArrowheads() {
    if (arrowsApplied)
        return;
    arrowsApplied = 1;
    auto* arrow = dynamic_cast<GrPropagation*>(shape);
    if (!arrow)
        return;
    const String kind = getPropertyValue("msg_type");
    const float k = nodeFact ? static_cast<float>(nodeFact->height) : 10.0f;
    GrLineSymbol* symbol;
    if (kind == "nested") {
        symbol = new GrTriangle(arrow->picture, k, k);
        symbol->setBrush(arrow->brush);
    } else if (kind == "flat") {
        symbol = new GrFullStickArrow(arrow->picture, k, k);
    } else {
        // An unset or unknown type also gets the half arrow, just as a direction other than
        // "forward" puts the symbol at the start.
        symbol = new GrHalfStickArrow(arrow->picture, k, k);
    }
    symbol->setPen(arrow->pen);
    if (getPropertyValue("msg_direction") == "forward")
        arrow->line.setEndSymbol(symbol);
    else
        arrow->line.setStartSymbol(symbol);
}

int EdMessage::verifyLabel(const String&, const String& text) {
    // The label expects 1 for acceptance while check returns 0, hence the inversion. With build 0
    // the trial changes neither label nor properties.
    return check(text, 0) == 0 ? 1 : 0;
}

void EdMessage::commitLabelTexts() {
    // Here the text is stored for good: value, references and properties follow from it together.
    // Text that fails the check leaves them as they were.
    if (EditorLabel* shown = drawable(messageLabel()))
        check(shown->text, 1);
}

void EdMessage::refreshLabelTexts() {
    // The qualified call runs the base label's refresh even if the label's class overrides it.
    if (EditorLabel* shown = drawable(messageLabel()))
        shown->EditorLabel::refreshText();
}

void EdMessage::loadFromModel() {
    EdPropagation::loadFromModel();
    applyArrowheads();
}

void EdMessage::labelAdded(FILabel* label) {
    // Connects the label to verifyLabel of this message; labels of other classes are left alone.
    if (auto* verified = dynamic_cast<ExtVerifiedLabel*>(label))
        verified->setVerifier(this);
}

int EdMessage::copyGeometryFrom(EGraphNode* other) {
    if (auto* message = rttiCast<EdMessage>(other)) {
        if (auto* arrow = dynamic_cast<GrPropagation*>(shape)) {
            GrLineSymbol* start = arrow->line.startSymbol;
            GrLineSymbol* end = arrow->line.endSymbol;
            // The line lets go of its symbols before they are deleted, so it holds no dangling
            // pointer while the new one is made.
            arrow->line.setStartSymbol(nullptr);
            arrow->line.setEndSymbol(nullptr);
            delete start;
            delete end;
        }
        // Clearing the flag lets applyArrowheads run again, and the copied properties must be in
        // place before it does.
        arrowsApplied = 0;
        setProperty("msg_direction", message->getPropertyValue("msg_direction"));
        setProperty("msg_type", message->getPropertyValue("msg_type"));
        applyArrowheads();
    }
    return EdPropagation::copyGeometryFrom(other);
}

CODCompCollection::CODCompCollection(FontColor* normalFont, FontColor* normalFocusFont, FontColor* boldFont,
                                     FontColor* boldFocusFont, FontColor* annotationFont,
                                     FontColor* annotationFocusFont, Brush* fillBrush, Brush* hollowBrush,
                                     Brush* handleBrush, Pen* solidPen, Pen* dashedPen, FontColor* instanceNameFont,
                                     FontColor* instanceNameFocusFont)
    : CompCollection(normalFont, normalFocusFont, boldFont, boldFocusFont, annotationFont, annotationFocusFont,
                     fillBrush, hollowBrush, handleBrush, solidPen, dashedPen),
      instanceNameFont(instanceNameFont), instanceNameFocusFont(instanceNameFocusFont) {}

GrNode* CODCompCollection::nodeShape(NodeConoFact* fact, const String& type, const FPoint& point) {
    // This list and the chain below belong together: the last branch takes whatever is left as a
    // note, so a type added here alone would be drawn as one.
    if (!fact || !oneOf(type, {"cod_actor", "instance", "nary_link", "note"}))
        return notOfDiagram<GrNode>(251001, type, "COD");
    const float w = static_cast<float>(fact->width), h = static_cast<float>(fact->height);
    GrNode* shape;
    if (type == "cod_actor")
        shape = new GrStickFigure(this, point, w, h);
    else if (type == "instance")
        shape = new GrRectangle(this, point, w, h);
    else if (type == "nary_link")
        shape = new GrDiamond(this, point, w, h);
    else
        shape = new GrBentRectangle(this, point, w, h);
    shape->setPen(solidPen);
    return shape;
}

GrLabeledLine* CODCompCollection::connectorShape(CompFact* fact, const String& type) {
    if (!fact || isNodeKind(fact->kind))
        return notOfDiagram<GrLabeledLine>(251002, type, "COD");
    // Called only in the branches that need a diamond, so no symbol is made without a line to take
    // it.
    auto diamond = [&]() -> GrLineSymbol* {
        auto* symbol = new GrLineDiamond(this, 12, 20);
        symbol->setPen(solidPen);
        symbol->setBrush(hollowBrush);
        return symbol;
    };
    if (type == "link" || type == "nary_link_conn")
        return lineWith(new GrCadAssoc(this), solidPen, nullptr, nullptr);
    if (type == "aggr_link")
        return lineWith(new GrCadAssoc(this), solidPen, diamond(), nullptr);
    if (type == "qualif_link")
        return lineWith(new GrQualAssoc(this), solidPen, nullptr, nullptr);
    if (type == "qualif_aggr_link")
        return lineWith(new GrQualAssoc(this), solidPen, diamond(), nullptr);
    if (type == "note_conn")
        return lineWith(this, dashedPen, nullptr, nullptr);
    return notOfDiagram<GrLabeledLine>(251002, type, "COD");
}

GrNode* CODCompCollection::connectedNodeShape(NodeConoFact* fact, const String& type, const FPoint& point) {
    if (!fact || !(type == "cod_message")) {
        postMessage(ERROR, 251003) << type << "COD";
        return nullptr;
    }
    // The shape starts without the message's own arrowhead; applyArrowheads adds it once the
    // properties are known.
    return new GrPropagation(this, point, 35, 10, 10, solidPen, fillBrush, false);
}

FINode* CODCompCollection::createNode(const String& type, const FPoint& point) {
    // The first callback draws the shape and the second wraps it in the node class for the type.
    return newNode(
        type, point, [this](NodeConoFact* f, const String& t, const FPoint& p) { return nodeShape(f, t, p); },
        [&](NodeConoFact* f, GrNode* drawn) { return collaborationNode(type, this, f, drawn); }, type == "note");
}

FINode* CODCompCollection::nodeFromRecord(const Node& record, int copy) {
    return loadedNode(
        record, [this](NodeConoFact* f, const String& t, const FPoint& p) { return nodeShape(f, t, p); },
        [&](const String& t, NodeConoFact* f, GrNode* drawn) { return collaborationNode(t, this, record, copy, f, drawn); });
}

FIConnector* CODCompCollection::createConnector(const String& type, const FPoint& point, FIGraphComponent* from,
                                                FIGraphComponent* to) {
    // A type without a fact needs no test here, since connectorShape reports it and the null line
    // ends the call.
    CompFact* fact = CompKnowledgeDB::findFact(type);
    GrLabeledLine* line = connectorShape(fact, type);
    if (!line)
        return nullptr;
    EditorConnector* connector = collaborationLine(type, this, fact, line, point, from, to);
    // An n-ary link's line gets a stereotype at its start only, the other links one at both ends.
    // The properties come before the labels, and updateStereotypes runs last, when both exist.
    if (isLink(type) || type == "nary_link_conn")
        connector->newProperty("link_start_stereotype", defaultStartStereotype);
    if (isLink(type))
        connector->newProperty("link_end_stereotype", defaultEndStereotype);
    connector->createMissingLabels();
    if (auto* link = rttiCast<LinkConnector>(connector))
        link->updateStereotypes();
    return connector;
}

FIConnector* CODCompCollection::connectorFromRecord(const Connector& record, int copy) {
    // No default stereotypes are set on this route, unlike in createConnector.
    return loadedConnector(record, [this](CompFact* f, const String& t) { return connectorShape(f, t); },
                           [&](const String& t, CompFact* f, GrLabeledLine* line) {
                               return collaborationLine(t, this, record, copy, f, line);
                           });
}

FIConnectedNode* CODCompCollection::createConnectedNode(const String& type, const FPoint& point,
                                                        FIGraphComponent* owner) {
    NodeConoFact* fact = CompKnowledgeDB::findNodeFact(type);
    GrNode* shape = connectedNodeShape(fact, type, point);
    if (!shape)
        return nullptr;
    auto* message = new EdMessage(this, fact, shape, owner);
    // Both properties must precede applyArrowheads, which reads them and then blocks further runs.
    // In the other order the arrow would be fixed before its type and direction are known.
    message->newProperty("msg_direction", defaultDirection);
    message->newProperty("msg_type", defaultMessageType);
    message->applyArrowheads();
    message->createMissingLabels();
    return message;
}

FIConnectedNode* CODCompCollection::connectedNodeFromRecord(const ConnectedNode& record, int copy) {
    return loadedConnectedNode(
        record, [this](NodeConoFact* f, const String& t, const FPoint& p) { return connectedNodeShape(f, t, p); },
        [&](const String&, NodeConoFact* f, GrNode* drawn) { return new EdMessage(this, record, copy, f, drawn); });
}

FILabel* CODCompCollection::makeTypedLabel(FIComponent* owner, const String& labelType, LabelFact* fact,
                                           const CompLabel* record, int copy) {
    const LabelSource from{this, owner, fact, record, copy};
    String ownerType = owner ? owner->type : String();
    // A segment's label is judged by the type of the connector it belongs to. A segment without a
    // connector, like a missing owner, gives an empty type.
    if (auto* segment = owner ? rttiCast<FISegment>(owner) : nullptr)
        ownerType = segment->connector ? segment->connector->type : String();
    const bool linkish = isLink(ownerType) || ownerType == "nary_link" || ownerType == "nary_link_conn";
    FILabel* made;
    // The order matters: the two label types tested first win over the owner's type, and a link's
    // "name" and "qualifier" must be caught before the general link case.
    if (labelType == "note_text")
        made = drawnLabel<EditorLabel>(from, annotationFont, annotationFocusFont);
    else if (labelType == "name_type")
        made = drawnLabel<ExtVerifiedLabel>(from, instanceNameFont, instanceNameFocusFont);
    else if (ownerType == "cod_message")
        made = drawnLabel<ExtVerifiedLabel>(from, normalFont, normalFocusFont);
    else if (linkish && labelType == "name")
        made = drawnLabel<SyntaxLabel>(from, instanceNameFont, instanceNameFocusFont);
    else if (linkish && labelType == "qualifier")
        made = drawnLabel<SxMinWLabel>(from, normalFont, normalFocusFont);
    else if (linkish)
        made = drawnLabel<StSxMWLabel>(from, normalFont, normalFocusFont);
    else
        made = drawnLabel<SyntaxLabel>(from, boldFont, boldFocusFont);
    announce(made);
    return made;
}

FILabel* CODCompCollection::labelFromRecord(const CompLabel& record, int copy) {
    String labelType;
    // sourceOf also fills labelType, so it has to run before makeTypedLabel is called.
    const LabelSource from = sourceOf(this, record, copy, labelType);
    return makeTypedLabel(from.owner, labelType, nullptr, &record, copy);
}

FILabel* CODCompCollection::createLabel(FIComponent* component, LabelFact* fact) {
    // The fact is read without a test, so it must not be null here.
    return makeTypedLabel(component, fact->type, fact, nullptr, 0);
}
