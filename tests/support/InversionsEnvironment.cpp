// The tests' programs install, before any test, the inversions of the
// layers they link, from the same list and in the same order as the
// program's start-up (ZIDIRID_INVERSIONS_UP_TO names the highest layer).
#include <gtest/gtest.h>

#include "program/Inversions.h"

namespace {
class InversionsEnvironment : public testing::Environment {
public:
    void SetUp() override { installInversionsUpTo<InversionLayer::ZIDIRID_INVERSIONS_UP_TO>(); }
};

testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new InversionsEnvironment);
} // namespace
