// A measuring device on the system's fonts: the height and width of text in
// the faces "K5_font" and its kin name, as the PostScript font mapping
// scales its fonts to them.
#include "graphics/GrWDevice.h"

#include "foundation/SubString.h"
#include "graphics/FontSpec.h"
#include "platform/Fonts.h"
#include "tests/platform/FontFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class GrWDeviceFontsTest : public ::testing::Test {
protected:
    // Whatever engine another test left chosen, these measure real files.
    GrWDeviceFontsTest() : previous(platform::setFontEngine(nullptr)) {}
    ~GrWDeviceFontsTest() override { platform::setFontEngine(previous); }

    platform::FontEngine* previous;
    GrWDevice device;
    const FontSpec arial{String("Arial-normal-15-0")};
};

TEST_F(GrWDeviceFontsTest, TheLineHeightIsTheEm) {
    // Ascent and descent together exceed the em in these faces, so the
    // internal leading takes the rest.
    for (float zoom : {1.0f, 2.0f}) {
        device.setZoom(zoom);
        EXPECT_EQ(device.fontHeight(arial), 15.0f) << zoom;
        EXPECT_EQ(device.fontHeight(FontSpec("Times New Roman", 1, 15, 0)), 15.0f) << zoom;
    }
}

TEST_F(GrWDeviceFontsTest, TextWidthIsTheSumOfTheRoundedAdvances) {
    const FontFile file(platform::fontEngine().resolve("Arial", 400, false)->filePath());
    ASSERT_TRUE(file.isOpen());
    String ab = "ab";
    for (float zoom : {1.0f, 2.0f}) {
        device.setZoom(zoom);
        const int h = static_cast<int>(15 * zoom);
        const auto pixels = [&](char32_t c) {
            return std::lround(static_cast<double>(file.advanceOf(c)) * h / file.unitsPerEm());
        };
        EXPECT_EQ(device.textWidth(SubString(ab, Range(0, 2)), arial), (pixels(U'a') + pixels(U'b')) / zoom)
            << zoom;
    }
}

} // namespace
