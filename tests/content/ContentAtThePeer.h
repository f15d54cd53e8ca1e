// The fixture of the content tests at the peer: the content objects of
// fixture objects, the calls of one interface and operation from the request
// log, and the links of the loaded images cleared before the cache goes.
#pragma once

#include <string>
#include <vector>

#include "tests/content/TestGraph.h"
#include "tests/repository/FixtureRepositoryPeer.h"

// The object of the content whose identifier is the fixture object's at
// `path`.
template <class T> T* fixtureObject(const CVList<T>& list, const std::string& path) {
    const OBID id = fixtureRepository::id(path);
    for (int i = 0; i < list.count(); ++i)
        if (list[i]->id == id)
            return list[i];
    ADD_FAILURE() << path << " is not in the content";
    return nullptr;
}

class ContentAtThePeer : public FixtureRepositoryPeer {
protected:
    void TearDown() override {
        clearGraphLinks();
        FixtureRepositoryPeer::TearDown();
    }

    std::vector<OrbPeer::Entry> callsOf(const std::string& interface, long op) const {
        std::vector<OrbPeer::Entry> found;
        for (auto& call : repositoryCalls())
            if (call.text("interface") == interface && call.number("op") == op)
                found.push_back(call);
        return found;
    }
};
