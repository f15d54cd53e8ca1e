// What the collections of the diagram types share when they choose and make
// components and labels: the type of a loaded record, a label made from a
// record or from a fact in one call, and the second announcement of a new
// label to its component.
#pragma once

#include <initializer_list>

#include "content/FIComponent.h"
#include "content/FILabel.h"
#include "diagram/CompCollection.h"
#include "diagram/EditorComponent.h"
#include "diagram/EditorConnector.h"
#include "graphics/FPoint.h"
#include "repository/CompLabel.h"
#include "repository/Component.h"

class GrLineSymbol;
class GrPicture;

namespace collectionFactories {

// The component type of a record, its image loaded only when the load of
// the diagram did not bring it; empty without one.
inline String typeOf(Component_proxy* image) {
    if (!image)
        return String();
    image->guardAccess();
    return image->type;
}

inline bool oneOf(const String& type, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (type == name)
            return true;
    return false;
}

// A label announces itself while its most derived part is not made yet;
// announced again, its owner sees the whole label.
inline void announce(FILabel* label) {
    if (EditorComponent* owner = label ? EditorComponent::of(label->component) : nullptr)
        owner->labelAdded(label);
}

// Where a label comes from: a loaded record, or a fact on a component.
struct LabelSource {
    CompCollection* collection;
    FIComponent* owner;
    LabelFact* fact;
    const CompLabel* record;
    int copy;
};

// The owner and type of a loaded label, found in the content.
inline LabelSource sourceOf(CompCollection* collection, const CompLabel& record, int copy, String& labelType) {
    FIComponent* owner = nullptr;
    if (CompLabel_proxy* image = record.proxy()) {
        image->guardAccess();
        owner = collection->findComponent(image->component);
        labelType = image->type;
    }
    return LabelSource{collection, owner, nullptr, &record, copy};
}

template <class L, class... Extra>
L* drawnLabel(const LabelSource& s, FontColor* font, FontColor* focusFont, Extra... extra) {
    const FPoint at(0, 0);
    if (s.record)
        return new L(s.collection, *s.record, s.copy, at, font, focusFont, extra...);
    return new L(s.owner, s.fact, s.collection, at, font, focusFont, extra...);
}

template <class L, class... Extra> L* hiddenLabel(const LabelSource& s, Extra... extra) {
    if (s.record)
        return new L(s.collection, *s.record, s.copy, extra...);
    return new L(s.owner, s.fact, extra...);
}

} // namespace collectionFactories

class Brush;
class GrLabeledLine;
class Pen;

namespace collectionFactories {

// A triangle arrowhead of equal size parameters with the pen and brush.
GrLineSymbol* triangle(GrPicture* picture, float size, Pen* pen, Brush* brush);
// A line with the pen and the end symbols (either may be null).
GrLabeledLine* lineWith(GrPicture* picture, Pen* pen, GrLineSymbol* start, GrLineSymbol* end);
// The same on a line of a kind of its own.
GrLabeledLine* lineWith(GrLabeledLine* line, Pen* pen, GrLineSymbol* start, GrLineSymbol* end);
// 251001 or 251002 with the type and the diagram code; null.
template <class T> T* notOfDiagram(int number, const String& type, const char* code);

} // namespace collectionFactories

#include "context/CompKnowledgeDB.h"
#include "context/NodeConoFact.h"
#include "diagram/AutoResizeNode.h"
#include "repository/ConnectedNode.h"
#include "repository/Connector.h"
#include "repository/Node.h"

namespace collectionFactories {

// A node made interactively: the shape from the chooser, the class from
// `make` (fact, shape), its labels, and the fit of a self-sizing node when
// `fits` says so.
template <class Shape, class Make>
EditorNode* newNode(const String& type, const FPoint& point, Shape shape, Make make, bool fits) {
    NodeConoFact* fact = CompKnowledgeDB::findNodeFact(type);
    GrNode* drawn = shape(fact, type, point);
    if (!drawn)
        return nullptr;
    EditorNode* node = make(fact, drawn);
    node->createMissingLabels();
    if (fits)
        if (auto* sizing = rttiCast<AutoResizeNode>(node))
            sizing->resize(1);
    return node;
}

// The node of a loaded record, its shape at the record's position; no
// labels, no fit.
template <class Shape, class Make> EditorNode* loadedNode(const Node& record, Shape shape, Make make) {
    Node_proxy* image = record.proxy();
    const String type = typeOf(image);
    NodeConoFact* fact = CompKnowledgeDB::findNodeFact(type);
    GrNode* drawn = shape(fact, type, image ? FPoint(image->x, image->y) : FPoint(0, 0));
    return drawn ? make(type, fact, drawn) : nullptr;
}

// A connector made interactively, with its labels.
template <class Shape, class Make> EditorConnector* newConnector(const String& type, Shape shape, Make make) {
    CompFact* fact = CompKnowledgeDB::findFact(type);
    GrLabeledLine* line = shape(fact, type);
    if (!line)
        return nullptr;
    EditorConnector* connector = make(fact, line);
    connector->createMissingLabels();
    return connector;
}

template <class Shape, class Make> EditorConnector* loadedConnector(const Connector& record, Shape shape, Make make) {
    const String type = typeOf(record.proxy());
    CompFact* fact = CompKnowledgeDB::findFact(type);
    GrLabeledLine* line = shape(fact, type);
    return line ? make(type, fact, line) : nullptr;
}

// The connected node of a loaded record, its shape at the record's
// position.
template <class Shape, class Make>
FIConnectedNode* loadedConnectedNode(const ConnectedNode& record, Shape shape, Make make) {
    ConnectedNode_proxy* image = record.proxy();
    const String type = typeOf(image);
    NodeConoFact* fact = CompKnowledgeDB::findNodeFact(type);
    GrNode* drawn = shape(fact, type, image ? FPoint(image->x, image->y) : FPoint(0, 0));
    return drawn ? make(type, fact, drawn) : nullptr;
}

} // namespace collectionFactories

namespace collectionFactories {

// The label table of the data flow, message generalization and use case
// diagrams: notes in the annotation pair, the names of the owner types
// given in the bold pair, every other label in the normal pair.
FILabel* syntaxLabel(CompCollection* collection, const LabelSource& from, const String& labelType,
                     std::initializer_list<const char*> boldOwners);

} // namespace collectionFactories
