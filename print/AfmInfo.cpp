// Widths are matched by glyph name, not by the code an AFM line gives,
// because AFM files list their fonts' own encoding. A glyph the encoding
// holds at two codes (the quotes at 39 and 146, 96 and 145) has its width
// at both.
#include "print/AfmInfo.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/PathName.h"
#include "foundation/SubString.h"
#include "print/AfmLines.h"
#include "print/IsoLatin1.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// A font name becomes a file name: one that could leave etc/ps is no font.
bool isPlainFileName(const String& name) {
    const char* text = name.chars();
    if (std::strcmp(text, ".") == 0 || std::strcmp(text, "..") == 0)
        return false;
    return std::strpbrk(text, "/\\") == nullptr;
}

bool startsWith(const char* line, const char* word) {
    return std::strncmp(line, word, std::strlen(word)) == 0;
}

// Metrics are thousandths of the font size: one beyond a thousand times the
// size is no font's, and keeping within it keeps the negations and sums of
// metrics within an int.
constexpr long largestMetric = 1000000;

bool inRange(long metric) {
    return metric >= -largestMetric && metric <= largestMetric;
}

// The number after the word of an "Ascender" or "Descender" line into
// `metric` when the line gives one; false when the number is out of range.
bool readMetric(const char* line, const char* word, int& metric) {
    long read = 0;
    const char* number = line + std::strlen(word);
    if (!afmLines::readLong(number, read))
        return true;
    if (!inRange(read))
        return false;
    metric = static_cast<int>(read);
    return true;
}

} // namespace

int AfmInfo::load(const String& fontName) {
    const K5Var* home = globalEnvironment().find(K5_home);
    const String root = home ? home->value : String();
    const PathName path(root.chars(), "etc", "ps", fontName, "afm");
    ExceptionHandler& handler = currentExceptionHandler();
    if (!isPlainFileName(fontName)) {
        handler.add(ERROR, 260001) << path;
        return -1;
    }
    std::FILE* file = std::fopen(path.fullName(), "r");
    if (file == nullptr) {
        handler.add(systemErrorMessage());
        handler.add(ERROR, 260001) << path;
        return -1;
    }
    name = fontName;
    ascender = -1;
    descender = -1;
    std::unordered_multimap<std::string, AfmCharInfo*> glyphIndex;
    for (int code = 0; code < 256; ++code) {
        glyphs[code] = AfmCharInfo{String(ISOLATIN1[code]), -1};
        if (ISOLATIN1[code][0] != '\0')
            glyphIndex.emplace(ISOLATIN1[code], &glyphs[code]);
    }

    std::string text;
    char block[16384];
    for (std::size_t read; (read = std::fread(block, 1, sizeof block, file)) > 0;)
        text.append(block, read);
    std::fclose(file);

    char line[512];
    bool inMetrics = false;
    bool heightInRange = true;
    for (std::size_t at = 0; afmLines::nextLine(text, at, line);) {
        if (startsWith(line, "Descender")) {
            heightInRange = readMetric(line, "Descender", descender) && heightInRange;
            descender = -descender;
        } else if (startsWith(line, "Ascender")) {
            heightInRange = readMetric(line, "Ascender", ascender) && heightInRange;
        } else if (!inMetrics && startsWith(line, "StartCharMetrics")) {
            inMetrics = true;
        } else if (inMetrics && line[0] == 'C') {
            // Only a "C" line can match; the kerning pairs after the metrics
            // are most of the file.
            long width = 0;
            char glyph[sizeof line];
            // A width out of range leaves the glyph without one.
            if (afmLines::readGlyph(line, width, glyph) && inRange(width)) {
                long box[4] = {0, 0, 0, 0};
                const char* boxText = std::strstr(line, "; B ");
                const bool boxed = boxText != nullptr && afmLines::readBox(boxText, box) &&
                                   std::all_of(box, box + 4, inRange);
                const auto [first, last] = glyphIndex.equal_range(glyph);
                for (auto entry = first; entry != last; ++entry) {
                    AfmCharInfo& info = *entry->second;
                    info.width = static_cast<int>(width);
                    if (boxed) {
                        info.llx = static_cast<int>(box[0]);
                        info.lly = static_cast<int>(box[1]);
                        info.urx = static_cast<int>(box[2]);
                        info.ury = static_cast<int>(box[3]);
                    }
                }
            }
        }
    }
    height = ascender + descender;

    // A font without height would scale by infinity or mirror its text.
    if (height <= 0 || !heightInRange) {
        handler.add(ERROR, 260015) << fontName;
        return -1;
    }
    for (const char* range : {"az", "AZ", "09"})
        for (int code = range[0]; code <= range[1]; ++code)
            if (glyphs[code].width == -1) {
                handler.add(ERROR, 260002) << fontName;
                return -1;
            }
    const int defaultWidth = glyphs[' '].width != -1 ? glyphs[' '].width : 400;
    for (AfmCharInfo& glyph : glyphs)
        if (glyph.width == -1)
            glyph.width = defaultWidth;
    return 0;
}

int AfmInfo::textWidth(const SubString& text) const {
    // Summed wide: a long text of wide glyphs goes beyond an int.
    long long sum = 0;
    const char* chars = text.chars();
    const unsigned length = text.length();
    for (unsigned i = 0; i < length; ++i)
        sum += glyphs[static_cast<unsigned char>(chars[i])].width;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

bool AfmInfo::inkBox(const SubString& text, long long box[4]) const {
    // Gathered in locals and written once: the box does not alias the glyphs
    // to the compiler.
    long long llx = LLONG_MAX, lly = LLONG_MAX, urx = LLONG_MIN, ury = LLONG_MIN;
    bool any = false;
    long long pen = 0;
    const char* chars = text.chars();
    const unsigned length = text.length();
    for (unsigned i = 0; i < length; ++i) {
        const AfmCharInfo& glyph = glyphs[static_cast<unsigned char>(chars[i])];
        if (glyph.llx < glyph.urx && glyph.lly < glyph.ury) {
            llx = std::min(llx, pen + glyph.llx);
            lly = std::min<long long>(lly, glyph.lly);
            urx = std::max(urx, pen + glyph.urx);
            ury = std::max<long long>(ury, glyph.ury);
            any = true;
        }
        pen += glyph.width;
    }
    if (any) {
        box[0] = llx;
        box[1] = lly;
        box[2] = urx;
        box[3] = ury;
    }
    return any;
}

int AfmInfo::writeEncodingVector(std::FILE* output) {
    std::string text =
        "\n/ISOLATIN1 256 array def\n0 1 255 {ISOLATIN1 exch /.notdef put} for\nISOLATIN1\n";
    static const char digits[] = "0123456789abcdef";
    for (int code = 0; code < 256; ++code) {
        if (ISOLATIN1[code][0] == '\0')
            continue;
        text += "dup 16#";
        text += digits[code >> 8];
        text += digits[(code >> 4) & 15];
        text += digits[code & 15];
        text += " /";
        text += ISOLATIN1[code];
        text += " put\n";
    }
    text += "pop\n";
    std::fwrite(text.data(), 1, text.size(), output);
    return 0;
}
