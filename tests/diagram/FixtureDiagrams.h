// The fixture of the tests that load one of the peer's typed diagrams
// (below Billing's "states" folder) into a collection on the recording
// device and find its components by path.
#pragma once

#include <memory>
#include <string>

#include "repository/Graph.h"
#include "tests/content/TestGraph.h"
#include "tests/diagram/DiagramTestSupport.h"
#include "tests/repository/FixtureRepositoryPeer.h"
#include "tests/support/RecordingDevice.h"

class FixtureDiagramTest : public FixtureRepositoryPeer {
protected:
    void TearDown() override {
        collection.reset();
        clearGraphLinks();
        FixtureRepositoryPeer::TearDown();
    }
    // Loaded and laid out, as a print-out does; nothing posted.
    void loadInto(CompCollection* made, const std::string& name) {
        diagram = "Corp/Proj/Main/1/Analysis/Billing/states/" + name;
        collection.reset(made);
        collection->setDevice(&device);
        ASSERT_EQ(collection->load(Graph(fixtureRepository::id(diagram))), 0);
        collection->layoutAll();
        EXPECT_TRUE(posted().empty());
    }
    template <class T, class List> T* at(const List& list, const std::string& path) {
        const OBID id = fixtureRepository::id(diagram + "/" + path);
        for (int i = 0; i < list.count(); ++i)
            if (list[i]->id == id)
                return dynamic_cast<T*>(list[i]);
        ADD_FAILURE() << path << " is not in the content";
        return nullptr;
    }

    DrawingAttributes attributes;
    FontColor bold{FontSpec(), Color(0, 0, 0), Color(255, 255, 255)};
    FontColor annotation{FontSpec(), Color(0, 0, 0), Color(255, 255, 255)};
    FontColor underlined{FontSpec(), Color(0, 0, 0), Color(255, 255, 255)};
    RecordingDevice device;
    std::string diagram;
    std::unique_ptr<CompCollection> collection;
};
