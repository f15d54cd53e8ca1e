// `LabSyntaxChecker`, one syntax of label words read from a pattern text: a word
// length count, ":", the bracketed set of characters allowed first in a word
// and the bracketed set allowed after it ("0:[][]" allows anything,
// "3:[A-Z][a-z0-9]" words of up to three characters). Blanks never count; a
// separator character starts a new word. Immutable once read; copying copies
// the two sets.
#pragma once

#include "foundation/BitSet.h"
#include "foundation/String.h"

#include <cstdint>

class LabSyntaxChecker {
public:
    // Reads `pattern`; words are at most `maximumLength` - 1 characters when the
    // maximum is enforced. Each character of `specials` is removed from both
    // sets, whatever the pattern says. A pattern that cannot be read gives a bad
    // checker, which rejects every non-blank character.
    LabSyntaxChecker(const String& pattern, int maximumLength, const char* specials);
    LabSyntaxChecker(const LabSyntaxChecker& other) = default;
    LabSyntaxChecker& operator=(const LabSyntaxChecker& other) = default;

    // 0 when `c` may stand at `position` of a word, else -1.
    int checkChar(unsigned char c, int position, bool enforceMaximum) const;
    // 0 when `text`, one word without its blanks, fits, else -1.
    int check(const String& text, bool enforceMaximum) const;
    // The same with the text split into words at `separator`.
    int check(const String& text, char separator, bool enforceMaximum) const;
    // The pattern could not be read.
    bool isBad() const { return maxLength == 0; }

    BitSet firstChars{256};
    BitSet otherChars{256};
    // Longest word when the maximum is enforced; 0 marks a bad pattern.
    int32_t maxLength = 0;
    // The pattern's count: 0 no limit; -1 a bad pattern.
    int32_t lengthLimit = -1;

private:
    int checkWords(const String& text, int separator, bool enforceMaximum) const;
    // Reads the set that opens at `at` into `set`; answers where reading goes
    // on.
    unsigned readSet(const String& pattern, unsigned at, BitSet& set);
};
