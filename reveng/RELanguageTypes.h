// The language type table the "name_type" parse resolves types with: one
// for the process, made at the first parse and kept. It is a script object
// too; the hold keeps a script from deleting it under the parsers.
#pragma once

#include "foundation/String.h"

class TclLangTypeTable;

class RELanguageTypes {
public:
    // True when `text` is a language type; `type` is then the text itself
    // when it also names a language type by the standard type of that name,
    // else the standard type it stands for.
    static bool standardTypeOf(const String& text, String& type);

    // The process's table, made on first use.
    static TclLangTypeTable& table();
};
