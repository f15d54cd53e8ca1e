// What the print tests share: an installation root of their own (K5_home
// and the installation roots pointed at a scratch tree, with the source
// tree's etc/ behind it for the prolog), tiny AFM files, a document written
// into memory, and Ghostscript as the real reader of what was written.
#pragma once

#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/K5_PathName.h"
#include "foundation/Location.h"
#include "tests/support/Ghostscript.h"
#include "tests/support/TestTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Points K5_home and the installation roots at `root` (the source tree's
// etc/ behind it when asked), forgetting the directories read so far.
inline void useInstallation(const std::string& root, bool withSourceEtc) {
    globalEnvironment().set(K5_home, root.c_str(), K5_RW);
    CVList<Location> roots;
    roots.append(new Location(root.c_str()));
    if (withSourceEtc)
        roots.append(new Location(ZIDIRID_SOURCE_DIR));
    setInstallationRoots(roots);
    flushInstallationDirCache();
}

// A K5_home of the test's own, restored to the source tree afterwards.
class FixtureRoot {
public:
    explicit FixtureRoot(bool withSourceEtc = true) {
        tree.makeDirectory("etc/ps");
        useInstallation(tree.path(), withSourceEtc);
    }
    ~FixtureRoot() { useInstallation(ZIDIRID_SOURCE_DIR, false); }

    // An AFM file in etc/ps.
    void writeAfm(const std::string& fontName, const std::string& text) const {
        tree.write("etc/ps/" + fontName + ".afm", text);
        flushInstallationDirCache();
    }

    TestTree tree;
};

// The parts a synthetic AFM file is made of; each test leaves out or
// changes one.
struct AfmFixture {
    int spaceWidth = 250;
    bool withSpace = true;
    bool withZ = true;
    bool withLongLine = false;
    long long ascender = 718;
    long long descender = -207;
    // Small letters are smallWidth wide, capitals 600 (W 900), digits and
    // eacute 556, the accents 333, the single quotes 222, Euro 556.
    long long smallWidth = 500;
    std::string text() const {
        std::ostringstream out;
        out << "StartFontMetrics 4.1\nFontName Fixture\n";
        out << "Ascender " << ascender << "\nDescender " << descender << "\n";
        out << "StartCharMetrics 70\n";
        // A glyph name longer than a line piece: read as pieces, matching
        // no glyph.
        if (withLongLine)
            out << "C 65 ; WX 9999 ; N " << std::string(700, 'A') << " ; B 0 0 0 0 ;\n";
        if (withSpace)
            out << "C 32 ; WX " << spaceWidth << " ; N space ; B 0 0 0 0 ;\n";
        auto glyph = [&](int code, long long width, const std::string& name) {
            out << "C " << code << " ; WX " << width << " ; N " << name << " ; B 0 0 10 10 ;\n";
        };
        for (char c = 'a'; c <= 'z'; ++c)
            if (c != 'z' || withZ)
                glyph(c, smallWidth, std::string(1, c));
        for (char c = 'A'; c <= 'Z'; ++c)
            glyph(c, c == 'W' ? 900 : 600, std::string(1, c));
        static const char* const digits[] = {"zero", "one", "two",   "three", "four",
                                             "five", "six", "seven", "eight", "nine"};
        for (int d = 0; d < 10; ++d)
            glyph('0' + d, 556, digits[d]);
        for (const char* accent : {"acute", "macron", "dieresis", "cedilla"})
            glyph(-1, 333, accent);
        glyph(-1, 556, "eacute");
        glyph(-1, 222, "quoteleft");
        glyph(-1, 222, "quoteright");
        glyph(-1, 556, "Euro");
        out << "EndCharMetrics\nStartKernData\nKPX A y -40\nEndKernData\nEndFontMetrics\n";
        return out.str();
    }
};

// A stream whose text can be read back.
class MemoryFile {
public:
    MemoryFile() : file(std::tmpfile()) {}
    ~MemoryFile() { std::fclose(file); }
    std::string text() const {
        std::fflush(file);
        const long end = std::ftell(file);
        std::string out(static_cast<std::size_t>(end), '\0');
        std::rewind(file);
        std::fread(out.data(), 1, out.size(), file);
        std::fseek(file, end, SEEK_SET);
        return out;
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(text());
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    std::FILE* file;
};

// A character as Ghostscript's text extraction places it: from its origin
// to the end of its advance, on its baseline, in points.
struct PrintedCharacter {
    char c = 0;
    double left = 0, right = 0, baseline = 0;
};

// The box an EPS gives in its header (before "%%EndComments"), where
// readers that place it look: llx lly urx ury; false when it gives none
// there.
inline bool epsHeaderBox(const std::string& text, double box[4]) {
    const std::string header = text.substr(0, text.find("%%EndComments\n"));
    std::smatch m;
    if (!std::regex_search(header, m, std::regex("\n%%BoundingBox: (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)\n")))
        return false;
    for (int i = 0; i < 4; ++i)
        box[i] = std::stod(m[i + 1]);
    return true;
}

// The characters of every page in the order they were drawn, read at 6000
// dots per inch so that rounding to whole dots costs little. Characters
// the extraction writes as an entity or beyond one byte read as 0.
inline std::vector<PrintedCharacter> printedCharacters(const std::string& path, const std::string& extra = "") {
    constexpr int dots = 6000;
    const GhostscriptRun run =
        runGhostscript(path, "txtwrite", "-r" + std::to_string(dots) + " -dTextFormat=0 -o - " + extra);
    std::vector<PrintedCharacter> out;
    static const std::regex character(R"re(<char bbox="(-?\d+) (-?\d+) (-?\d+) -?\d+" c="([^"]*)"/>)re");
    for (std::sregex_iterator at(run.output.begin(), run.output.end(), character), end; at != end; ++at) {
        const std::smatch& m = *at;
        PrintedCharacter printed;
        printed.c = m[4].length() == 1 ? m[4].str()[0] : 0;
        printed.left = std::stod(m[1]) * 72.0 / dots;
        printed.baseline = std::stod(m[2]) * 72.0 / dots;
        printed.right = std::stod(m[3]) * 72.0 / dots;
        out.push_back(printed);
    }
    return out;
}

// The width from the first character's origin to the last one's advance
// of the first run of `text` printed on one baseline; -1 when none is.
inline double printedWidth(const std::vector<PrintedCharacter>& printed, const std::string& text) {
    for (std::size_t i = 0; !text.empty() && i + text.size() <= printed.size(); ++i) {
        std::size_t n = 0;
        while (n < text.size() && printed[i + n].c == text[n] && printed[i + n].baseline == printed[i].baseline)
            ++n;
        if (n == text.size())
            return printed[i + n - 1].right - printed[i].left;
    }
    return -1;
}
