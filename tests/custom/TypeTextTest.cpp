// Type texts and the standard types: the parse of a text into its base name
// and indices, the lookups of a standard type table with their range checks
// and printed warnings, and the reading of a table's record file.
#include "tests/custom/TypeTableFixture.h"

#include "custom/LangTabObject.h"
#include "custom/StdTypeTable.h"

namespace {

// A record holds a name, the low and high bound of its first index, then those of its second. A
// first low bound of -1 lets the open form t[] be found in the look-ups below; string, bounded
// from 1 to 255, has no such form, so string[] misses.
const char* const standardTypes = "string|1|255|0|0\nt|-1|0|0|0\ndecimal|1|38|0|38\n";

TEST(LangTabObject, ATextIsANameWithAtMostOneGroupOfIndicesOrAnOpenArrayMark) {
    // An invalid text is compared by its kept text and the valid flag alone; the columns after
    // valid take part for valid rows.
    struct Case {
        const char* text;
        int valid;
        const char* baseName;
        int isArray;
        int nrIndices;
        int index1;
        int index2;
    };
    // The kind of bracket does not matter and the two need not match: string(10] reads like
    // string[10]. Outer blanks and tabs go, but a blank before the bracket stays in the base name,
    // so "string [10]" gives "string ". One or two empty square pairs mark an open array, with
    // isArray 1 and nrIndices 0; a third pair, or empty round brackets, make the text invalid.
    const Case cases[] = {
        {" string ", 1, "string", 0, 0, 0, 0},
        {"\tstring\t", 1, "string", 0, 0, 0, 0},
        {"string[10]", 1, "string", 1, 1, 10, 0},
        {"string(10]", 1, "string", 1, 1, 10, 0},
        {"string{10)", 1, "string", 1, 1, 10, 0},
        {"decimal(10,2)", 1, "decimal", 1, 2, 10, 2},
        {"string [10]", 1, "string ", 1, 1, 10, 0},
        {"[10]", 1, "", 1, 1, 10, 0},
        {"t[]", 1, "t", 1, 0, 0, 0},
        {"t[][]", 1, "t", 1, 0, 0, 0},
        {"t()", 0, "t", 1, 0, 0, 0},
        {"t[][][]", 0, "t", 1, 0, 0, 0},
        {"string[10,]", 0, "string", 1, 1, 10, 0},
        {"string[ 10]", 0, "string", 1, 0, 0, 0},
        {"string[10 ]", 0, "string", 1, 1, 10, 0},
        {"string[1,2,3]", 0, "string", 1, 2, 1, 2},
        {"string[]x", 0, "string", 1, 0, 0, 0},
        {"m[3][4]", 0, "m", 1, 0, 0, 0},
        {"string]10[", 0, "", 0, 0, 0, 0},
        {"string[10", 0, "", 0, 0, 0, 0},
        {"string10]", 0, "", 0, 0, 0, 0},
        {"string[a]", 0, "string", 1, 0, 0, 0},
        // Superscripts are no decimal digits: no index, however many.
        {"string[\xB3]", 0, "", 0, 0, 0, 0},
        {"string[1\xB2]", 0, "", 0, 0, 0, 0},
        {"string[\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9"
         "\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9]",
         0, "", 0, 0, 0, 0},
        {"", 0, "", 0, 0, 0, 0},
        {"   ", 0, "", 0, 0, 0, 0},
        // Digits beyond an int read as the largest int, which no range holds.
        {"string[99999999999]", 1, "string", 1, 1, 2147483647, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LangTabObject parsed{String(c.text)};
        // The text member keeps the text as given, blanks included; the trimmed form is a member
        // of its own.
        EXPECT_STREQ(parsed.text.chars(), c.text);
        EXPECT_EQ(parsed.valid, c.valid);
        if (!c.valid)
            continue;
        EXPECT_STREQ(parsed.baseName.chars(), c.baseName);
        EXPECT_EQ(parsed.isArray, c.isArray);
        EXPECT_EQ(parsed.nrIndices, c.nrIndices);
        EXPECT_EQ(parsed.index1, c.index1);
        EXPECT_EQ(parsed.index2, c.index2);
    }
    // Trimming works on the two ends and leaves the blank between a and b.
    EXPECT_STREQ(LangTabObject(String("  a b  ")).trimmedText.chars(), "a b");
}

class StandardTypes : public TypeTableTest {};

TEST_F(StandardTypes, ATextFindsTheRecordOfItsBaseNameAndKeepsItsFirstAnswer) {
    StdTypeTable table;
    fill(table, standardTypes);
    // The defaults let a text without a type be written as the text and a null name.
    struct Case {
        const char* text;
        const char* name; // null: no type
        const char* shortName = nullptr;
        int isArray = 0;
        int nrIndices = 0;
        int index1 = 0;
        int index2 = 0;
    };
    // "string [10]" and "[10]" parse as valid type texts, yet they miss here because no record has
    // the name "string " or the empty name. "String" misses because names are matched with their
    // case.
    const Case cases[] = {
        {" string ", "string", "string", 0, 0, 0, 0},
        {"string[10]", "string[10]", "string", 1, 1, 10, 0},
        {"string(10]", "string(10]", "string", 1, 1, 10, 0},
        {"t[]", "t[]", "t", 1, 0, 0, 0},
        {"t[][]", "t[][]", "t", 1, 0, 0, 0},
        {"decimal(10,2)", "decimal(10,2)", "decimal", 1, 2, 10, 2},
        {"string [10]", nullptr},
        {"string[10,]", nullptr},
        {"string[ 10]", nullptr},
        {"string[]x", nullptr},
        {"m[3][4]", nullptr},
        {"[10]", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"string[]", nullptr},
        {"String", nullptr},
        {"none", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StdType* type = table.getType(c.text);
        // This asks after getType has answered for the same text, so both ways of asking must
        // agree on one table.
        EXPECT_EQ(table.isStdType(c.text), c.name ? 1 : 0);
        if (!c.name) {
            EXPECT_EQ(type, nullptr);
            continue;
        }
        ASSERT_NE(type, nullptr);
        EXPECT_STREQ(type->name.chars(), c.name);
        EXPECT_STREQ(type->shortName.chars(), c.shortName);
        EXPECT_EQ(type->isArray, c.isArray);
        EXPECT_EQ(type->nrIndices, c.nrIndices);
        EXPECT_EQ(type->index1, c.index1);
        EXPECT_EQ(type->index2, c.index2);
        // Pointer equality is meant: a repeated look-up hands out the object of the first one, not
        // an equal copy.
        EXPECT_EQ(table.getType(c.text), type);
        // The key is the text exactly as asked. For " string " the key keeps its blanks while the
        // name of the type is trimmed.
        EXPECT_EQ(table.types.find(c.text), type);
    }
    // Two texts with the same name and index still get separate types, since the table keeps its
    // answers by text.
    EXPECT_NE(table.getType("string(10]"), table.getType("string[10]"));
    EXPECT_NE(table.getType("string"), table.getType(" string "));
    // The misses above are silent too. An unknown name, a text that does not parse and the open
    // form of string leave neither a message nor a warning.
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
    EXPECT_TRUE(warnings.printed.empty());
}

// A warning carries the index, the type name and the low and high bound it failed against. For
// t[256,7] both indices are out of range, but the first one ends the check, so 7 is not reported.
TEST_F(StandardTypes, AnIndexOutsideItsRangeIsPrintedOnceAndMisses) {
    const char* const ranges = "t|1|255|0|0\n";
    struct Case {
        const char* text;
        bool found;
        std::vector<Expected> printed;
    };
    // The order of the rows matters. The second t[0] prints nothing because the table has already
    // answered that text with a miss.
    const Case cases[] = {
        {"t[10]", true, {}},
        {"t[255]", true, {}},
        {"t[10,2]", false, {{WARNING, 316002, {"2", "t", "0", "0"}}}},
        {"t[0]", false, {{WARNING, 316002, {"0", "t", "1", "255"}}}},
        {"t[256,7]", false, {{WARNING, 316002, {"256", "t", "1", "255"}}}},
        {"t[0]", false, {}},
        {"t[]", false, {}},
    };
    // Each table warns once for a text, so getType and isStdType need a table of their own for
    // both to show the warning.
    StdTypeTable byType;
    StdTypeTable byTest;
    fill(byType, ranges);
    fill(byTest, ranges);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        warnings.printed.clear();
        EXPECT_EQ(byType.getType(c.text) != nullptr, c.found);
        EXPECT_EQ(warnings.printed, seen(c.printed));
        // The list is emptied between the two calls, so that the warning of the first is not taken
        // for one of the second.
        warnings.printed.clear();
        EXPECT_EQ(byTest.isStdType(c.text), c.found ? 1 : 0);
        EXPECT_EQ(warnings.printed, seen(c.printed));
    }
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

// Reading stops at the first bad record: in the case of the missing field a stays, b is refused,
// and c is not read although it is well formed.
TEST_F(StandardTypes, ABadRecordKeepsTheRecordsBeforeItAndNamesTheTableFile) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<const char*> names;
        std::vector<int> numbers;
    };
    // The first case also shows that "!" separates fields as "|" does, with blanks around it
    // allowed, and that empty lines and text from "#" on are skipped.
    const Case cases[] = {
        {"numbers in three forms",
         "a|0x10|010|-1|0 # comment\n\n# only a comment\nb ! 1 ! 2 ! 3 ! 4\n",
         {"a", "b"},
         {}},
        {"nothing", "", {}, {}},
        {"a missing field", "a|1|2|3|4\nb|1|2|3\nc|1|2|3|4\n", {"a"}, {11006, 11008, 316001}},
        {"an empty field", "a||2|3|4\n", {}, {11006, 11008, 316001}},
        {"a field that is no number", "a|1|x|3|4\n", {}, {11006, 11010, 316001}},
        {"too many fields", "a|1|2|3|4|5\nb|1|2|3|4\n", {"a"}, {11006, 11007, 316001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handler.clear();
        StdTypeTable table;
        fill(table, c.text);
        std::vector<const char*> names;
        for (const char* name : {"a", "b", "c"})
            if (table.infos.find(name))
                names.push_back(name);
        EXPECT_EQ(names.size(), c.names.size());
        EXPECT_EQ(numbers(), c.numbers);
        // The guard keeps back() from an empty list. Where a read fails, the message about the
        // table file comes last, after those about the record.
        if (!c.numbers.empty()) {
            EXPECT_EQ(messages().back(), seen({{ERROR, 316001, {"stand_types.stand_types"}}})[0]);
        }
    }
    // Numbers follow the C notation: 0x10 is 16 and 010 is octal 8. A low bound above its high
    // bound is stored as it stands.
    StdTypeTable table;
    fill(table, "a|0x10|010|-1|0\n");
    const StdTypeInfo* a = table.infos.find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->lowIndex1, 16);
    EXPECT_EQ(a->highIndex1, 8);
    EXPECT_EQ(a->lowIndex2, -1);

    handler.clear();
    StdTypeTable unreadable;
    unreadable.loaded = 1;
    // With no file at the path, 316001 comes alone, without the record messages that precede it
    // for a bad record.
    unreadable.readFile(PathName((installation.tree / "none").c_str()));
    EXPECT_EQ(numbers(), std::vector<int>{316001});
}

// The index 50 lies outside 1 to 9 but inside 1 to 99, so t[50] is found just if the second record
// replaced the first. The second fill adds u and leaves t in place.
TEST_F(StandardTypes, ALaterRecordOfANameReplacesTheEarlierOne) {
    StdTypeTable table;
    fill(table, "t|1|9|0|0\nt|1|99|0|0\n");
    fill(table, "u|1|1|0|0\n");
    EXPECT_NE(table.getType("t[50]"), nullptr);
    EXPECT_NE(table.getType("u"), nullptr);
}

} // namespace
