// `DotPathName`, a name whose parts are separated by "." (a qualified name
// of a customization or an item); "." alone is the root.
#pragma once

#include "foundation/String.h"

class DotPathName : public String {
public:
    explicit DotPathName(const char* text) : String(text) {}
    explicit DotPathName(const String& text) : String(text) {}

    // The text before the last "."; "." for the root and for a name whose
    // only "." is its first character; empty for a name without ".".
    String head() const;
    // The text after the last "."; empty for the root and for a name
    // without ".".
    String tail() const;
};
