// `LangTabObject`, the parse of one type text: a name, optionally followed by
// one bracket group with one or two decimal indices ("string[10]",
// "decimal(10,2)") or by one of the open-array marks "[]" and "[][]". Every
// type table reads its texts through it.
#pragma once

#include "foundation/String.h"

class LangTabObject {
public:
    // Parses text at once.
    explicit LangTabObject(const String& text);

    // The text as given.
    String text;
    // Without leading and trailing blanks.
    String trimmedText;
    // What comes before the first opening bracket, blanks included; the
    // whole trimmed text when there is no bracket.
    String baseName;
    int index1 = 0;
    int index2 = 0;
    // 0 (no index or an open-array mark), 1 or 2.
    int nrIndices = 0;
    // 1 when the text has brackets.
    int isArray = 0;
    int valid = 0;

private:
    void parse();
};
