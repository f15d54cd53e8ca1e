// The short and long names: translations both ways, the winners among
// repeated names, and filling both dictionaries once.
#include "context/ShortLongName.h"
#include "context/TypeNames.h"

#include "FreshProcess.h"

#include <gtest/gtest.h>

namespace {

// Several short names may share one long name, as "st" and "name_state" both give "State". A name
// without a translation answers the empty string, and so does the empty name itself.
TEST(ShortLongName, ShortToLong) {
    struct {
        const char* shortName;
        const char* longName;
    } cases[] = {
        {"cad_class", "CD Class"},
        {"constraint", "Constraint"},
        {"st", "State"},
        {"name_state", "State"},
        {"subject", "Subject"},
        {"return", "Return Type"},
        {"document", "Document"},
        {"ver_compl_trans", "Complex Transition"},
        {"hor_compl_trans", "Complex Transition"},
        // Constants without a pair, a name that is no constant, case.
        {"title", ""},
        {"Analysis", ""},
        {"Vertex", ""},
        {"Note", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortLongName::shortToLong(c.shortName), c.longName) << c.shortName;
}

// Going back, one short name has to win: "State" answers "st" and not "name_state", "Complex
// Transition" the vertical form. Case counts, so "Note" is found while "note" is not.
TEST(ShortLongName, LongToShortTakesTheLastOfRepeatedLongNames) {
    struct {
        const char* longName;
        const char* shortName;
    } cases[] = {
        {"State", "st"},
        {"Constraint", "constraint"},
        {"Note", "note"},
        {"Concurrent State Separator", "hor_state_sep"},
        {"Complex Transition", "ver_compl_trans"},
        {"Subject", "subject"},
        {"Sequence Diagram", "etd"},
        {"note", ""},
        {"State With Internal Actions", "state"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortLongName::longToShort(c.longName), c.shortName) << c.longName;
}

TEST(ShortLongName, TheShortNamesAreTheConstantsThemselves) {
    // A translation answers the constant's own buffer, so comparing it with
    // the constant needs no text comparison.
    EXPECT_EQ(ShortLongName::longToShort("Return Type").buffer(), propertyNames::return_.buffer());
    EXPECT_EQ(ShortLongName::longToShort("Class").buffer(), itemTypes::cl.buffer());
}

// This runs in fresh processes because the tables are shared by the whole process: translations
// made by other tests would have filled them, and the counts of 0 could not be seen.
TEST(ShortLongName, TheFirstTranslationEitherWayFillsBothOnce) {
    expectInFreshProcess([] {
        std::string faults;
        // Asking for a table and its count must not fill it, or the first translation below would
        // no longer be the one under test.
        noteUnless(faults, "short names before", ShortLongName::shortToLongTable().count(), 0u);
        noteUnless(faults, "long names before", ShortLongName::longToShortTable().count(), 0u);
        noteUnless(faults, "State", ShortLongName::longToShort("State"), "st");
        // The long names are three fewer, 186 against 189, since a repeated long name is a single
        // key.
        noteUnless(faults, "short names", ShortLongName::shortToLongTable().count(), 189u);
        noteUnless(faults, "long names", ShortLongName::longToShortTable().count(), 186u);
        // Filling again would put new long-name strings.
        const StringBuffer* before = ShortLongName::shortToLong("note").buffer();
        // The answer is of no interest here; the call is made because a lookup in this direction
        // could trigger a second filling.
        ShortLongName::longToShort("Note");
        noteUnless(faults, "refilled", ShortLongName::shortToLong("note").buffer() == before, true);
        return faults;
    });
    // A second process starts with empty tables again, so that this time the translation from
    // short to long is the one that fills them.
    expectInFreshProcess([] {
        std::string faults;
        noteUnless(faults, "cad_class", ShortLongName::shortToLong("cad_class"), "CD Class");
        noteUnless(faults, "long names", ShortLongName::longToShortTable().count(), 186u);
        const StringBuffer* before = ShortLongName::shortToLong("note").buffer();
        noteUnless(faults, "Note", ShortLongName::longToShort("Note"), "note");
        noteUnless(faults, "refilled", ShortLongName::shortToLong("note").buffer() == before, true);
        return faults;
    });
}

} // namespace
