// Enumerations as scripts see them: every enumeration that a remote interface
// declares has a table of {name, value} pairs, and the Tcl methods over the
// interface take and give the names. `TclAlternatives` looks names and values
// up in such a table; `parseEnumValue` and `lookupEnumValueName` are what the
// method handlers call, posting the messages a script sees for a name or a
// value that the table does not hold.
#pragma once

#include "foundation/String.h"

// One pair of an enumeration table. A table ends with {nullptr, -1}, so no
// enumeration can hold the value -1.
struct TclAlternative {
    const char* name;
    int value;
};

// A view of a table; it owns nothing and copies cost a pointer.
class TclAlternatives {
public:
    explicit TclAlternatives(const TclAlternative* table) : table_(table) {}

    // The value of the first pair whose name equals text byte for byte, or
    // -1.
    int valueOf(const char* text) const;
    // The name of the first pair of that value, or null.
    const char* nameOf(int value) const;

private:
    const TclAlternative* table_;
};

// The name of value; null after posting 113003 (the value, typeName) when no
// pair has it.
const char* lookupEnumValueName(int value, const TclAlternative* table, const char* typeName);

// What a word of several names makes: the OR of a set of flags; for an
// enumeration whose values are not flags, a value only when that OR is one
// of its values ("fixed dynamicFrozen" is no link status).
enum EnumWords { enumFlags, enumValue };

// The value of text: one name, or (a text with a blank or tab) a Tcl list of
// names whose values are OR-ed. 0; or -1 after posting 113002 (the unknown
// name, typeName, the table's names), with value unspecified. A list that
// Tcl cannot split also gives its Tcl error text as a message first. For an
// enumValue table an OR that is none of its values posts 113002 with the
// whole text.
int parseEnumValue(const char* text, int& value, const TclAlternative* table, const char* typeName,
                   EnumWords words = enumFlags);

// Every name of the table in table order, separated by ", ".
String enumNameList(const TclAlternative* table);
