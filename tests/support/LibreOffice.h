// The office suite, where it is installed, converting the files a test
// wrote, and Ghostscript's gray rendering of what it made.
#pragma once

#include "tests/support/Ghostscript.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline bool libreOfficeAvailable() {
    return std::system("soffice --version > /dev/null 2>&1") == 0;
}

// Converts each file into `format` ("pdf", ...) in `folder`, with a
// profile of its own in `folder` so that no user's settings count; the
// exit status.
inline int libreOfficeConvert(const std::vector<std::string>& files, const std::string& format,
                              const std::string& folder) {
    std::string command = "timeout 300 soffice -env:UserInstallation=file://" + folder +
                          "/profile --headless --convert-to " + format + " --outdir '" + folder + "'";
    for (const std::string& file : files)
        command += " '" + file + "'";
    return std::system((command + " > /dev/null 2>&1").c_str());
}

// A page rendered in gray, a byte a pixel, 0 black.
struct GrayPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool dark(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] < 128; }
};

// The first page of a document as Ghostscript renders it at `dots` per
// inch; empty when it cannot.
inline GrayPage grayPage(const std::string& document, const std::string& pgm, int dots) {
    GrayPage page;
    const std::string command = "gs -q -dSAFER -dNOPAUSE -dBATCH -dFirstPage=1 -dLastPage=1 -sDEVICE=pgmraw -r" +
                                std::to_string(dots) + " -o '" + pgm + "' '" + document + "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return page;
    std::ifstream in(pgm, std::ios::binary);
    // The header's words, past the comment lines between them.
    const auto word = [&in] {
        std::string w;
        while (in >> w && w[0] == '#') {
            std::string rest;
            std::getline(in, rest);
        }
        return w;
    };
    const std::string magic = word();
    page.width = std::atoi(word().c_str());
    page.height = std::atoi(word().c_str());
    const int most = std::atoi(word().c_str());
    in.get();
    if (magic != "P5" || page.width <= 0 || page.height <= 0 || most != 255)
        return GrayPage();
    page.pixels.assign(std::istreambuf_iterator<char>(in), {});
    if (page.pixels.size() < static_cast<std::size_t>(page.width) * page.height)
        return GrayPage();
    return page;
}

// The most runs of dark pixels any one column of the page holds: a dashed
// vertical line makes many, a solid one one.
inline int mostDarkRunsInAColumn(const GrayPage& page) {
    int most = 0;
    for (int x = 0; x < page.width; ++x) {
        int runs = 0;
        bool before = false;
        for (int y = 0; y < page.height; ++y) {
            const bool now = page.dark(x, y);
            runs += now && !before;
            before = now;
        }
        most = std::max(most, runs);
    }
    return most;
}
