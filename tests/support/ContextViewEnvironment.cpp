// The tests' programs that have the client context install its view for
// the repository, as the program's start-up does.
#include <gtest/gtest.h>

#include "context/ClientContext.h"

namespace {
class ContextViewEnvironment : public testing::Environment {
public:
    void SetUp() override { installContextView(); }
};

testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new ContextViewEnvironment);
} // namespace
