// The language type table the "name_type" parse resolves types with: one
// for the process, made at the first parse.
#pragma once

#include "foundation/String.h"

class RELanguageTypes {
public:
    // True when `text` is a language type; `type` is then the text itself
    // when it also names a language type by the standard type of that name,
    // else the standard type it stands for.
    static bool standardTypeOf(const String& text, String& type);
};
