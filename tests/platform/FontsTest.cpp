// The FreeType engine on the fonts scripts/setup installs: which file a
// face name resolves to, face names that look like fontconfig patterns,
// Windows-1252 bytes, character widths and outlines, and the fixed metrics.
#include "platform/Fonts.h"

#include "tests/platform/FontFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

using namespace platform;

namespace {

// Checks the FreeType engine against the fonts installed on the system and against design units
// read from the very files it chose. Faces come from resolve by family, weight and slant, and the
// expected advances come from FontFile by way of scaled. The later tests use FixedFontEngine,
// whose numbers are known beforehand, so exact values can be written down. There a Font is
// constructed between two calls of setFontEngine, the second of which puts the previous engine
// back before anything is measured.
std::shared_ptr<const FontFace> resolve(const char* name, int weight = 400, bool italic = false) {
    return freeTypeFontEngine().resolve(name, weight, italic);
}

// round(units * h / em), as a file's design units scale to pixels.
int scaled(long units, int h, long em) {
    // The product is formed in double and lround takes halves away from zero: 1139 units at height
    // 40 and an em of 2048 give 22.25, so 22.
    return static_cast<int>(std::lround(static_cast<double>(units) * h / em));
}

TEST(FreeTypeFonts, ResolveThroughTheSystemsMetricAliases) {
    const struct {
        const char* name;
        int weight;
        bool italic;
        const char* family;
        const char* style;
    } cases[] = {
        {"Arial", 400, false, "Liberation Sans", "Regular"},
        {"Arial", 700, false, "Liberation Sans", "Bold"},
        {"Arial", 400, true, "Liberation Sans", "Italic"},
        {"Times New Roman", 400, false, "Liberation Serif", "Regular"},
        {"Courier New", 700, true, "Liberation Mono", "Bold Italic"},
    };
    for (const auto& c : cases) {
        const auto face = resolve(c.name, c.weight, c.italic);
        EXPECT_EQ(face->familyName(), c.family) << c.name;
        EXPECT_EQ(face->styleName(), c.style) << c.name;
    }
}

TEST(FreeTypeFonts, AFaceNameIsOneFamilyNeverAPattern) {
    // The bold file is the one a name such as "Arial:bold" would reach if its tail were read as a
    // pattern. The names below are resolved at weight 400, so any bold result would have come from
    // the name.
    const auto bold = resolve("Arial", 700);
    for (const char* name : {"Arial:bold", "Arial:weight=200", "Arial,Courier New"}) {
        const auto face = resolve(name);
        EXPECT_NE(face->filePath(), bold->filePath()) << name;
        EXPECT_EQ(face->styleName().find("Bold"), std::string::npos) << name;
    }
}

TEST(FreeTypeFonts, AnUnknownFamilyStillMeasures) {
    for (const char* name : {"No Such Family Anywhere", ""}) {
        const auto face = resolve(name);
        EXPECT_FALSE(face->filePath().empty()) << name;
        // The sum of three advances is tested, so the fallback face passes if at least one of
        // these letters has a width.
        EXPECT_GT(face->advance('a', 20) + face->advance('b', 20) + face->advance('c', 20), 0) << name;
        EXPECT_GT(face->metrics(20).ascent, 0) << name;
    }
}

TEST(FreeTypeFonts, ResolvingAgainOpensNothingNew) {
    // Holding this pointer keeps the face alive, so the comparisons below, which go by address,
    // cannot be met by a new face at a reused address.
    const auto arial = resolve("Arial");
    EXPECT_EQ(resolve("Arial"), arial);
    // Two names of one file share its face.
    EXPECT_EQ(resolve("Liberation Sans"), arial);
    // The font object is made on the resolved face.
    EXPECT_EQ(&Font(FontDescription{20, 400, false, false, "Arial"}).face(), arial.get());
}

TEST(FreeTypeFonts, BytesAreWindows1252) {
    const auto face = resolve("Arial");
    // The same file is opened a second time without the engine, so the expected widths do not
    // depend on the code under test.
    const FontFile file(face->filePath());
    ASSERT_TRUE(file.isOpen());
    const long em = file.unitsPerEm();
    const int h = 40;
    // Glyph 0 is the glyph a font shows for characters it lacks, and the engine is expected to use
    // it for bytes that stand for no character.
    const long missing = file.advanceOfGlyph(0);
    // In Windows-1252 the bytes 0x80 and 0x9C are the euro sign and the oe ligature, unlike in
    // Latin-1, where both are control codes. 0x81 and 0x8D are unassigned, and 0x01 and 0x7F are
    // control characters, so these four take the missing glyph's advance.
    const struct {
        unsigned char byte;
        long advance;
    } cases[] = {
        {0xAB, file.advanceOf(U'\u00AB')}, {0xBB, file.advanceOf(U'\u00BB')}, {0x80, file.advanceOf(U'\u20AC')},
        {0x9C, file.advanceOf(U'\u0153')}, {'W', file.advanceOf(U'W')},       {0xE9, file.advanceOf(U'\u00E9')},
        {0x81, missing},                    {0x8D, missing},                    {0x01, missing},
        {0x7F, missing},
    };
    // Else the missing glyph could not be told from the others.
    ASSERT_NE(file.advanceOf(U'\u20AC'), missing);
    for (const auto& c : cases)
        EXPECT_EQ(face->advance(c.byte, h), scaled(c.advance, h, em)) << int(c.byte);
}

TEST(FreeTypeFonts, CharacterWidthsAndOutlinesAgree) {
    const auto face = resolve("Times New Roman", 400, true);
    const int h = 50;
    // The element type is spelled out because the list mixes char and int, from which no common
    // type would be deduced.
    for (unsigned char byte : std::initializer_list<unsigned char>{'f', 'j', 'a', 0xAB}) {
        CharWidths widths;
        ASSERT_TRUE(face->charWidths(byte, h, widths));
        EXPECT_EQ(widths.a + widths.b + widths.c, face->advance(byte, h)) << byte;
        GlyphOutline outline;
        ASSERT_TRUE(face->outline(byte, h, outline)) << byte;
        // The first step has to be a move, since its point seeds the extremes that the loop
        // widens.
        ASSERT_EQ(outline.front().kind, OutlineStep::move);
        double left = outline.front().points[0].x, right = left;
        for (const OutlineStep& step : outline) {
            // A cubic step holds two control points and an end, a conic one control point and an
            // end, a move or line a single point. Control points count towards the extremes,
            // although the curve itself may not reach them.
            const int n = step.kind == OutlineStep::cubic ? 3 : step.kind == OutlineStep::conic ? 2 : 1;
            for (int i = 0; i < n; ++i) {
                left = std::min(left, step.points[i].x);
                right = std::max(right, step.points[i].x);
            }
        }
        // The outline's control box is what the widths were taken from.
        EXPECT_NEAR(left, widths.a, 0.5) << byte;
        // The width is the distance between two edges that may each be half a pixel off, so it
        // gets twice the tolerance of the left edge.
        EXPECT_NEAR(right - left, widths.b, 1.0) << byte;
    }
    // An italic f reaches out of its cell on the right.
    CharWidths f;
    face->charWidths('f', h, f);
    EXPECT_LT(f.c, 0);

    CharWidths space;
    ASSERT_TRUE(face->charWidths(' ', h, space));
    EXPECT_EQ(space.a, 0);
    EXPECT_EQ(space.c, 0);
    // It starts with one step in it, so the last check shows that a character without an outline
    // empties the caller's vector.
    GlyphOutline none{OutlineStep()};
    EXPECT_FALSE(face->outline(' ', h, none));
    EXPECT_TRUE(none.empty());
}

TEST(FreeTypeFonts, MetricsScaleWithTheEm) {
    const auto face = resolve("Arial");
    // At 1 << 30 the sum of ascent and descent fits an int only while it stays below twice the
    // height.
    for (int h : {1, 7, 15, 100, 1 << 30}) {
        const TextMetrics m = face->metrics(h);
        // Internal leading is what the cell has beyond the em, never less than 0: an ascent of 14
        // and a descent of 4 at height 15 would give 3.
        EXPECT_EQ(m.internalLeading, std::max(0, m.ascent + m.descent - h)) << h;
        EXPECT_GE(m.maxCharWidth, face->advance('W', h)) << h;
    }
}

TEST(FreeTypeFonts, TheUnderlineLiesWithinTheDescent) {
    for (const char* name : {"Arial", "Times New Roman", "Courier New"}) {
        const auto face = resolve(name);
        for (int h : {10, 20, 100}) {
            // Position counts down from the baseline, so position plus thickness is the bar's
            // lower end and must not pass the descent. The thickness is at least 1 so that the bar
            // does not vanish at small heights.
            const UnderlineMetrics bar = face->underline(h);
            EXPECT_GE(bar.position, 0) << name << " " << h;
            EXPECT_GE(bar.thickness, 1) << name << " " << h;
            EXPECT_LE(bar.position + bar.thickness, face->metrics(h).descent) << name << " " << h;
        }
    }
}

TEST(FixedFonts, NumbersOfTheHeightAlone) {
    FixedFontEngine engine;
    engine.settings.overhangByte = 'x';
    engine.settings.a = -2;
    engine.settings.c = -1;
    const auto face = engine.resolve("Anything", 700, true);
    const TextMetrics m = face->metrics(15);
    EXPECT_EQ(m.ascent, 12);
    EXPECT_EQ(m.descent, 3);
    EXPECT_EQ(m.internalLeading, 2);
    EXPECT_EQ(m.maxCharWidth, 9);
    EXPECT_EQ(face->advance(0x81, 15), 9);
    EXPECT_EQ(face->underline(15).position, 2);
    EXPECT_EQ(face->underline(15).thickness, 1);
    CharWidths x;
    ASSERT_TRUE(face->charWidths('x', 15, x));
    EXPECT_EQ(x.a, -2);
    // The black width makes up for both overhangs: 9 + 2 + 1 = 12, so that -2 + 12 - 1 is again
    // the advance of 9.
    EXPECT_EQ(x.b, 12);
    EXPECT_EQ(x.c, -1);

    // A font measures with the engine that made it.
    FontEngine* before = setFontEngine(&engine);
    // Made while the fixed engine is set and measured after the old one is back, so the 9, and 27
    // for three characters, show that the font stayed with its maker.
    const Font fixed(FontDescription{15, 400, false, false, "Arial"});
    setFontEngine(before);
    EXPECT_EQ(fixed.advance('a'), 9);
    EXPECT_EQ(fixed.textExtent("abc", 3), 27);
    EXPECT_NE(fixed.engineSerial(), fontEngineSerial());
}

// A font keeps the widths it was asked for: asked again, for any byte, at
// any height, it answers what its face answers, and no widths where the
// engine cannot tell.
TEST(FixedFonts, AFontAnswersEachCharactersWidthsAsItsFace) {
    FixedFontEngine engine;
    engine.settings.overhangByte = 'x';
    engine.settings.a = -2;
    engine.settings.c = -1;
    FixedFontEngine failing;
    failing.settings.charWidthsFail = true;
    // The second engine refuses every character's widths, which checks that a font passes a
    // refusal on, the second time as well as the first.
    for (FixedFontEngine* maker : {&engine, &failing}) {
        for (const int h : {7, 15}) {
            FontEngine* before = setFontEngine(maker);
            const Font font(FontDescription{h, 400, false, false, "Arial"});
            setFontEngine(before);
            // The first pass asks for each byte once, and the second has to get the same answer
            // from whatever the font kept.
            for (int pass = 0; pass < 2; ++pass) {
                for (int byte = 0; byte < 256; ++byte) {
                    SCOPED_TRACE(testing::Message() << "height " << h << " byte " << byte << " pass " << pass);
                    const auto b = static_cast<unsigned char>(byte);
                    // The 99s show as a mismatch if the font reports success without filling the
                    // widths in.
                    CharWidths fromFont{99, 99, 99}, fromFace;
                    const bool told = font.face().charWidths(b, h, fromFace);
                    ASSERT_EQ(font.charWidths(b, fromFont), told);
                    ASSERT_EQ(told, maker == &engine);
                    if (told) {
                        EXPECT_EQ(fromFont.a, fromFace.a);
                        EXPECT_EQ(fromFont.b, fromFace.b);
                        EXPECT_EQ(fromFont.c, fromFace.c);
                    }
                }
            }
        }
    }
}

} // namespace
