// The hand-read AFM lines against the C library's formatted input they stand
// for: every line, odd or broken, and every file must give what fgets and
// sscanf gave.
#include "print/AfmLines.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both readers of one line, as the metrics reader uses them.
void expectSameReading(const std::string& text, const std::string& label) {
    // Both readers work on the C string, so a text holding a NUL is compared only up to that byte.
    const char* line = text.c_str();
    for (const char* word : {"Ascender", "Descender"}) {
        // Only the prefix is tested, so AscenderX 5 and Ascender5 both go on to the number. The
        // first gives none, since X is no digit, and the second gives 5, since a blank in the
        // scanf format also matches no white space.
        if (std::strncmp(line, word, std::strlen(word)) != 0)
            continue;
        long old = 0;
        const bool oldRead = std::sscanf(line, (std::string(word) + " %ld").c_str(), &old) == 1;
        long now = 0;
        const char* number = line + std::strlen(word);
        // Success is compared for every line, but the value only when sscanf stored one, because a
        // failed conversion leaves nothing to compare.
        EXPECT_EQ(afmLines::readLong(number, now), oldRead) << label;
        if (oldRead) {
            EXPECT_EQ(now, old) << label;
        }
    }
    // A line with a blank before its C stops here, though its text would otherwise resemble a
    // glyph line.
    if (line[0] != 'C')
        return;
    int code = 0;
    long oldWidth = 0;
    // The buffer of 512 goes with %511s: 511 characters and the closing NUL. A name of 600
    // characters is therefore cut to 511, and readGlyph must cut it at the same place.
    char oldName[512] = "";
    // All three conversions must succeed for a glyph line. Blanks in the format match any run of
    // white space or none, so C32;WX278;Nspace reads as 32, 278 and space.
    const bool oldGlyph =
        std::sscanf(line, "C %d ; WX %ld ; N %511s", &code, &oldWidth, oldName) == 3;
    long width = 0;
    char name[512] = "";
    // The character code has no counterpart in readGlyph's results, so only width and name are
    // compared. A mismatch ends this helper, but the caller goes on with its next line.
    ASSERT_EQ(afmLines::readGlyph(line, width, name), oldGlyph) << label;
    if (oldGlyph) {
        EXPECT_EQ(width, oldWidth) << label;
        EXPECT_STREQ(name, oldName) << label;
    }
    // The box is looked for by its exact text, blanks included. A name followed by ;B 1 2 3 4 has
    // no box for this purpose, and in ; B1 2 3 4 ; B 5 6 7 8 the second group is the one found.
    const char* boxText = std::strstr(line, "; B ");
    if (boxText == nullptr)
        return;
    long oldBox[4] = {0, 0, 0, 0};
    // Four numbers are needed; a box of three or one ending in x counts as unread, and readBox
    // must say so too.
    const bool oldBoxed = std::sscanf(boxText, "; B %ld %ld %ld %ld", &oldBox[0], &oldBox[1],
                                      &oldBox[2], &oldBox[3]) == 4;
    long box[4] = {0, 0, 0, 0};
    ASSERT_EQ(afmLines::readBox(boxText, box), oldBoxed) << label;
    if (oldBoxed) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(box[i], oldBox[i]) << label << " box " << i;
    }
}

TEST(AfmLinesTest, ALineReadsAsTheFormattedInputReadIt) {
    const std::string longName(600, 'n');
    // Most entries bend one thing: a separator, a sign, a number too large for its type, a missing
    // part. Out-of-range numbers are compared with what this platform's C library gives. The split
    // literals such as \x01 followed by a separate b are needed because a hex escape would
    // otherwise take the b as another digit.
    const std::vector<std::string> lines = {
        "C 32 ; WX 278 ; N space ; B 191 0 191 0 ;\n",
        "C -1 ; WX 333 ; N acute ; B -1 +2 3 4 ;",
        "C +5 ; WX +7 ; N x",
        "C\t32\t;\tWX\t278\t;\tN\tspace\t;\tB\t1\t2\t3\t4\r\n",
        "C\v32\f;\rWX 1 ; N a\n",
        "C32;WX278;Nspace;B 1 2 3 4",
        "C 32 ; WX 278 ; N ",
        "C 32 ; WX 278 ; N\n",
        "C 32 ; WX 278 ;",
        "C 32 ; WX 278",
        "C 32",
        "C ",
        "C",
        "CX 32 ; WX 1 ; N a",
        " C 32 ; WX 1 ; N a",
        "C 32 ; W 278 ; N a",
        "C 32 ; WX 278 ; M a",
        "C 32 , WX 278 ; N a",
        "C - 32 ; WX 1 ; N a",
        "C -- 32 ; WX 1 ; N a",
        "C 32 ; WX - ; N a",
        "C 32 ; WX +-5 ; N a",
        "C 32 ; WX 278abc ; N a",
        "C 32 ; WX 0x10 ; N a",
        "C 32 ; WX 010 ; N a",
        "C 32 ; WX 1.5 ; N a",
        "C 32a ; WX 1 ; N a",
        "C 99999999999999999999999 ; WX 5 ; N a",
        "C 32 ; WX 9223372036854775807 ; N a",
        "C 32 ; WX 9223372036854775808 ; N a",
        "C 32 ; WX 99999999999999999999 ; N a",
        "C 32 ; WX -9223372036854775808 ; N a",
        "C 32 ; WX -9223372036854775809 ; N a",
        "C 32 ; WX -99999999999999999999999 ; N a",
        "C 32 ; WX 00000000000000000000000012 ; N a",
        "C 32 ; WX 12 ; N name;B 1 2 3 4",
        "C 32 ; WX 5 ; N \v\fname\n",
        "C 32 ; WX 5 ; N a\x01" "b ; B 1 2 3 4",
        "C 32 ; WX 5 ; N \xe9t\xa0" "e ; B 1 2 3 4",
        "C 32 ; WX 5 ; N " + longName + " ; B 1 2 3 4",
        "C 32 ; WX 5 ; N a ; B 1 2 3",
        "C 32 ; WX 5 ; N a ; B 1 2 3 x",
        "C 32 ; WX 5 ; N a ; B ",
        "C 32 ; WX 5 ; N a ; B",
        "C 32 ; WX 5 ; N a ; B 1\t2\n3 4",
        "C 32 ; WX 5 ; N a ; B 99999999999999999999 0 0 -99999999999999999999",
        "C 32 ; WX 5 ; N a ; B - 1 2 3 4",
        "C 32 ; WX 5 ; N a ; B1 2 3 4 ; B 5 6 7 8",
        "C 32 ; WX 5 ; N a ; L f i ; B 5 6 7 8 ;",
        "Ascender 729",
        "Ascender +729\r\n",
        "Ascender",
        "Ascender\n",
        "Ascender - 5",
        "Ascender 0x5",
        "Ascender  \t-5x",
        "AscenderX 5",
        "Ascender5",
        "Ascender 99999999999999999999",
        "Descender -218",
        "Descender -9223372036854775809",
        "Descender  ",
        "DescenderHeight 5",
    };
    for (const std::string& line : lines)
        expectSameReading(line, line);
}

// A file's lines as fgets into a buffer of 512 gives them.
std::vector<std::string> linesByFgets(const std::string& text) {
    // The temporary file is opened in binary mode, so carriage returns and NULs reach fgets
    // unchanged. The rewind is required between writing to a stream and reading from it.
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    std::vector<std::string> lines;
    // With 512 bytes fgets returns at most 511 characters, so a longer line arrives in several
    // pieces, each an entry of its own.
    char line[512];
    while (std::fgets(line, sizeof line, file) != nullptr)
        lines.emplace_back(line);
    std::fclose(file);
    return lines;
}

TEST(AfmLinesTest, AFileIsPartedAndReadAsItsLinesWereRead) {
    struct Case {
        std::string label;
        std::string text;
    };
    // The lengths sit on the buffer's edge. 509 x, y and the newline make 511 characters and fit
    // one read; one x more leaves the newline as a piece by itself. The text with a NUL needs its
    // length of 34, since a plain literal would end at the NUL. After 511 blanks, the second piece
    // starts with C and reads as a glyph line.
    std::vector<Case> cases = {
        {"empty", ""},
        {"one newline", "\n"},
        {"no last newline", "Ascender 5\nC 1 ; WX 2 ; N a"},
        {"crlf", "Ascender 5\r\nC 1 ; WX 2 ; N a ; B 1 2 3 4 ;\r\n"},
        {"a NUL in a line", std::string("C 1 ; WX 2 ; N a\0b ; B 1 2 3 4\nC 3", 34)},
        {"a line of 511", std::string(509, 'x') + "y\n" + "C 1 ; WX 2 ; N a\n"},
        {"a line of 512", std::string(510, 'x') + "y\n" + "C 1 ; WX 2 ; N a\n"},
        {"a glyph line cut into pieces",
         "C 1 ; WX 2 ; N " + std::string(600, 'n') + " ; B 1 2 3 4 ;\nC 3 ; WX 4 ; N b\n"},
        {"a piece that is a glyph line",
         std::string(511, ' ') + "C 1 ; WX 2 ; N a ; B 1 2 3 4\n"},
    };
    const std::filesystem::path metrics = std::filesystem::path(ZIDIRID_SOURCE_DIR) / "etc" / "ps";
    for (const char* font : {"Helvetica", "Times-Roman", "Courier new-BoldOblique"}) {
        std::ifstream in(metrics / (std::string(font) + ".afm"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that could not be opened gives an empty text, which would match trivially and
        // hide that no real metrics were compared.
        ASSERT_FALSE(text.str().empty()) << font;
        cases.push_back({font, text.str()});
    }
    for (const Case& c : cases) {
        const std::vector<std::string> expected = linesByFgets(c.text);
        std::vector<std::string> read;
        char line[512];
        // The position is moved on by nextLine itself, which is why the loop has no step of its
        // own; it ends when nextLine returns false.
        for (std::size_t at = 0; afmLines::nextLine(c.text, at, line);)
            read.emplace_back(line);
        // The pieces must agree before they are read one by one, so a wrong split is reported as
        // such and not as many wrong readings.
        ASSERT_EQ(read, expected) << c.label;
        for (const std::string& each : read)
            expectSameReading(each, c.label + ": " + each);
    }
}

} // namespace
