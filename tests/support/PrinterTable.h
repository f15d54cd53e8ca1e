// A printer table of the test's own: the user's configuration and state
// directories pointed into a scratch tree (restored afterwards), with a
// "printers" file there and the spool directories below it. Printer tests
// need no printer: jobs land in the tree, and a fake `lp` put first on PATH
// writes down the words it was started with.
#pragma once

#include "platform/EnvironmentVariables.h"
#include "tests/support/TestTree.h"

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

class PrinterTableFixture {
public:
    // A4 2100 x 2970 (the default paper), Letter 2159 x 2794 and an odd
    // paper; 5 mm margins, 600 pixels per inch.
    static constexpr const char* papers = "9 2100 2970, 1 2159 2794, 256 1000 1500";

    PrinterTableFixture() {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "PATH", "HOME", "LC_ALL"})
            saved.push_back({name, platform::environmentVariable(name)});
        platform::setEnvironmentVariable("XDG_CONFIG_HOME", tree.makeDirectory("config").c_str());
        platform::setEnvironmentVariable("XDG_STATE_HOME", (tree / "state").c_str());
    }
    ~PrinterTableFixture() {
        for (const auto& [name, value] : saved) {
            if (value)
                platform::setEnvironmentVariable(name, value->c_str());
            else
                platform::unsetEnvironmentVariable(name);
        }
    }

    // Writes the user's table.
    void writeTable(const std::string& lines) const {
        tree.makeDirectory("config/zidirid");
        tree.write("config/zidirid/printers", lines);
    }
    // One default printer "Office" spooling into the user's spool directory.
    void writeOfficeTable() const { writeTable(std::string("Office | ") + papers + " | 9 | 5 | 600 | spool | default\n"); }

    std::string userSpool() const { return tree / "state/zidirid/spool"; }
    std::vector<std::string> spooled() const {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(userSpool(), ignored))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // A fake `lp` first on PATH: writes its words, one a line, into
    // lp.words and what it read on its input into lp.file, then exits with
    // `status`.
    void installFakeLp(int status = 0) const {
        tree.makeDirectory("bin");
        const std::string script = tree.write(
            "bin/lp", "#!/bin/sh\nfor w in \"$@\"; do printf '%s\\n' \"$w\"; done > '" + (tree / "lp.words") +
                          "'\ncat > '" + (tree / "lp.file") +
                          "'\nexit " + std::to_string(status) + "\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const std::optional<std::string> path = platform::environmentVariable("PATH");
        platform::setEnvironmentVariable("PATH", ((tree / "bin") + ":" + path.value_or("/usr/bin:/bin")).c_str());
    }

    TestTree tree;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

// The value of a comment line of a document ("%%Pages:", ...); "" when it
// has none.
inline std::string documentComment(const std::string& document, const std::string& name) {
    const auto at = document.find("\n" + name + " ");
    if (at == std::string::npos)
        return std::string();
    const auto start = at + name.size() + 2;
    return document.substr(start, document.find('\n', start) - start);
}

// The inked box of each page (llx lly urx ury, all zero for an empty page)
// in what Ghostscript's bbox device printed.
inline std::vector<std::vector<double>> pageBoxes(const std::string& output) {
    std::vector<std::vector<double>> pages;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("%%HiResBoundingBox:", 0) != 0)
            continue;
        std::istringstream numbers(line.substr(19));
        std::vector<double> box(4);
        numbers >> box[0] >> box[1] >> box[2] >> box[3];
        pages.push_back(box);
    }
    return pages;
}
