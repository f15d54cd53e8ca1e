// What a printed file holds apart from its creation date: two prints of one
// drawing differ in that line only.
#pragma once

#include <regex>
#include <string>

inline std::string undated(const std::string& text) {
    static const std::regex date("%%CreationDate:[^\n]*\n");
    return std::regex_replace(text, date, "");
}
