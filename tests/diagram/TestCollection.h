// A collection of no diagram type, test equipment only: every node type is
// an `EditorNode` drawn as a rectangle of its fact's size, every connector an
// `EditorConnector` with a labelled line, every connected node an
// `EdSegmNode` drawn as a rectangle, every label an `EditorLabel` in the
// normal fonts. Types without a fact make no component.
#pragma once

#include "content/FIConnectedNode.h"
#include "context/CompFact.h"
#include "context/CompKnowledgeDB.h"
#include "context/NodeConoFact.h"
#include "diagram/CompCollection.h"
#include "diagram/EdSegmNode.h"
#include "diagram/EditorConnector.h"
#include "diagram/EditorLabel.h"
#include "diagram/EditorNode.h"
#include "graphics/Brush.h"
#include "graphics/FontColor.h"
#include "graphics/GrRectangle.h"
#include "graphics/GrZigZagLine.h"
#include "graphics/Pen.h"
#include "repository/Component.h"

// The eleven drawing attributes, kept by the test as a print-out keeps them.
struct DrawingAttributes {
    FontColor font{FontSpec(), Color(0, 0, 0), Color(255, 255, 255)};
    Brush fill{0, Color(0, 0, 0)};
    Brush hollow{0, Color(255, 255, 255)};
    Brush handle{0, Color(0, 0, 0)};
    Pen solid{0, 0, Color(0, 0, 0)};
    Pen dashed{1, 0, Color(0, 0, 0)};
};

class TestCollection : public CompCollection {
public:
    // Without `connectedNodes` the connected-node records stay plain
    // content-model objects.
    explicit TestCollection(DrawingAttributes& a, bool connectedNodes = true)
        : CompCollection(&a.font, &a.font, &a.font, &a.font, &a.font, &a.font, &a.fill, &a.hollow, &a.handle,
                         &a.solid, &a.dashed),
          withConnectedNodes(connectedNodes) {}

    FINode* nodeFromRecord(const Node& record, int copy) override {
        NodeConoFact* fact = CompKnowledgeDB::findNodeFact(typeOf(record.proxy()));
        return fact ? new EditorNode(this, record, copy, fact, rectangleOf(fact)) : nullptr;
    }
    FIConnector* connectorFromRecord(const Connector& record, int copy) override {
        CompFact* fact = CompKnowledgeDB::findFact(typeOf(record.proxy()));
        if (!fact || isNodeKind(fact->kind))
            return nullptr;
        auto* line = new GrLabeledLine(this);
        line->setPen(solidPen);
        return new EditorConnector(this, record, copy, fact, line);
    }
    FIConnectedNode* connectedNodeFromRecord(const ConnectedNode& record, int copy) override {
        if (!withConnectedNodes)
            return CompCollection::connectedNodeFromRecord(record, copy);
        NodeConoFact* fact = CompKnowledgeDB::findNodeFact(typeOf(record.proxy()));
        return fact ? new EdSegmNode(this, record, copy, fact, rectangleOf(fact)) : nullptr;
    }
    FILabel* labelFromRecord(const CompLabel& record, int copy) override {
        return new EditorLabel(this, record, copy, FPoint(0, 0), normalFont, normalFocusFont);
    }
    FILabel* createLabel(FIComponent* component, LabelFact* fact) override {
        return new EditorLabel(component, fact, this, FPoint(0, 0), normalFont, normalFocusFont);
    }

private:
    static String typeOf(Component_proxy* image) {
        if (!image)
            return String();
        image->guardAccess();
        return image->type;
    }
    GrRectangle* rectangleOf(NodeConoFact* fact) {
        auto* shape = new GrRectangle(this, FPoint(0, 0), static_cast<float>(fact->width),
                                      static_cast<float>(fact->height));
        shape->setPen(solidPen);
        return shape;
    }
    bool withConnectedNodes;
};
