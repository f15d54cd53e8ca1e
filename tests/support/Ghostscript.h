// Ghostscript run on a file the tests wrote: whether it is installed, and
// what one of its devices made of the file.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

// What Ghostscript made of a file.
struct GhostscriptRun {
    bool ok = false;
    std::string output;
    // From the bbox device: llx lly urx ury.
    double box[4] = {0, 0, 0, 0};
    bool hasBox = false;
};

inline bool ghostscriptAvailable() {
    return std::system("gs --version > /dev/null 2>&1") == 0;
}

// device: "bbox", "nullpage", ...; a run fails on a non-zero exit or
// "Error:" in what gs printed.
inline GhostscriptRun runGhostscript(const std::string& path, const std::string& device = "bbox",
                                     const std::string& extra = "") {
    GhostscriptRun run;
    const std::string command =
        "gs -q -dSAFER -dNOPAUSE -dBATCH " + extra + " -sDEVICE=" + device + " '" + path + "' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.ok = status == 0 && run.output.find("Error:") == std::string::npos;
    const auto at = run.output.find("%%HiResBoundingBox:");
    if (at != std::string::npos) {
        std::istringstream in(run.output.substr(at + 19));
        run.hasBox = static_cast<bool>(in >> run.box[0] >> run.box[1] >> run.box[2] >> run.box[3]);
    }
    return run;
}
