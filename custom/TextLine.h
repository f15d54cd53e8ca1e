// `TextLine`: a text split into words at blanks and tabs, where a pair of
// double quotes keeps blanks inside one word. The word lists of module
// properties are read with it. As the separator and quote of field-splitting
// texts are process-wide, making a TextLine sets them for every one.
#pragma once

#include "foundation/SpecString.h"

class TextLine : public SpecString {
public:
    TextLine();
    explicit TextLine(const String& text);

    // Field i; a field of at least two characters that begins and ends with a
    // double quote loses the two quotes.
    String field(int i) const;
};
