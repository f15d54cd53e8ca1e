// Helpers of the repository tests: the broker fixture of the broker tests,
// with every repository interface kept in the executable.
#pragma once

#include "repository/RepositoryInterfaces.h"
#include "tests/orb/BrokerTestSupport.h"

class RepositoryTest : public BrokerTest {
protected:
    void SetUp() override {
        // The reference keeps every generated interface linked in, so that
        // its registration has run before the bindings are made.
        ASSERT_GT(RepositoryInterfaces(), 0);
        BrokerTest::SetUp();
    }
};

// Whether a D* can be had from a B* by static_cast: false exactly when B is a
// virtual base of D.
template <class B, class D>
concept downcastable = requires(B* b) { static_cast<D*>(b); };
