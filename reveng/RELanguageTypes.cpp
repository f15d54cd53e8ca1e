/*
 * Resolves a text to a standard type through one language type table, made and held on first use
 * and then shared by all callers.
 */
#include "reveng/RELanguageTypes.h"

#include "custom/LangType.h"
#include "custom/TclLangTypeTable.h"

TclLangTypeTable& RELanguageTypes::table() {
    static TclLangTypeTable* const kept = [] {
        TclLangTypeTable* made = TclLangTypeTable::create();
        made->hold();
        return made;
    }();
    return *kept;
}

bool RELanguageTypes::standardTypeOf(const String& text, String& type) {
    TclLangTypeTable& types = table();
    const LangType* found = types.getType(text);
    if (found == nullptr)
        return false;
    const LangType* byStandard = types.getTypeByStdTypeName(text);
    // The text stands only if the entry found by standard type bears exactly that name.
    type = byStandard != nullptr && byStandard->name == text ? text : found->stdTypeName;
    return true;
}
