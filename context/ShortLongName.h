// `ShortLongName`, the translation between the short names of the diagram
// vocabulary and their readable long names ("cad_class" and "CD Class"). Two
// process-wide dictionaries hold the pairs; the first translation in either
// direction fills both. Names compare with case.
#pragma once

#include "foundation/Dictionary.h"
#include "foundation/RTTI.h"
#include "foundation/String.h"

// Only static operations: no object of the class is ever made.
class ShortLongName : public virtual RTTI {
public:
    ~ShortLongName() override;
    void* castTo(const std::type_info& type) override;

    // The long name of a short name, or the empty text when it has none.
    static String shortToLong(const String& shortName);
    // The short name of a long name, or the empty text. A long name that
    // several short names share gives the one whose pair comes last.
    static String longToShort(const String& longName);
    // Puts every pair into both dictionaries, in the pair table's order.
    static void fill();

    // The dictionaries themselves, to look at (values are not owned by
    // them).
    static const Dictionary<String, String>& shortToLongTable();
    static const Dictionary<String, const String>& longToShortTable();
};
