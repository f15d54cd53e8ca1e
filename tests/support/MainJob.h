// What the tests of the main job (examples/print.tcl) share: the files it
// prints, the day it prints on, and the files a folder holds.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace mainJob {

// The file names of the eight diagrams in the four forms, sorted.
inline std::vector<std::string> expectedFiles() {
    std::vector<std::string> names;
    for (const char* diagram : {"cad_Orders", "ccd_Sales_Flow", "cod_Checkout", "dfd_Payments", "etd_Ordering",
                                "mgd_Messages", "std_OrderStates", "ucd_Shop"})
        for (const char* extension : {".ps", ".eps", ".wmf", ".emf"})
            names.push_back(std::string(diagram) + extension);
    std::sort(names.begin(), names.end());
    return names;
}

// The names of the entries of a folder, sorted; none when it is missing.
inline std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A script that runs `script` on one fixed day: the information boxes print
// the date, and two prints compared with each other may fall on either side
// of midnight.
inline std::string onAFixedDay(const std::string& script) {
    return "proc ::tcl::clock::seconds {} {return 1767268800}\nsource {" + script + "}\n";
}

// The scenario member that gives the fixture repository the main job's face.
inline const char* const variant = R"("repository": {"variants": ["main job"]})";

} // namespace mainJob
