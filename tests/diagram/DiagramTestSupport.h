// The fixture of the diagram component tests: the test facts, a scripted
// repository server that answers each load with a builder's records, the
// drawing attributes, and finders of the drawable side of a record.
#pragma once

#include "content/FIConnectedNode.h"
#include "content/FIConnector.h"
#include "content/FINode.h"
#include "content/FISegment.h"
#include "diagram/EditorSegment.h"
#include "tests/content/TestGraph.h"
#include "tests/diagram/DiagramBuilder.h"
#include "tests/diagram/TestCollection.h"

class DiagramTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        diagramBuilder::registerTestFacts();
        serve(server);
    }
    // The content-model load of the records; 0 or -1.
    int load(CompCollection& collection, const diagramBuilder::Records& records) {
        server.then(answerOk(resultBytes(records.reply())));
        return collection.load(Graph(records.diagram));
    }
    // The load, and on success the layout.
    int loadAndLayOut(CompCollection& collection, const diagramBuilder::Records& records) {
        const int result = load(collection, records);
        if (result == 0)
            collection.layoutAll();
        return result;
    }
    template <class T, class List> static T* drawn(const List& list, const OBID& id) {
        return rttiCast<T>(findNamed(list, id));
    }
    static EditorNode* nodeOf(CompCollection& c, const OBID& id) { return drawn<EditorNode>(c.nodes, id); }
    static EditorConnector* connectorOf(CompCollection& c, const OBID& id) {
        return drawn<EditorConnector>(c.connectors, id);
    }
    static EditorSegment* segmentOf(CompCollection& c, const OBID& id) {
        return drawn<EditorSegment>(c.segments, id);
    }
    static EdSegmNode* connectedNodeOf(CompCollection& c, const OBID& id) {
        return drawn<EdSegmNode>(c.connectedNodes, id);
    }
    // The line's vertices as points.
    static std::vector<FPoint> vertices(const EditorConnector* connector) {
        std::vector<FPoint> points;
        for (int i = 0; i < connector->line->points.count(); ++i)
            points.push_back(*connector->line->points[i]);
        return points;
    }

    ScriptedServer server;
    DrawingAttributes attributes;
};
