/*
 * Checks the static size settings, whose setters keep the screen at least as large as the tree and
 * the tree at least as large as a class. A setter pulls its neighbours along only where the order
 * would break. Widths and heights are separate, and the cases count on starting from the initial
 * values.
 */
#include "tests/reveng/ReFixture.h"

namespace {

struct SizeCase {
    const char* what;
    void (*set)(double);
    double value;
    double screen, tree, cls;
    bool heights;
};

class SettingsTest : public ReFixture, public ::testing::WithParamInterface<SizeCase> {};

TEST_F(ReFixture, SettingsStartAtTheirInitialValues) {
    EXPECT_EQ(REDefaults::ScreenWidth, 2048);
    EXPECT_EQ(REDefaults::MaxTreeWidth, 2048);
    EXPECT_EQ(REDefaults::MaxClassWidth, 512);
    EXPECT_EQ(REDefaults::ScreenHeight, 2048);
    EXPECT_EQ(REDefaults::MaxClassHeight, 512);
    EXPECT_EQ(REDefaults::ClassesPerCAD, 7);
    EXPECT_TRUE(REDefaults::Algo == "Simple");
}

TEST_P(SettingsTest, SizeSettersKeepTheirOrder) {
    const SizeCase& c = GetParam();
    c.set(c.value);
    if (c.heights) {
        EXPECT_EQ(REDefaults::ScreenHeight, c.screen);
        EXPECT_EQ(REDefaults::MaxTreeHeight, c.tree);
        EXPECT_EQ(REDefaults::MaxClassHeight, c.cls);
        EXPECT_EQ(REDefaults::ScreenWidth, 2048);
    } else {
        EXPECT_EQ(REDefaults::ScreenWidth, c.screen);
        EXPECT_EQ(REDefaults::MaxTreeWidth, c.tree);
        EXPECT_EQ(REDefaults::MaxClassWidth, c.cls);
        EXPECT_EQ(REDefaults::ScreenHeight, 2048);
    }
}

// A larger value pushes upwards: class width 3000 lifts tree and screen to 3000. A smaller one
// pushes downwards: tree width 256 lowers the class from 512 to 256 and leaves the screen at 2048.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsTest,
    ::testing::Values(
        SizeCase{"screen1000", REDefaults::setScreenWidth, 1000, 1000, 1000, 512, false},
        SizeCase{"screen300", REDefaults::setScreenWidth, 300, 300, 300, 300, false},
        SizeCase{"class3000", REDefaults::setMaxClassWidth, 3000, 3000, 3000, 3000, false},
        SizeCase{"tree4096", REDefaults::setMaxTreeWidth, 4096, 4096, 4096, 512, false},
        SizeCase{"tree256", REDefaults::setMaxTreeWidth, 256, 2048, 256, 256, false},
        SizeCase{"treeEqual", REDefaults::setMaxTreeWidth, 2048, 2048, 2048, 512, false},
        SizeCase{"classEqual", REDefaults::setMaxClassWidth, 2048, 2048, 2048, 2048, false},
        SizeCase{"treeHeight4096", REDefaults::setMaxTreeHeight, 4096, 4096, 4096, 512, true},
        SizeCase{"screenHeight100", REDefaults::setScreenHeight, 100, 100, 100, 100, true}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.what); });

// These setters check no range and adjust nothing else: a negative space, a count of 0 and
// "simple" in lower case are kept as given.
TEST_F(ReFixture, OtherSettingsOnlyStore) {
    REDefaults::setXSpace(-5);
    REDefaults::setClassesPerCAD(0);
    REDefaults::setAlgo("simple");
    EXPECT_EQ(REDefaults::XSpace, -5);
    EXPECT_EQ(REDefaults::ClassesPerCAD, 0);
    EXPECT_TRUE(REDefaults::Algo == "simple");
    EXPECT_EQ(REDefaults::MaxTreeWidth, 2048);
}

} // namespace
