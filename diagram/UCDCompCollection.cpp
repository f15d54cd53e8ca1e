/*
 * Makes the nodes, connectors and labels of a use case diagram, either new or from a stored
 * record. For nodes and connectors, a shape function first picks the drawing by type name, and a
 * second callback wraps that drawing in its component; the shared factory helpers receive both
 * callbacks. Creating and loading use the same shape functions, so a type looks the same either
 * way. Labels of both origins meet in makeTypedLabel.
 */
#include "diagram/UCDCompCollection.h"

#include "context/CompFact.h"
#include "context/CompKnowledgeDB.h"
#include "context/LabelFact.h"
#include "context/NodeConoFact.h"
#include "diagram/CollectionFactories.h"
#include "diagram/EditorConnector.h"
#include "diagram/NoteSymbol.h"
#include "diagram/RakeNode.h"
#include "diagram/SyntaxLabels.h"
#include "graphics/GrArc.h"
#include "graphics/GrBentRectangle.h"
#include "graphics/GrStickFigure.h"
#include "graphics/GrText.h"
#include "graphics/GrZigZagLine.h"
#include "repository/Connector.h"
#include "repository/Node.h"

using namespace collectionFactories;

namespace {

// Serves both constructor forms, the new node's and the record's, by passing the arguments on
// unchanged. An actor therefore gets its label placement on loading as well as on creation.
template <class... Args> EditorNode* useCaseNode(const String& type, Args&&... args) {
    EditorNode* node = type == "note" ? new NoteSymbol(args...) : new EditorNode(args...);
    if (type == "ucd_actor")
        node->vLabelPlacement = 4;
    return node;
}

} // namespace

GrNode* UCDCompCollection::nodeShape(NodeConoFact* fact, const String& type, const FPoint& point) {
    // The fact supplies the width and height, so no shape can be made without it.
    if (!fact)
        return notOfDiagram<GrNode>(251001, type, "UCD");
    const float w = static_cast<float>(fact->width), h = static_cast<float>(fact->height);
    GrNode* shape;
    if (type == "use_case")
        shape = new GrArc(this, point, w, h);
    else if (type == "ucd_actor")
        shape = new GrStickFigure(this, point, w, h);
    else if (type == "note")
        shape = new GrBentRectangle(this, point, w, h);
    else
        return notOfDiagram<GrNode>(251001, type, "UCD");
    // Reached only with one of the three known shapes, since an unknown type has already returned.
    shape->setPen(solidPen);
    return shape;
}

GrLabeledLine* UCDCompCollection::connectorShape(CompFact* fact, const String& type) {
    // A fact can exist and still describe a node, so its kind is tested too before a line is made
    // for it.
    if (!fact || isNodeKind(fact->kind))
        return notOfDiagram<GrLabeledLine>(251002, type, "UCD");
    if (type == "und_com_assoc")
        return lineWith(this, solidPen, nullptr, nullptr);
    // Differs from the undirected association only by the filled triangle of size 10 as last
    // argument.
    if (type == "dir_com_assoc")
        return lineWith(this, solidPen, nullptr, triangle(this, 10, solidPen, fillBrush));
    // The triangle is hollow and twice the size of the association's, 20 against 10, and this is
    // the one line given a text of its own here.
    if (type == "use_case_gen") {
        GrLabeledLine* line = lineWith(this, solidPen, nullptr, triangle(this, 20, solidPen, hollowBrush));
        line->setLabel(new GrText(this, FPoint(0, 0), normalFont, normalFont));
        return line;
    }
    if (type == "note_conn")
        return lineWith(this, dashedPen, nullptr, nullptr);
    return notOfDiagram<GrLabeledLine>(251002, type, "UCD");
}

FINode* UCDCompCollection::createNode(const String& type, const FPoint& point) {
    // The drawing callback takes the type as a parameter, while the node callback uses the
    // caller's type by reference.
    return newNode(
        type, point, [this](NodeConoFact* f, const String& t, const FPoint& p) { return nodeShape(f, t, p); },
        [&](NodeConoFact* f, GrNode* drawn) { return useCaseNode(type, this, f, drawn); }, type == "note");
}

FINode* UCDCompCollection::nodeFromRecord(const Node& record, int copy) {
    // Here the type reaches the node callback as a parameter from loadedNode, because the caller
    // has only the record.
    return loadedNode(
        record, [this](NodeConoFact* f, const String& t, const FPoint& p) { return nodeShape(f, t, p); },
        [&](const String& t, NodeConoFact* f, GrNode* drawn) { return useCaseNode(t, this, record, copy, f, drawn); });
}

FIConnector* UCDCompCollection::createConnector(const String& type, const FPoint& point, FIGraphComponent* from,
                                                FIGraphComponent* to) {
    // The lambda states its return type because its two branches return pointers to different
    // classes, which could not be deduced as one.
    return newConnector(type, [this](CompFact* f, const String& t) { return connectorShape(f, t); },
                        [&](CompFact* f, GrLabeledLine* line) -> EditorConnector* {
                            if (!(type == "use_case_gen"))
                                return new EditorConnector(this, f, line, point, from, to);
                            auto* generalization = new GeneralizationConnector(this, f, line, point, from, to);
                            // The property is made before updateStereotype is called, so it exists
                            // by then. Only a new generalization gets the default here; the
                            // loading path below leaves the stereotype to the record's
                            // constructor.
                            generalization->newProperty("gen_stereotype", defaultStereotype);
                            generalization->updateStereotype();
                            return generalization;
                        });
}

FIConnector* UCDCompCollection::connectorFromRecord(const Connector& record, int copy) {
    return loadedConnector(record, [this](CompFact* f, const String& t) { return connectorShape(f, t); },
                           [&](const String& t, CompFact* f, GrLabeledLine* line) -> EditorConnector* {
                               if (t == "use_case_gen")
                                   return new GeneralizationConnector(this, record, copy, f, line);
                               return new EditorConnector(this, record, copy, f, line);
                           });
}

// A new label comes with a fact and a null record, a loaded one with a record and a null fact;
// LabelSource carries both to the shared factory.
FILabel* UCDCompCollection::makeTypedLabel(FIComponent* owner, const String& labelType, LabelFact* fact,
                                           const CompLabel* record, int copy) {
    return syntaxLabel(this, LabelSource{this, owner, fact, record, copy}, labelType, {"use_case", "ucd_actor"});
}

FILabel* UCDCompCollection::labelFromRecord(const CompLabel& record, int copy) {
    String labelType;
    // sourceOf also fills labelType, so it must run before the type is passed on.
    const LabelSource from = sourceOf(this, record, copy, labelType);
    return makeTypedLabel(from.owner, labelType, nullptr, &record, copy);
}

// The fact must not be null, as the label's type is read from it.
FILabel* UCDCompCollection::createLabel(FIComponent* component, LabelFact* fact) {
    return makeTypedLabel(component, fact->type, fact, nullptr, 0);
}
