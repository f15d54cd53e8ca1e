// Checks of a diagram content's links, shared by the graph tests: every
// pointer is held twice, as the pointer and as the linked object's
// identifier, and both sides of a link must agree.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "content/FIConnectedNode.h"
#include "content/FIConnector.h"
#include "content/FIGraph.h"
#include "content/FINode.h"
#include "content/FISegment.h"
#include "orb/ORB_admin.h"
#include "repository/Cell.h"
#include "repository/ConnectedNode.h"
#include "repository/Connector.h"
#include "repository/GraphComponent.h"
#include "repository/Row.h"
#include "repository/Segment.h"
#include "tests/repository/RepositoryTestSupport.h"

// The identifier a link field must hold for its pointer.
inline OBID idOf(const FIObject* linked) {
    return linked ? linked->id : OBID();
}

// Every identifier field names the object its pointer names, and every link
// is known at its other end.
inline void expectLinksAgree(const FIGraph& graph) {
    for (int i = 0; i < graph.connectors.count(); ++i) {
        const FIConnector* c = graph.connectors[i];
        SCOPED_TRACE(c->id.text().chars());
        EXPECT_EQ(c->fromId, idOf(c->from));
        EXPECT_EQ(c->toId, idOf(c->to));
        EXPECT_TRUE(!c->from || c->from->connectorsOut.contains(c));
        EXPECT_TRUE(!c->to || c->to->connectorsIn.contains(c));
        for (int s = 0; s < c->segments.count(); ++s)
            EXPECT_EQ(c->segments[s]->connector, c);
    }
    for (int i = 0; i < graph.connectedNodes.count(); ++i) {
        const FIConnectedNode* n = graph.connectedNodes[i];
        SCOPED_TRACE(n->id.text().chars());
        EXPECT_EQ(n->fromId, idOf(n->from));
        EXPECT_TRUE(!n->from || n->from->connectedNodes.contains(n));
    }
    for (int i = 0; i < graph.segments.count(); ++i) {
        const FISegment* s = graph.segments[i];
        SCOPED_TRACE(s->id.text().chars());
        EXPECT_EQ(s->connectorId, idOf(s->connector));
        EXPECT_EQ(s->previousId, idOf(s->previous));
        EXPECT_EQ(s->nextId, idOf(s->next));
        if (s->previous) {
            EXPECT_EQ(s->previous->next, s);
            EXPECT_EQ(s->previous->connector, s->connector);
        }
        EXPECT_TRUE(!s->next || s->next->previous == s);
    }
}

// The drawing order of a connector's segments, from its first one.
inline std::vector<const FISegment*> chainOf(const FIConnector* connector) {
    std::vector<const FISegment*> chain;
    for (const FISegment* s = connector->firstSegment(); s && chain.size() <= 64; s = s->next)
        chain.push_back(s);
    return chain;
}

// The images of a connector's segments name each other, and a connector may
// end on a segment, so their proxies hold each other and would outlive the
// cache; so do the neighbouring rows and cells of a matrix. The tests of
// loads clear those links before the cache goes.
inline void clearGraphLinks() {
    ObjectCache& cache = ORB_admin::instance().objectCache();
    CVList<ORB_proxy> proxies(static_cast<int>(cache.count()));
    HashTableIter it(cache);
    for (void* entry = it.first(); entry != nullptr; entry = it.next()) {
        auto* proxy = static_cast<ORB_proxy*>(entry);
        proxy->reference();
        proxies.append(proxy);
    }
    for (int i = 0; i < proxies.count(); ++i) {
        if (auto* segment = rttiCast<Segment_proxy>(proxies[i])) {
            segment->previous = Segment();
            segment->next = Segment();
            segment->connector = Connector();
        } else if (auto* connector = rttiCast<Connector_proxy>(proxies[i])) {
            connector->from = GraphComponent();
            connector->to = GraphComponent();
        } else if (auto* connected = rttiCast<ConnectedNode_proxy>(proxies[i])) {
            connected->from = GraphComponent();
        } else if (auto* row = rttiCast<Row_proxy>(proxies[i])) {
            row->previous = Row();
            row->next = Row();
        } else if (auto* cell = rttiCast<Cell_proxy>(proxies[i])) {
            cell->previous = Cell();
            cell->next = Cell();
            cell->row = Row();
        }
    }
    for (int i = 0; i < proxies.count(); ++i)
        proxies[i]->release();
}

// How many proxies of the class P the object cache holds.
template <class P> int cachedProxies() {
    int count = 0;
    HashTableIter it(ORB_admin::instance().objectCache());
    for (void* entry = it.first(); entry != nullptr; entry = it.next())
        count += rttiCast<P>(static_cast<ORB_proxy*>(entry)) != nullptr;
    return count;
}

class GraphTest : public RepositoryTest {
protected:
    void TearDown() override {
        clearGraphLinks();
        RepositoryTest::TearDown();
    }
};
