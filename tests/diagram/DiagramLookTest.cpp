// The notation look is read from the configuration at every call: a change
// shows at once, and a missing variable reads as neither notation.
#include <gtest/gtest.h>

#include "diagram/DiagramLook.h"
#include "foundation/K5UBEnvironment.h"

namespace {

class LookConfiguration : public K5Environment {
public:
    int load() override { return 0; }
};

class DiagramLook : public testing::Test {
protected:
    void SetUp() override { previous = setGlobalEnvironment(&configuration); }
    void TearDown() override { setGlobalEnvironment(previous); }

    LookConfiguration configuration;
    K5Environment* previous = nullptr;
};

TEST_F(DiagramLook, FollowsEveryChangeAndIsEmptyWhenMissing) {
    EXPECT_EQ(diagramLook(), String());
    configuration.set("K5_diagram_look", "OMT", K5_RW);
    EXPECT_EQ(diagramLook(), String("OMT"));
    configuration.set("K5_diagram_look", "UML", K5_RW);
    EXPECT_EQ(diagramLook(), String("UML"));
    configuration.set("K5_diagram_look", "", K5_RW);
    EXPECT_EQ(diagramLook(), String());
}

}  // namespace
