// The parse of a "name_type" label text of an attribute, a method or a
// parameter: the member's name, its type resolved through the language
// type table, and the label text with the standard type name in place of a
// language type name, the writer's spacing and initial value kept.
#pragma once

#include "foundation/String.h"

class RENameType {
public:
    enum Member { attribute, method, parameter };

    RENameType(Member member, const String& text);

    String name;
    String type;
    String typeKind;
    String label;
};
