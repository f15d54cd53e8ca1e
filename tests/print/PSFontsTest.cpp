// PostScript fonts: names from family and style, AFM metrics, the Helvetica
// fallback, the scales against the screen font, the encoding vector and the
// installation's own metric files.
#include "print/CompPSFont.h"

#include "foundation/SubString.h"
#include "graphics/FontSpec.h"
#include "graphics/GrWDevice.h"
#include "print/IsoLatin1.h"
#include "tests/print/PrintTestSupport.h"

namespace {

// The exception handler and the environment are global, so the handler is cleared on both sides of
// a test and K5_zoom goes back to 1.0 at the end. Without that, messages or a zoom left by one
// test would change the numbers and scales the next one compares.
struct FontsTest : ::testing::Test {
    FixtureRoot root{false};
    FontsTest() { currentExceptionHandler().clear(); }
    ~FontsTest() override {
        currentExceptionHandler().clear();
        globalEnvironment().set("K5_zoom", "1.0", K5_RW);
    }
    // Keeps the handler's order, so comparing the result with a one-element vector checks both the
    // number and that nothing else was posted.
    static std::vector<int> numbers() {
        std::vector<int> out;
        ExceptionHandler& handler = currentExceptionHandler();
        for (int i = 0; i < handler.count(); ++i)
            out.push_back(handler[i]->number());
        return out;
    }
};

TEST_F(FontsTest, PostScriptNamesFromFamilyAndStyle) {
    struct Case {
        const char* family;
        int style;
        const char* name;
    };
    // The first letter is raised, the others lowered and blanks kept. Styles 1, 2 and 3 add -Bold,
    // -Oblique and -BoldOblique, and 0 adds nothing. Style 7 is outside that range and gives the
    // family back as it was written, with its small t.
    for (const Case& c : {Case{"courier", 3, "Courier-BoldOblique"}, Case{"TIMES", 1, "Times-Bold"},
                          Case{"times", 7, "times"}, Case{"helvetica", 0, "Helvetica"},
                          Case{"Courier New", 0, "Courier new"}, Case{"Arial", 2, "Arial-Oblique"},
                          Case{"Times New Roman", 3, "Times new roman-BoldOblique"}})
        EXPECT_EQ(CompPSFont::postScriptName(FontSpec(c.family, c.style, 10, 0)), c.name)
            << c.family;
}

TEST_F(FontsTest, WidthsAreMatchedByGlyphNameWithTheDefaultForTheRest) {
    struct Case {
        const char* label;
        AfmFixture file;
        int defaultWidth;
    };
    AfmFixture withoutSpace;
    withoutSpace.withSpace = false;
    AfmFixture longLine;
    longLine.withLongLine = true;
    // The default width follows the file's space glyph, 250 here, and is 400 when the file has
    // none. Codes 160 and 5 stand for those without a width of their own.
    for (const Case& c : {Case{"space", AfmFixture(), 250}, Case{"no space", withoutSpace, 400},
                          Case{"long line", longLine, 250}}) {
        // Each case writes the same font name again, so the load below has to read the new
        // contents.
        root.writeAfm("Fixture", c.file.text());
        AfmInfo afm;
        ASSERT_EQ(afm.load("Fixture"), 0) << c.label;
        EXPECT_EQ(afm.charWidth(160), c.defaultWidth) << c.label;
        EXPECT_EQ(afm.charWidth(5), c.defaultWidth) << c.label;
        EXPECT_EQ(afm.charWidth('A'), 600) << c.label;
        EXPECT_EQ(afm.ascender, 718);
        EXPECT_EQ(afm.descender, 207);
        // The descender is held as a positive distance below the baseline, so the height is the
        // sum 718 + 207 = 925.
        EXPECT_EQ(afm.height, 925);
        // In Windows-1252 these are the free-standing acute, macron, dieresis and cedilla.
        for (int code : {180, 175, 168, 184})
            EXPECT_EQ(afm.charWidth(static_cast<unsigned char>(code)), 333) << code;
        // Quotes held at two codes take the file's width at both.
        for (int code : {39, 146, 96, 145})
            EXPECT_EQ(afm.charWidth(static_cast<unsigned char>(code)), 222) << code;
        EXPECT_EQ(afm.charWidth(128), 556);
        String text("a\xE9");
        // Byte 0xE9 is negative where char is signed, so the sum also shows that text bytes are
        // looked up as unsigned codes: 500 for the a and 556 for the accented e.
        EXPECT_EQ(afm.textWidth(SubString(text, Range(0, 2))), 500 + 556);
    }
}

TEST_F(FontsTest, ABrokenFileFailsWithItsMessage) {
    struct Case {
        const char* label;
        AfmFixture file;
        int number;
    };
    AfmFixture withoutZ;
    withoutZ.withZ = false;
    AfmFixture flat;
    flat.ascender = 0;
    flat.descender = 0;
    // Metrics no font has: their negation or sum would go beyond an int.
    AfmFixture deepest;
    // Negated, this is 2147483648, one more than the largest int.
    deepest.descender = -2147483648LL;
    AfmFixture highest;
    highest.ascender = 2147483647;
    AfmFixture widest;
    // One above the 1000000 that the long-text test loads successfully, so the two tests together
    // pin the limit from both sides.
    widest.smallWidth = 1000001;
    for (const Case& c : {Case{"no z", withoutZ, 260002}, Case{"no height", flat, 260015},
                          Case{"descender out of range", deepest, 260015},
                          Case{"ascender out of range", highest, 260015},
                          Case{"letter widths out of range", widest, 260002}}) {
        root.writeAfm("Fixture", c.file.text());
        AfmInfo afm;
        EXPECT_EQ(afm.load("Fixture"), -1) << c.label;
        // A rejected file posts exactly one message, and its text must name the font.
        EXPECT_EQ(numbers(), std::vector<int>{c.number}) << c.label;
        EXPECT_NE(std::string(currentExceptionHandler().last()->text().chars()).find("Fixture"),
                  std::string::npos);
        // The next case compares the whole list of numbers, so this one's message has to go first.
        currentExceptionHandler().clear();
    }
}

TEST_F(FontsTest, TheWidthOfALongTextOfWideGlyphsStopsAtTheLargestInt) {
    AfmFixture wide;
    wide.smallWidth = 1000000;
    root.writeAfm("Fixture", wide.text());
    AfmInfo afm;
    ASSERT_EQ(afm.load("Fixture"), 0);
    String text(std::string(3000, 'a').c_str());
    // 3000 glyphs of 1000000 make 3000000000, more than an int holds, so the sum stays at
    // 2147483647. The 2000 glyphs below make 2000000000, which still fits and must come out exact.
    EXPECT_EQ(afm.textWidth(SubString(text, Range(0, 3000))), 2147483647);
    EXPECT_EQ(afm.textWidth(SubString(text, Range(0, 2000))), 2000000000);
}

TEST_F(FontsTest, AFontNameNeverLeavesTheMetricsDirectory) {
    // This file has valid metrics and lies one level above etc/ps, so "../secret" would load if
    // the name were simply joined to the directory. The result -1 therefore comes from the name,
    // not from the contents.
    root.tree.write("etc/secret.afm", AfmFixture().text());
    for (const char* name : {"../secret", "..\\secret", ".", ".."}) {
        AfmInfo afm;
        EXPECT_EQ(afm.load(name), -1) << name;
        EXPECT_EQ(numbers(), std::vector<int>{260001}) << name;
        currentExceptionHandler().clear();
    }
    AfmInfo afm;
    EXPECT_EQ(afm.load("Missing"), -1);
    // A well-formed name without a file posts two messages, the system error first and 260001
    // last. The names in the loop above post 260001 alone.
    ASSERT_EQ(currentExceptionHandler().count(), 2);
    EXPECT_EQ(currentExceptionHandler().first()->severity(), SYSERR);
    EXPECT_EQ(currentExceptionHandler().last()->number(), 260001);
    EXPECT_EQ(afm.name, "");
}

TEST_F(FontsTest, AFontWithoutMetricsFallsBackToPlainHelvetica) {
    AfmFixture helvetica;
    // Differs from the 250 of the default fixture, so the width checked at the end shows that the
    // Helvetica file was really loaded.
    helvetica.spaceWidth = 278;
    root.writeAfm("Helvetica", helvetica.text());
    // Posted by earlier work: the fallback must leave it.
    currentExceptionHandler().add(ERROR, 10201) << "earlier";
    CompPSFont font;
    // The warning goes to stderr during setFontSpec and not into the handler, so capturing has to
    // start before that call.
    testing::internal::CaptureStderr();
    EXPECT_EQ(font.setFontSpec(FontSpec("palatino", 1, 12, 0)), 0);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("260012"), std::string::npos) << printed;
    // The warning names the font that was asked for, not the one that replaces it.
    EXPECT_NE(printed.find("palatino-bold-12-0"), std::string::npos) << printed;
    EXPECT_EQ(font.name(), "Helvetica");
    EXPECT_EQ(font.afm.charWidth(160), 278);
    EXPECT_EQ(numbers(), std::vector<int>{10201});
}

TEST_F(FontsTest, HelveticaItselfHasNoFallback) {
    struct Case {
        const char* family;
        int style;
        bool warns;
    };
    // Only the plain face exists, so style 1 finds no metrics under either spelling of the family.
    root.writeAfm("Helvetica", AfmFixture().text());
    // The lower-case name counts as the fallback family itself and fails at once. With a capital H
    // it is treated like other families: a warning is printed and plain Helvetica is tried, which
    // succeeds here.
    for (const Case& c : {Case{"helvetica", 1, false}, Case{"Helvetica", 1, true}}) {
        CompPSFont font;
        testing::internal::CaptureStderr();
        EXPECT_EQ(font.setFontSpec(FontSpec(c.family, c.style, 12, 0)), c.warns ? 0 : -1)
            << c.family;
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.find("260012") != std::string::npos, c.warns) << c.family << printed;
        currentExceptionHandler().clear();
    }
    std::remove((root.tree / "etc/ps/Helvetica.afm").c_str());
    // Lookups in the installation directory are cached, so without the flush the loads below could
    // still find the removed file.
    flushInstallationDirCache();
    for (const Case& c : {Case{"helvetica", 0, false}, Case{"Helvetica", 0, true}}) {
        CompPSFont font;
        testing::internal::CaptureStderr();
        // With the plain file gone the capitalised name is still warned about, but its retry fails
        // too, so both spellings return -1.
        EXPECT_EQ(font.setFontSpec(FontSpec(c.family, c.style, 12, 0)), -1) << c.family;
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.find("260012") != std::string::npos, c.warns) << c.family;
        // The failed load's system error and 260001, printed for the plain
        // family, collected after the warned retry.
        EXPECT_EQ(printed.find("260001") != std::string::npos, !c.warns) << c.family;
        EXPECT_EQ(numbers().back(), 260001) << c.family;
        currentExceptionHandler().clear();
    }
}

TEST_F(FontsTest, TheScalesMatchTheScreenFontAtTheConfiguredZoom) {
    root.writeAfm("Arial", AfmFixture().text());
    String reference("get_node(): node_p");
    const SubString whole(reference, Range(0, static_cast<int>(reference.length())));
    const FontSpec arial("Arial", 0, 15, 0);
    for (const char* zoom : {"1.0", "2.0", "0"}) {
        // Has to be set before the font gets its specification, as the scales are expected to
        // follow this zoom. A new font is used in each round.
        globalEnvironment().set("K5_zoom", zoom, K5_RW);
        CompPSFont font;
        ASSERT_EQ(font.setFontSpec(arial), 0);
        GrWDevice screen;
        // A configured zoom of 0 is expected to act like 1, so the screen device is given 1 in
        // that case.
        screen.setZoom(std::string(zoom) == "0" ? 1.0f : static_cast<float>(std::atof(zoom)));
        EXPECT_FLOAT_EQ(font.height(), screen.fontHeight(arial)) << zoom;
        EXPECT_FLOAT_EQ(font.textWidth(whole), screen.textWidth(whole, arial)) << zoom;
        // Keeps the comparison above from passing with zero on both sides.
        EXPECT_GT(font.height(), 0);
    }
}

TEST_F(FontsTest, TheEncodingVectorNamesTheWindows1252Glyphs) {
    MemoryFile out;
    EXPECT_EQ(AfmInfo::writeEncodingVector(out.file), 0);
    const std::vector<std::string> lines = out.lines();
    // One empty line, three lines of set-up, the glyphs and the closing pop. Codes 32 to 255 are
    // 224, less the six without a glyph (127, 129, 141, 143, 144 and 157), which leaves 218. The
    // last glyph is thus at index 4 + 217 = 221.
    ASSERT_EQ(lines.size(), 1u + 3 + 218 + 1);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "/ISOLATIN1 256 array def");
    EXPECT_EQ(lines[2], "0 1 255 {ISOLATIN1 exch /.notdef put} for");
    EXPECT_EQ(lines[3], "ISOLATIN1");
    EXPECT_EQ(lines[4], "dup 16#020 /space put");
    EXPECT_EQ(lines[221], "dup 16#0ff /ydieresis put");
    EXPECT_EQ(lines[222], "pop");
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // Apart from 0xa0 these codes lie between 0x80 and 0x9f, where Windows-1252 has printable
    // glyphs and ISO Latin-1 has control codes.
    for (const char* line : {"dup 16#0a0 /nobreakspace put", "dup 16#080 /Euro put",
                             "dup 16#08a /Scaron put", "dup 16#08c /OE put",
                             "dup 16#093 /quotedblleft put", "dup 16#096 /endash put",
                             "dup 16#097 /emdash put", "dup 16#085 /ellipsis put",
                             "dup 16#099 /trademark put", "dup 16#09f /Ydieresis put"})
        EXPECT_TRUE(has(line)) << line;
    // No line may set these codes, so they keep the /.notdef that the loop in the third line puts
    // into all 256 places.
    for (int code : {0, 31, 127, 129, 141, 143, 144, 157}) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "dup 16#%03x ", code);
        for (const std::string& line : lines)
            EXPECT_NE(line.rfind(prefix, 0), 0u) << line;
    }
}

// The metric files installed with etc/: every face the built-in font
// settings name, in every style, and Helvetica for the fallback.
TEST(InstalledFontsTest, EveryDefaultFamilyLoadsInEveryStyle) {
    // Reads the metrics from the source tree instead of a fixture. This test does not use
    // FontsTest, so it clears the handler itself.
    useInstallation(ZIDIRID_SOURCE_DIR, false);
    currentExceptionHandler().clear();
    for (const char* family :
         {"Courier New", "Arial", "Times New Roman", "times", "helvetica", "courier"})
        for (int style = 0; style < 4; ++style) {
            // Plain courier is needed in style 0 only.
            if (std::string(family) == "courier" && style > 0)
                continue;
            const FontSpec fontSpec(family, style, 15, 0);
            AfmInfo afm;
            // Loading goes through postScriptName, so the installed files must carry exactly the
            // names it makes, such as "Courier new-Bold".
            ASSERT_EQ(afm.load(CompPSFont::postScriptName(fontSpec)), 0)
                << fontSpec.text().chars() << " " << currentExceptionHandler().count();
            EXPECT_GT(afm.height, 0) << fontSpec.text().chars();
            EXPECT_GT(afm.ascender, 0) << fontSpec.text().chars();
            EXPECT_GT(afm.descender, 0) << fontSpec.text().chars();
        }
    // A load that succeeds must not leave a message behind either.
    EXPECT_EQ(currentExceptionHandler().count(), 0);
}

} // namespace
