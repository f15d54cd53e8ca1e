// The fixture of the tests that reach the peer's fixture repository: the
// peer serves it and is the broker.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "orb/CommunicationStartup.h"
#include "orb/ORB_admin.h"
#include "tests/repository/RepositoryTestSupport.h"
#include "tests/support/FixtureRepository.h"
#include "tests/support/OrbPeer.h"

class FixtureConfiguration : public K5Environment {
public:
    int load() override { return 0; }
};

class FixtureRepositoryPeer : public RepositoryTest {
protected:
    void SetUp() override {
        previousConfiguration = setGlobalEnvironment(&configuration);
        RepositoryTest::SetUp();
    }
    void TearDown() override {
        orbClose();
        RepositoryTest::TearDown();
        peer.reset();
        setGlobalEnvironment(previousConfiguration);
    }

    void start(const std::string& more = "") {
        peer = std::make_unique<OrbPeer>(fixtureRepository::scenario(more));
        configuration.set("K5_brokerport", std::to_string(peer->udpPort()).c_str(), K5_RW);
        ASSERT_EQ(ORB_admin::instance().bindBroker(), 0);
    }

    // No peer, a new broker administration and no messages, for the next
    // case of a table; start follows.
    void stopPeer() {
        if (peer) {
            orbClose();
            peer.reset();
            ORB_admin::destroyInstance();
            ORB_admin::instance().bindFactories();
        }
        handler.clear();
    }

    // The calls on fixture objects, without the broker's.
    std::vector<OrbPeer::Entry> repositoryCalls() const {
        std::vector<OrbPeer::Entry> out;
        for (auto& call : peer->calls())
            if (!call.text("target_path").empty())
                out.push_back(call);
        return out;
    }

    FixtureConfiguration configuration;
    K5Environment* previousConfiguration = nullptr;
    std::unique_ptr<OrbPeer> peer;
};
