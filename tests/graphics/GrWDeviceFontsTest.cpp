// A measuring device on the system's fonts: the height and width of text in
// the faces "K5_font" and its kin name, as the PostScript font mapping
// scales its fonts to them, and the ascent, descent and widest character
// the font files' own tables give.
#include "graphics/GrWDevice.h"

#include "foundation/SubString.h"
#include "graphics/FontSpec.h"
#include "platform/Fonts.h"
#include "tests/platform/FontFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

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

TEST_F(GrWDeviceFontsTest, AscentDescentAndTheWidestCharacterAreTheFilesOwn) {
    // The Windows ascent and descent of the OS/2 table and the widest
    // advance of the horizontal header, scaled to the character height. The
    // Nimbus faces' horizontal header has another ascent and descent.
    const struct {
        const char* name;
        int style;
        int weight;
        bool italic;
    } faces[] = {
        {"Arial", 0, 400, false},
        {"Arial", 1, 700, false},
        {"Times New Roman", 2, 400, true},
        {"Courier New", 3, 700, true},
        {"Nimbus Sans", 0, 400, false},
        {"Nimbus Roman", 3, 700, true},
    };
    for (const auto& f : faces) {
        const FontFile file(platform::fontEngine().resolve(f.name, f.weight, f.italic)->filePath());
        ASSERT_TRUE(file.isOpen()) << f.name;
        ASSERT_NE(file.os2(), nullptr) << f.name;
        ASSERT_NE(file.horizontalHeader(), nullptr) << f.name;
        for (const auto& sizeAndZoom : {std::pair{15, 1.0f}, {15, 2.0f}, {72, 1.0f}}) {
            // Named, not bound: a lambda below uses the zoom.
            const int size = sizeAndZoom.first;
            const float zoom = sizeAndZoom.second;
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(f.style) + " " + std::to_string(size) + " at " +
                         std::to_string(zoom));
            device.setZoom(zoom);
            const FontSpec font(f.name, f.style, static_cast<float>(size), 0);
            const int h = static_cast<int>(size * zoom);
            const auto pixels = [&](long units) {
                return static_cast<float>(std::lround(static_cast<double>(units) * h / file.unitsPerEm())) / zoom;
            };
            EXPECT_EQ(device.fontAscent(font), pixels(file.os2()->usWinAscent));
            EXPECT_EQ(device.fontDescent(font), pixels(file.os2()->usWinDescent));
            EXPECT_EQ(device.maxCharWidth(font), pixels(file.horizontalHeader()->advance_Width_Max));
        }
    }
}

} // namespace
