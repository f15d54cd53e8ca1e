// VersionNumber: the text of a repository object's version ("1.2",
// "1.2.1"), kept free of white space and at most 20 characters long, and the
// rule by which a new version finds its number.
#pragma once

#include "foundation/SList.h"
#include "foundation/String.h"

class VersionNumber {
public:
    // Versions are stored in fields of this width.
    static constexpr unsigned maximumLength = 20;

    VersionNumber() = default;
    VersionNumber(const char* text) { set(text); }
    VersionNumber(const VersionNumber& other) { set(other.text_.chars()); }
    virtual ~VersionNumber() = default;

    VersionNumber& operator=(const VersionNumber& other);

    // The text without its white space, cut to its first 20 characters.
    void set(const char* text);

    const String& text() const { return text_; }

    // The next version number at a branch level. Level 1 counts the last
    // number up (1.2 gives 1.3, 7 gives 8); level n of 2 or more opens a
    // branch: the text ("0" when empty), n - 2 times ".0", then ".1" (level 2
    // of 1.2 gives 1.2.1). A result longer than 20 characters, or a last
    // number that cannot be counted up, gives the empty version number.
    VersionNumber next(int level) const;

    // The number for a new version based on this one, given the numbers
    // that exist: the shallowest free branch. Candidates are `next` of the
    // levels 10 down to 1; one is free when no existing number begins with
    // its text. The walk stops at the first candidate that is not free and
    // answers the last free one (empty when there was none); when all are
    // free, the level-1 candidate.
    VersionNumber nextFree(const SList<VersionNumber>& existing) const;

private:
    String text_;
};
