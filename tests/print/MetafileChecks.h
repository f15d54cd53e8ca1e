// What the metafile tests check of every file: the layout of both formats
// as the reader sees it, and the runs of the two independent converters
// that turn them into SVG.
#pragma once

#include "tests/print/MetafileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace metafile_reader {

inline std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The checks every enhanced metafile passes.
inline void expectWellFormed(const Emf& emf) {
    ASSERT_EQ(emf.fault, "");
    ASSERT_GE(emf.records.size(), 2u);
    EXPECT_EQ(emf.records.front().type, EMR_HEADER);
    EXPECT_EQ(emf.records.front().size, 88u);
    EXPECT_EQ(emf.records.back().type, EMR_EOF);
    EXPECT_EQ(emf.signature, 0x464D4520u);
    EXPECT_EQ(emf.version, 0x10000u);
    EXPECT_EQ(emf.nBytes, emf.bytes.size());
    EXPECT_EQ(emf.nRecords, emf.records.size());
    std::size_t sum = 0;
    for (const EmfRecord& r : emf.records) {
        EXPECT_EQ(r.size % 4, 0u);
        sum += r.size;
    }
    EXPECT_EQ(sum, emf.bytes.size());
    EXPECT_EQ(emf.devicePx[0], 1920);
    EXPECT_EQ(emf.devicePx[1], 1440);
    EXPECT_EQ(emf.deviceMm[0], 508);
    EXPECT_EQ(emf.deviceMm[1], 381);
}

inline void expectWellFormed(const Wmf& wmf, std::size_t headerBytes) {
    ASSERT_EQ(wmf.fault, "");
    EXPECT_EQ(wmf.type, 1);
    EXPECT_EQ(wmf.headerWords, 9);
    EXPECT_EQ(wmf.version, 0x0300);
    EXPECT_EQ(wmf.members, 0);
    EXPECT_EQ(wmf.sizeWords * 2 + headerBytes, wmf.bytes.size());
    ASSERT_FALSE(wmf.records.empty());
    EXPECT_EQ(wmf.records.back().function, META_EOF);
    uint32_t largest = 0;
    for (const WmfRecord& r : wmf.records)
        largest = std::max(largest, r.words);
    EXPECT_EQ(wmf.maxRecord, largest);
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// The file of that name in tests/fixtures/metafiles: what the metafile
// device made of the same drawing when the test was written. A byte that
// changes is a change of the output. One made on purpose is recorded by
// running the metafile tests once with ZIDIRID_REMAKE_METAFILES=1, which
// writes what they made as the references instead of comparing it:
//   ZIDIRID_REMAKE_METAFILES=1 build/test/tests/print_tests --gtest_filter='Metafile*'
// and the new files are committed after a look at them in a viewer.
inline void expectReference(const std::vector<uint8_t>& bytes, const std::string& name) {
    const std::string path = std::string(ZIDIRID_SOURCE_DIR) + "/tests/fixtures/metafiles/" + name;
    if (std::getenv("ZIDIRID_REMAKE_METAFILES") != nullptr) {
        writeFile(path, bytes);
        std::printf("remade %s\n", path.c_str());
        return;
    }
    const std::vector<uint8_t> expected = readFile(path);
    ASSERT_FALSE(expected.empty()) << name << " has no reference";
    const auto [ours, theirs] = std::mismatch(bytes.begin(), bytes.end(), expected.begin(), expected.end());
    EXPECT_TRUE(ours == bytes.end() && theirs == expected.end())
        << name << ": " << bytes.size() << " bytes against the reference's " << expected.size()
        << ", the first difference at byte " << (ours - bytes.begin());
}

struct ConverterRun {
    int status = -1;
    std::string output;
    std::string svg;
};

inline ConverterRun convert(const std::string& command, const std::string& svgPath) {
    ConverterRun run;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    run.status = pclose(pipe);
    std::ifstream in(svgPath);
    std::stringstream text;
    text << in.rdbuf();
    run.svg = text.str();
    return run;
}

// Width over height of the SVG's own size.
inline double svgAspect(const std::string& svg) {
    std::smatch w, h;
    static const std::regex width("width=\"([0-9.]+)");
    static const std::regex height("height=\"([0-9.]+)");
    if (!std::regex_search(svg, w, width) || !std::regex_search(svg, h, height))
        return 0;
    return std::stod(w[1]) / std::stod(h[1]);
}


// Whether one of the SVG's texts is `text` as a whole, as plain
// characters or as character data.
inline bool svgHasText(const std::string& svg, const std::string& text) {
    return svg.find(">" + text + "<") != std::string::npos ||
           svg.find("<![CDATA[" + text + "]]>") != std::string::npos;
}

// Converts `metafile` (".wmf" or ".emf") into `svg` with the converter of
// its kind.
inline ConverterRun convertToSvg(const std::string& metafile, const std::string& svg) {
    const bool wmf = metafile.size() > 4 && metafile.compare(metafile.size() - 4, 4, ".wmf") == 0;
    return convert(wmf ? "wmf2svg -o '" + svg + "' '" + metafile + "'"
                       : "emf2svg-conv -i '" + metafile + "' -o '" + svg + "'",
                   svg);
}

} // namespace metafile_reader
