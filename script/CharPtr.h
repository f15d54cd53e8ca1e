// `CharPtr`, the key of the callback tables of the Tcl classes: a plain
// pointer to a NUL-terminated method name that the table does not copy. The
// text must outlive the table: method tables are static, and the names a
// script class declares are kept by the class for the whole run.
#pragma once

#include <compare>
#include <cstdint>
#include <cstring>

class CharPtr {
public:
    CharPtr(const char* text = "") : text_(text) {}

    const char* text() const { return text_; }

    friend bool operator==(const CharPtr& a, const CharPtr& b) {
        return std::strcmp(a.text_, b.text_) == 0;
    }
    // Byte order of the texts.
    friend std::strong_ordering operator<=>(const CharPtr& a, const CharPtr& b) {
        return std::strcmp(a.text_, b.text_) <=> 0;
    }

private:
    const char* text_;
};

// The text hash of the system applied to the name (see `hashString`).
int32_t hashCharPtr(const CharPtr& key);
