/*
 * Builds the drawn nodes, connectors, connected nodes and labels of two kinds of diagram, either
 * from repository records or new from a type name. Each type is looked up in CompKnowledgeDB, a
 * graphic shape is chosen for it, and the shape is wrapped in an editor component; a type that is
 * not known is reported and gives null. Labels take their class from their own type and, in
 * CADCompCollection, from their owner's type as well. CADCompCollection also looks after the
 * matrices its class symbols have open: it lists them, closes them before a save and moves their
 * entries when file versions change.
 */
#include "diagram/ClassDiagramCollection.h"
#include "diagram/ComponentCast.h"

#include "content/FILabel.h"
#include "content/FIPart.h"
#include "content/FISegment.h"
#include "content/FileChange.h"
#include "context/CompFact.h"
#include "context/CompKnowledgeDB.h"
#include "context/LabelFact.h"
#include "context/NodeConoFact.h"
#include "diagram/AssocConnector.h"
#include "diagram/ClassSymbol.h"
#include "diagram/CollectionFactories.h"
#include "diagram/DiagramLook.h"
#include "diagram/EdNonosNode.h"
#include "diagram/LinkAttrBox.h"
#include "diagram/NoteSymbol.h"
#include "diagram/RakeNode.h"
#include "diagram/SyntaxLabels.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/Message.h"
#include "graphics/Gr4Segment.h"
#include "graphics/GrArc.h"
#include "graphics/GrBentRectangle.h"
#include "graphics/GrCadAssoc.h"
#include "graphics/GrDiamond.h"
#include "graphics/GrDummyNode.h"
#include "graphics/GrHorLine.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrLoop.h"
#include "graphics/GrOverlRectangle.h"
#include "graphics/GrPropagation.h"
#include "graphics/GrQualAssoc.h"
#include "graphics/GrRectCentered.h"
#include "graphics/GrRectHorLine.h"
#include "graphics/GrRectangle.h"
#include "graphics/GrRow.h"
#include "graphics/GrText.h"
#include "orb/ORB_object.h"
#include "repository/CompLabel.h"
#include "repository/Component.h"
#include "repository/ConnectedNode.h"
#include "repository/Connector.h"
#include "repository/File.h"
#include "repository/GraphComponent.h"
#include "repository/Item.h"
#include "repository/Matrix.h"
#include "repository/Node.h"

namespace {

// The number tells what was asked for: 251001 a node, 251002 a connector, 251003 a connected node.
void unknownType(int number, const String& type, const char* diagram) {
    postMessage(ERROR, number) << type << diagram;
}

// Serves node, connector and connected node records alike. A record without an image gives an
// empty type, which the callers then look up like any other.
template <class Handle> String recordType(const Handle& record) {
    auto* image = record.proxy();
    if (!image)
        return String();
    image->guardAccess();
    return image->type;
}

float defaultWidth(const NodeConoFact* fact) {
    return static_cast<float>(fact->width);
}

float defaultHeight(const NodeConoFact* fact) {
    return static_cast<float>(fact->height);
}

template <class Shape> Shape* outlined(Shape* shape, Pen* pen) {
    shape->setPen(pen);
    return shape;
}

template <class Shape> Shape* symbolOf(Shape* symbol, Pen* pen, Brush* brush) {
    symbol->setPen(pen);
    symbol->setBrush(brush);
    return symbol;
}

GrLabeledLine* lineWith(GrLabeledLine* line, Pen* pen) {
    line->setPen(pen);
    return line;
}

// The type a label's owner stands for: a segment's is its connector's.
String ownerTypeOf(FIComponent* component) {
    if (!component)
        return String();
    // Labels can hang on a single segment, yet their class depends on the connector: a label on a
    // segment of an aggregation is treated as a label of "aggregation".
    if (auto* segment = componentCast<FISegment>(component))
        return segment->connector ? segment->connector->type : String();
    return component->type;
}

// The type of a loaded record's first end: of the component made from it,
// else of its repository image.
String startTypeOf(FIFileInfo* content, const Connector& record) {
    Connector_proxy* image = record.proxy();
    if (!image)
        return String();
    image->guardAccess();
    const GraphComponent from = image->from;
    if (from.isNil())
        return String();
    // connectorShape needs this type only for generalization lines, where it tells whether the
    // line begins at the rake. An empty result counts there as a start elsewhere.
    if (FIComponent* made = content->findComponent(Component(ORB_object(from.proxy()))))
        return made->type;
    return from->type;
}

// "nary_assoc_conn" is left out on purpose of the rules below: its constraint label is called
// "constraint", without a start or end, and classDiagramLabel handles it separately.
bool isAssociation(const String& ownerType) {
    return isTypeName(ownerType, "association") || isTypeName(ownerType, "aggregation") ||
           isTypeName(ownerType, "qualif_assoc") || isTypeName(ownerType, "qualif_aggr");
}

// The name of the file of a version known by its identifier alone; empty
// when either image cannot be read.
String fileNameOf(const Matrix& version) {
    Matrix_proxy* image = version.proxy();
    if (!image)
        return String();
    // Knowing the identifier does not mean that the contents are loaded, so the version is loaded
    // before its file is read, and the file before its name.
    image->ensureLoaded();
    File_proxy* file = image->file.proxy();
    if (!file)
        return String();
    file->ensureLoaded();
    return file->name;
}

// Separates the choice of a label class from its construction: classDiagramLabel picks the value,
// makeLabelFor derives the fonts from it, and labelOfClass turns it into an object.
enum class LabelClass { plain, syntax, minWidth, derived, constraint, verified, hidden };

// The order of the tests matters. "note_text" wins whatever the owner is; after that the owner
// decides first and the label type second. So "name" is derived on a "cad_class" or an
// "association" but verified on a "link_attr_box", and "constraint_end" on an "aggregation" is a
// constraint. Owners not listed, such as "generalization", get syntax labels.
LabelClass classDiagramLabel(const String& labelType, const String& ownerType) {
    if (isTypeName(labelType, "note_text"))
        return LabelClass::plain;
    if (isTypeName(ownerType, "link_attr_box"))
        return LabelClass::verified;
    if (isTypeName(ownerType, "link_attrib"))
        return LabelClass::hidden;
    if (isTypeName(ownerType, "cad_class") || isTypeName(ownerType, "cad_container"))
        return isTypeName(labelType, "name") ? LabelClass::derived : LabelClass::verified;
    if (isAssociation(ownerType)) {
        if (isTypeName(labelType, "name"))
            return LabelClass::derived;
        if (isTypeName(labelType, "constraint_start") || isTypeName(labelType, "constraint_end"))
            return LabelClass::constraint;
        return LabelClass::minWidth;
    }
    if (isTypeName(ownerType, "nary_assoc_conn"))
        return isTypeName(labelType, "constraint") ? LabelClass::constraint : LabelClass::minWidth;
    return LabelClass::syntax;
}

FILabel* labelOfClass(LabelClass kind, const collectionFactories::LabelSource& from, FontColor* font,
                      FontColor* focus) {
    using collectionFactories::drawnLabel;
    // A hidden label takes no fonts. LabelClass::syntax has no case of its own and is built by the
    // default branch, as a new value would be until it gets a case.
    switch (kind) {
    case LabelClass::plain:
        return drawnLabel<EditorLabel>(from, font, focus);
    case LabelClass::minWidth:
        return drawnLabel<SxMinWLabel>(from, font, focus);
    case LabelClass::derived:
        return drawnLabel<DerivedLabel>(from, font, focus);
    case LabelClass::constraint:
        return drawnLabel<ConstrLabel>(from, font, focus);
    case LabelClass::verified:
        return drawnLabel<ExtVerifiedLabel>(from, font, focus);
    case LabelClass::hidden:
        return collectionFactories::hiddenLabel<HiddenLabel>(from);
    default:
        return drawnLabel<SyntaxLabel>(from, font, focus);
    }
}

} // namespace

CADCompCollection::CADCompCollection(FontColor* normalFont, FontColor* normalFocusFont, FontColor* boldFont,
                                     FontColor* boldFocusFont, FontColor* annotationFont,
                                     FontColor* annotationFocusFont, Brush* fillBrush, Brush* hollowBrush,
                                     Brush* handleBrush, Pen* solidPen, Pen* dashedPen)
    : DiagramCollection("cdm", "cl"),
      CompCollection(normalFont, normalFocusFont, boldFont, boldFocusFont, annotationFont, annotationFocusFont,
                     fillBrush, hollowBrush, handleBrush, solidPen, dashedPen) {}

CADCompCollection::~CADCompCollection() {
    // The base destructor's unload would not reach this class's.
    detachAll();
    FIGraph::unload();
}

// Gives a new shape at the point, with the default size from the fact, or null after reporting a
// type it does not list. A new node type needs a branch here, and one in makeNodeOf too unless a
// plain EditorNode will do.
GrNode* CADCompCollection::nodeShape(NodeConoFact* fact, const FPoint& point) {
    const String& type = fact->type;
    const float w = defaultWidth(fact), h = defaultHeight(fact);
    if (isTypeName(type, "cad_class"))
        return outlined(new GrRectangle(this, point, w, h), solidPen);
    if (isTypeName(type, "cad_container"))
        return outlined(new GrOverlRectangle(this, point, w, h), solidPen);
    if (isTypeName(type, "link_attr_box"))
        return outlined(new GrRectHorLine(this, point, w, h), solidPen);
    if (isTypeName(type, "nary_assoc"))
        return outlined(new GrDiamond(this, point, w, h), solidPen);
    if (isTypeName(type, "more_classes")) {
        // The row itself gets no pen; its three arcs carry the pen and the brush.
        auto* row = new GrRow(this, point, w, h);
        for (int i = 0; i < 3; ++i)
            row->addChild(symbolOf(new GrArc(this, point, 8, 8), solidPen, fillBrush));
        return row;
    }
    // In the UML look the line starts with width zero, otherwise with the fact's width.
    // connectorShape reads that same width as the size of the triangle, so changing it in the fact
    // changes both.
    if (isTypeName(type, "generalization") || isTypeName(type, "overlap_gen"))
        return outlined(new GrHorLine(this, point, diagramLook() == "UML" ? 0.0f : w, h), solidPen);
    if (isTypeName(type, "note"))
        return outlined(new GrBentRectangle(this, point, w, h), solidPen);
    unknownType(251001, type, "CAD");
    return nullptr;
}

GrLabeledLine* CADCompCollection::connectorShape(CompFact* fact, const String& startType) {
    const String& type = fact->type;
    // Makes a new symbol at each call, so that no two lines share one.
    auto diamond = [&]() { return symbolOf(new GrLineDiamond(this, 12, 20), solidPen, hollowBrush); };
    if (isTypeName(type, "association") || isTypeName(type, "nary_assoc_conn"))
        return lineWith(new GrCadAssoc(this), solidPen);
    if (isTypeName(type, "aggregation")) {
        GrLabeledLine* line = lineWith(new GrCadAssoc(this), solidPen);
        line->setStartSymbol(diamond());
        return line;
    }
    if (isTypeName(type, "qualif_assoc"))
        return lineWith(new GrQualAssoc(this), solidPen);
    if (isTypeName(type, "qualif_aggr")) {
        GrLabeledLine* line = lineWith(new GrQualAssoc(this), solidPen);
        line->setStartSymbol(diamond());
        return line;
    }
    if (isTypeName(type, "generalization_conn") || isTypeName(type, "overlap_gen_conn")) {
        GrLabeledLine* line = lineWith(new GrLabeledLine(this), solidPen);
        // A generalization is drawn as several lines meeting at a rake node, whose type the
        // connector's fact names as its partner. A line that starts at the rake stays plain; one
        // that starts elsewhere carries the triangle. With the partner type "generalization", a
        // start at a "generalization" node gives a bare line and a start at a "cad_class" gives a
        // triangle.
        const String& rakeType = fact->partnerType;
        if (startType == rakeType)
            return line;
        NodeConoFact* rake = CompKnowledgeDB::findNodeFact(rakeType);
        // The triangle is as wide and as high as the rake's default width: a width of 30 gives 30
        // by 30. Without a fact for the rake it is 20 by 20.
        const float s = rake ? defaultWidth(rake) : 20.0f;
        const bool overlapping = isTypeName(type, "overlap_gen_conn");
        // The looks differ in where the triangle sits and in how overlapping is shown. UML puts a
        // hollow triangle at the start and adds a text for the overlapping case; the other look
        // puts the triangle at the end and fills it when overlapping.
        if (diagramLook() == "UML") {
            line->setStartSymbol(symbolOf(new GrTriangle(this, s, s), solidPen, hollowBrush));
            if (overlapping) {
                // This text is a graphic belonging to the line, not an FILabel, so it does not
                // pass through createLabel or labelFromRecord.
                auto* text = new GrText(this, FPoint(0, 0), normalFont, normalFont);
                text->setText("{overlapping}");
                text->setAlignment(0, 2);
                text->layout();
                line->setLabel(text);
            }
        } else {
            line->setEndSymbol(
                symbolOf(new GrUsdTriangle(this, s, s), solidPen, overlapping ? fillBrush : hollowBrush));
        }
        return line;
    }
    if (isTypeName(type, "constraint")) {
        GrLabeledLine* line = lineWith(new GrLabeledLine(this), dashedPen);
        // The line is dashed, but the triangle gets the solid pen so that its outline is not
        // broken up.
        line->setEndSymbol(symbolOf(new GrTriangle(this, 10, 10), solidPen, fillBrush));
        return line;
    }
    if (isTypeName(type, "loop")) {
        // The look decides the class of the shape as well as the pen, and it is read at the moment
        // the shape is built.
        if (diagramLook() == "UML")
            return lineWith(new GrLabeledLine(this), dashedPen);
        return lineWith(new GrLoop(this), solidPen);
    }
    if (isTypeName(type, "note_conn"))
        return lineWith(new GrLabeledLine(this), dashedPen);
    unknownType(251002, type, "CAD");
    return nullptr;
}

GrNode* CADCompCollection::connectedNodeShape(NodeConoFact* fact, const FPoint& point) {
    const String& type = fact->type;
    if (isTypeName(type, "propagation")) {
        // The fact's height is passed twice, so the last two dimensions of the propagation shape
        // are equal by default.
        const int length = fact->width, height = fact->height;
        return new GrPropagation(this, point, length, height, height, solidPen, fillBrush, true);
    }
    // A link attribute has no drawing of its own: its shape is a dummy of size zero that only
    // gives the component a place.
    if (isTypeName(type, "link_attrib"))
        return new GrDummyNode(this, point, 0, 0);
    unknownType(251003, type, "CAD");
    return nullptr;
}

// A record selects the loading constructors, and null the ones for a new node; copy has a meaning
// only with a record. "nary_assoc" and "more_classes" have no class of their own and become plain
// EditorNodes, told apart by their shape and fact.
FINode* CADCompCollection::makeNodeOf(NodeConoFact* fact, GrNode* shape, const Node* record, int copy) {
    const String& type = fact->type;
    if (isTypeName(type, "generalization") || isTypeName(type, "overlap_gen"))
        return record ? new RakeNode(this, *record, copy, fact, shape) : new RakeNode(this, fact, shape);
    if (isTypeName(type, "link_attr_box"))
        return record ? new LinkAttrBox(this, *record, copy, fact, shape) : new LinkAttrBox(this, fact, shape);
    if (isTypeName(type, "cad_class") || isTypeName(type, "cad_container"))
        return record ? new ClassSymbol(this, *record, copy, fact, shape) : new ClassSymbol(this, fact, shape);
    if (isTypeName(type, "note"))
        return record ? new NoteSymbol(this, *record, copy, fact, shape) : new NoteSymbol(this, fact, shape);
    return record ? new EditorNode(this, *record, copy, fact, shape) : new EditorNode(this, fact, shape);
}

FINode* CADCompCollection::nodeFromRecord(const Node& record, int copy) {
    const String type = recordType(record);
    NodeConoFact* fact = CompKnowledgeDB::findNodeFact(type);
    if (!fact) {
        unknownType(251001, type, "CAD");
        return nullptr;
    }
    Node_proxy* image = record.proxy();
    // Only the position is taken from the record at this point; the shape begins with the fact's
    // default size. Unlike createNode, this path neither creates missing labels nor resizes the
    // node.
    GrNode* shape = nodeShape(fact, FPoint(image->x, image->y));
    return shape ? makeNodeOf(fact, shape, &record, copy) : nullptr;
}

FINode* CADCompCollection::createNode(const String& type, const FPoint& point) {
    NodeConoFact* fact = CompKnowledgeDB::findNodeFact(type);
    if (!fact) {
        unknownType(251001, type, "CAD");
        return nullptr;
    }
    GrNode* shape = nodeShape(fact, point);
    if (!shape)
        return nullptr;
    FINode* made = makeNodeOf(fact, shape, nullptr, 0);
    // Whatever makeNodeOf builds has to be an EditorNode, because the labels are created through
    // that class.
    auto* node = componentCast<EditorNode>(made);
    node->createMissingLabels();
    // Resizing follows the creation of the labels, so that they exist when the node is sized. The
    // diamond and the three arcs are left at their default size.
    if (auto* sized = componentCast<AutoResizeNode>(node))
        if (type != "nary_assoc" && type != "more_classes")
            sized->resize(1);
    return made;
}

// With a record, the point and both ends are ignored, so connectorFromRecord passes a zero point
// and null ends. Association and aggregation share one component class, as do the two qualified
// types, since their diamond is already part of the line. "constraint", "loop" and "note_conn"
// fall through to EditorConnector.
FIConnector* CADCompCollection::makeConnectorOf(CompFact* fact, GrLabeledLine* line, const Connector* record,
                                                int copy, const FPoint& point, FIGraphComponent* from,
                                                FIGraphComponent* to) {
    const String& type = fact->type;
    if (isTypeName(type, "association") || isTypeName(type, "aggregation"))
        return record ? new AssocConnector(this, *record, copy, fact, line, fillBrush, hollowBrush)
                      : new AssocConnector(this, fact, line, fillBrush, hollowBrush, point, from, to);
    if (isTypeName(type, "qualif_assoc") || isTypeName(type, "qualif_aggr"))
        return record ? new QualConnector(this, *record, copy, fact, line, fillBrush, hollowBrush)
                      : new QualConnector(this, fact, line, fillBrush, hollowBrush, point, from, to);
    if (isTypeName(type, "nary_assoc_conn"))
        return record ? new NAssocConnector(this, *record, copy, fact, line, fillBrush, hollowBrush)
                      : new NAssocConnector(this, fact, line, fillBrush, hollowBrush, point, from, to);
    if (isTypeName(type, "generalization_conn") || isTypeName(type, "overlap_gen_conn"))
        return record ? new RakeConnector(this, *record, copy, fact, line)
                      : new RakeConnector(this, fact, line, point, from, to);
    return record ? new EditorConnector(this, *record, copy, fact, line)
                  : new EditorConnector(this, fact, line, point, from, to);
}

FIConnector* CADCompCollection::connectorFromRecord(const Connector& record, int copy) {
    const String type = recordType(record);
    CompFact* fact = CompKnowledgeDB::findFact(type);
    // findFact also finds the facts of nodes. The kind is tested so that a type such as
    // "cad_class" is refused as a connector, with the same message as an unknown type.
    if (!fact || isNodeKind(fact->kind)) {
        unknownType(251002, type, "CAD");
        return nullptr;
    }
    GrLabeledLine* line = connectorShape(fact, startTypeOf(this, record));
    return line ? makeConnectorOf(fact, line, &record, copy, FPoint(0, 0), nullptr, nullptr) : nullptr;
}

FIConnector* CADCompCollection::createConnector(const String& type, const FPoint& point, FIGraphComponent* from,
                                                FIGraphComponent* to) {
    CompFact* fact = CompKnowledgeDB::findFact(type);
    if (!fact || isNodeKind(fact->kind)) {
        unknownType(251002, type, "CAD");
        return nullptr;
    }
    // A connector may be created without a first component; the start type is then empty.
    GrLabeledLine* line = connectorShape(fact, from ? from->type : String());
    if (!line)
        return nullptr;
    FIConnector* made = makeConnectorOf(fact, line, nullptr, 0, point, from, to);
    if (auto* association = componentCast<AssocConnector>(made)) {
        // A new association takes its end kinds from the collection's current settings, before its
        // labels and end decorations are made. An n-ary link gets only the start kind, and loaded
        // connectors are not touched by these settings.
        made->newProperty("mult_kind_start", startMultKind);
        if (type != "nary_assoc_conn")
            made->newProperty("mult_kind_end", endMultKind);
        association->createMissingLabels();
        association->updateEndDecorations();
    } else if (auto* connector = componentCast<EditorConnector>(made)) {
        connector->createMissingLabels();
    }
    return made;
}

FIConnectedNode* CADCompCollection::connectedNodeFromRecord(const ConnectedNode& record, int copy) {
    const String type = recordType(record);
    NodeConoFact* fact = CompKnowledgeDB::findNodeFact(type);
    if (!fact) {
        unknownType(251003, type, "CAD");
        return nullptr;
    }
    ConnectedNode_proxy* image = record.proxy();
    GrNode* shape = connectedNodeShape(fact, FPoint(image->x, image->y));
    if (!shape)
        return nullptr;
    if (isTypeName(type, "propagation"))
        return new EdPropagation(this, record, copy, fact, shape);
    // connectedNodeShape lets only two types through, so whatever is not a propagation is a
    // "link_attrib" here.
    return new ReuseNono(this, record, copy, fact, shape);
}

FIConnectedNode* CADCompCollection::createConnectedNode(const String& type, const FPoint& point,
                                                        FIGraphComponent* owner) {
    NodeConoFact* fact = CompKnowledgeDB::findNodeFact(type);
    if (!fact) {
        unknownType(251003, type, "CAD");
        return nullptr;
    }
    GrNode* shape = connectedNodeShape(fact, point);
    if (!shape)
        return nullptr;
    // Held as EditorCoNode because both classes get their missing labels in the same way.
    EditorCoNode* made;
    if (isTypeName(type, "propagation"))
        made = new EdPropagation(this, fact, shape, owner);
    else
        made = new ReuseNono(this, fact, shape, owner);
    made->createMissingLabels();
    return made;
}

// Shared by loading and creating: labelFromRecord passes a record with null component and fact,
// createLabel the reverse. One choice for both ways keeps a label's class and fonts the same after
// the diagram is stored and loaded again.
FILabel* CADCompCollection::makeLabelFor(const String& labelType, const String& ownerType, FIComponent* component,
                                         LabelFact* fact, const CompLabel* record, int copy) {
    const LabelClass kind = classDiagramLabel(labelType, ownerType);
    FontColor* font = normalFont;
    FontColor* focus = normalFocusFont;
    // Only a note's text is plain, and a class's or container's only
    // derived label is its name.
    if (kind == LabelClass::plain) {
        font = annotationFont;
        focus = annotationFocusFont;
    } else if (kind == LabelClass::derived &&
               (isTypeName(ownerType, "cad_class") || isTypeName(ownerType, "cad_container"))) {
        // Association names are derived labels too, but the owner test keeps them in the normal
        // font; only the names of classes and containers are bold.
        font = boldFont;
        focus = boldFocusFont;
    }
    FILabel* made = labelOfClass(kind, {this, component, fact, record, copy}, font, focus);
    collectionFactories::announce(made);
    return made;
}

FILabel* CADCompCollection::labelFromRecord(const CompLabel& record, int copy) {
    CompLabel_proxy* image = record.proxy();
    if (!image)
        return nullptr;
    image->guardAccess();
    // The owner is looked up just for its type, so it must already be in the collection when its
    // label is loaded. If it is not found, the type is empty and any label except "note_text"
    // becomes a syntax label.
    FIComponent* owner = findComponent(image->component);
    return makeLabelFor(image->type, ownerTypeOf(owner), nullptr, nullptr, &record, copy);
}

FILabel* CADCompCollection::createLabel(FIComponent* component, LabelFact* fact) {
    return makeLabelFor(fact->type, ownerTypeOf(component), component, fact, nullptr, 0);
}

ORB_Sequence<Diagram> CADCompCollection::diagrams() {
    ORB_Sequence<Diagram> held = CompCollection::diagrams();
    for (int i = 0; i < nodes.count(); ++i) {
        auto* symbol = componentCast<ClassSymbol>(nodes[i]);
        // Writes one place past the end and lets the sequence grow: with two diagrams held, the
        // new one goes to index 2. Open matrices that are not lent are left out.
        if (symbol && symbol->openMatrix && symbol->openMatrix->isLent())
            held.at(held.count, 1) = Diagram(symbol->openMatrix->matrix.proxy());
    }
    return held;
}

void CADCompCollection::unload() {
    // The components go first, since class symbols point to entries of the diagram collection
    // through openMatrix; the entries are cleared once no symbol is left to use them.
    CompCollection::unload();
    DiagramCollection::clear();
}

int CADCompCollection::save() {
    // Each class symbol has to close its matrix before the graph is written. The first failure
    // ends the save with -1: the graph is not saved and the entries are kept, though symbols
    // earlier in the list have already been closed.
    for (int i = 0; i < nodes.count(); ++i)
        if (auto* symbol = componentCast<ClassSymbol>(nodes[i]))
            if (symbol->closeMatrix() != 0)
                return -1;
    DiagramCollection::clear();
    return FIGraph::save();
}

void CADCompCollection::propagateItemChanges(const Item& item, const String& newName,
                                             const ORB_Sequence<ItemChange>& itemChanges,
                                             const ORB_Sequence<FileChange>& fileChanges) {
    // The graph's own components take the change first, then each class symbol's matrix, which the
    // graph's call does not cover.
    FIGraph::propagateItemChanges(item, newName, itemChanges, fileChanges);
    for (int i = 0; i < nodes.count(); ++i) {
        auto* symbol = componentCast<ClassSymbol>(nodes[i]);
        if (!symbol || !symbol->hasMatrix() || symbol->matrix().matrix.isNil())
            continue;
        // Kept as a value before the loop, because the entry's matrix may be replaced inside it.
        const OBID held = symbol->matrix().matrix.proxy()->obid();
        for (int j = 0; j < fileChanges.count; ++j) {
            // Looks for the change that replaced the version this symbol holds. If 7 is held and
            // the list has 7 to 9, the entry is pointed at 9 and filed again under the name of
            // that version's file. The first match ends the search.
            if (fileChanges.at(j).oldVersion != held)
                continue;
            if (DiagramInfo* entry = symbol->openMatrix) {
                entry->matrix = Matrix(fileChanges.at(j).newVersion);
                // The entry moves wherever it stood, not only from the
                // renamed item's name: under two names it would be deleted
                // twice. A file whose name cannot be read leaves it put.
                const String fileName = fileNameOf(entry->matrix);
                if (fileName.length() != 0) {
                    forget(entry);
                    insert(fileName, entry);
                }
            }
            break;
        }
        // Runs whether or not a version matched, so a renamed item also reaches matrices whose own
        // file did not change.
        symbol->matrix().propagateItemChanges(item, newName, itemChanges, fileChanges);
    }
}

// The counterpart for the second diagram kind, with its own list of types. A class reference
// differs from a class only in its dashed outline.
GrNode* CCDCompCollection::nodeShape(NodeConoFact* fact, const FPoint& point) {
    const String& type = fact->type;
    const float w = defaultWidth(fact), h = defaultHeight(fact);
    if (isTypeName(type, "ccd_class"))
        return outlined(new GrRectangle(this, point, w, h), solidPen);
    if (isTypeName(type, "ccd_class_ref"))
        return outlined(new GrRectangle(this, point, w, h), dashedPen);
    if (isTypeName(type, "ccd_container"))
        return outlined(new GrOverlRectangle(this, point, w, h), solidPen);
    // The two rectangles are outlined one by one; the shape that combines them gets no pen.
    if (isTypeName(type, "subject"))
        return new GrRectCentered(this, outlined(new GrRectangle(this, point, w, h), solidPen),
                                  outlined(new GrRectangle(this, point, w, h), solidPen), 5);
    if (isTypeName(type, "ccd_actor"))
        return outlined(new Gr4Segment(this, point, w, h), solidPen);
    if (isTypeName(type, "note"))
        return outlined(new GrBentRectangle(this, point, w, h), solidPen);
    unknownType(251001, type, "CCD");
    return nullptr;
}

// Needs no start type, unlike the other collection's version, because neither of its lines looks
// different depending on where it begins.
GrLabeledLine* CCDCompCollection::connectorShape(CompFact* fact) {
    const String& type = fact->type;
    if (isTypeName(type, "com_message")) {
        GrLabeledLine* line = lineWith(new GrLabeledLine(this), solidPen);
        line->setEndSymbol(symbolOf(new GrTriangle(this, 10, 10), solidPen, fillBrush));
        return line;
    }
    if (isTypeName(type, "note_conn"))
        return lineWith(new GrLabeledLine(this), dashedPen);
    unknownType(251002, type, "CCD");
    return nullptr;
}

FINode* CCDCompCollection::nodeFromRecord(const Node& record, int copy) {
    const String type = recordType(record);
    NodeConoFact* fact = CompKnowledgeDB::findNodeFact(type);
    if (!fact) {
        unknownType(251001, type, "CCD");
        return nullptr;
    }
    Node_proxy* image = record.proxy();
    GrNode* shape = nodeShape(fact, FPoint(image->x, image->y));
    if (!shape)
        return nullptr;
    if (isTypeName(type, "note"))
        return new NoteSymbol(this, record, copy, fact, shape);
    // Notes are the only nodes here with a component class of their own; the other types differ in
    // shape and fact alone.
    return new EditorNode(this, record, copy, fact, shape);
}

FINode* CCDCompCollection::createNode(const String& type, const FPoint& point) {
    NodeConoFact* fact = CompKnowledgeDB::findNodeFact(type);
    if (!fact) {
        unknownType(251001, type, "CCD");
        return nullptr;
    }
    GrNode* shape = nodeShape(fact, point);
    if (!shape)
        return nullptr;
    if (isTypeName(type, "note")) {
        auto* note = new NoteSymbol(this, fact, shape);
        note->createMissingLabels();
        // Only a note is resized on creation, once its labels exist. The other nodes keep the
        // fact's default size.
        note->resize(1);
        return note;
    }
    auto* node = new EditorNode(this, fact, shape);
    node->createMissingLabels();
    return node;
}

FIConnector* CCDCompCollection::connectorFromRecord(const Connector& record, int copy) {
    const String type = recordType(record);
    CompFact* fact = CompKnowledgeDB::findFact(type);
    // Node types are refused as well as unknown ones, since findFact returns facts of either kind.
    if (!fact || isNodeKind(fact->kind)) {
        unknownType(251002, type, "CCD");
        return nullptr;
    }
    GrLabeledLine* line = connectorShape(fact);
    return line ? new EditorConnector(this, record, copy, fact, line) : nullptr;
}

FIConnector* CCDCompCollection::createConnector(const String& type, const FPoint& point, FIGraphComponent* from,
                                                FIGraphComponent* to) {
    CompFact* fact = CompKnowledgeDB::findFact(type);
    if (!fact || isNodeKind(fact->kind)) {
        unknownType(251002, type, "CCD");
        return nullptr;
    }
    GrLabeledLine* line = connectorShape(fact);
    if (!line)
        return nullptr;
    auto* connector = new EditorConnector(this, fact, line, point, from, to);
    // Done for new connectors only; a loaded one is returned without creating any labels.
    connector->createMissingLabels();
    return connector;
}

FILabel* CCDCompCollection::labelFromRecord(const CompLabel& record, int copy) {
    CompLabel_proxy* image = record.proxy();
    if (!image)
        return nullptr;
    image->guardAccess();
    // The label's own type is enough to choose its class, so the owner is not looked up and need
    // not be loaded yet.
    if (isTypeName(image->type, "note_text"))
        return new EditorLabel(this, record, copy, FPoint(0, 0), annotationFont, annotationFocusFont);
    return new SyntaxLabel(this, record, copy, FPoint(0, 0), normalFont, normalFocusFont);
}

FILabel* CCDCompCollection::createLabel(FIComponent* component, LabelFact* fact) {
    // Makes the same choice as labelFromRecord. The two must change together, or a label would
    // come back with another class or font after loading.
    if (isTypeName(fact->type, "note_text"))
        return new EditorLabel(component, fact, this, FPoint(0, 0), annotationFont, annotationFocusFont);
    return new SyntaxLabel(component, fact, this, FPoint(0, 0), normalFont, normalFocusFont);
}
