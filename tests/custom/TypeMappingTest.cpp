// The database and language type tables: lookups in both directions with
// the bracket characters of each side, the open-array rule that differs
// between the two, records replaced in one dictionary and kept in the other,
// and the three record readers.
#include "tests/custom/TypeTableFixture.h"

#include "custom/CustomizationClasses.h"
#include "custom/DbBindTab.h"
#include "custom/DbTypeTable.h"
#include "custom/StdTypeTable.h"
#include "custom/TclLangTypeTable.h"

#include <functional>
#include <memory>

namespace {

// Runs lookups against a database table and a language table filled from the same record text, so
// that their common rules and their differences show side by side. A miss comes back as null and
// compares as an empty answer. Most tests put the records in directly with fill; the module test
// loads files from the installation instead, because there the order of the layers matters.
// Besides the answers, the tests check which warnings are printed at once and which messages are
// queued.
const char* const standardTypes = "s|1|255|0|0\nt|-1|0|0|0\n";

struct Answer {
    std::string name;
    std::string shortName;
    std::string stdTypeName;
    bool operator==(const Answer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Answer& a) {
    return out << "{" << a.name << " " << a.shortName << " " << a.stdTypeName << "}";
}

// The answer's three texts; all empty for a miss.
Answer answerOf(const MappedType* type) {
    if (!type)
        return {};
    return {type->name.chars(), type->shortName.chars(), type->stdTypeName.chars()};
}

class TypeMappings : public TypeTableTest {
protected:
    // A table of each kind over the records and the standard types.
    void fillBoth(const std::string& records, const std::string& standard = standardTypes) {
        fill(db, records);
        // An index is checked against the range of the standard type, so each table needs its own
        // standard records.
        fill(db.stdTypeTable, standard);
        fill(*lang, records);
        fill(lang->stdTypeTable, standard);
    }
    void SetUp() override {
        TypeTableTest::SetUp();
        lang.reset(TclLangTypeTable::create());
    }
    void TearDown() override {
        // The table is destroyed while what the base class set up still exists.
        lang.reset();
        TypeTableTest::TearDown();
    }

    DbTypeTable db;
    std::unique_ptr<TclLangTypeTable> lang;
};

TEST_F(TypeMappings, TypesMapBothWaysWithTheBracketsOfEachSide) {
    fillBoth("s|d|()\nt|a|[]\n");
    struct Case {
        const char* what;
        std::function<const MappedType*(DbTypeTable&)> db;
        std::function<const MappedType*(TclLangTypeTable&)> lang;
        Answer inDb = {};
        Answer inLang = {};
    };
    auto type = [](const char* text) {
        // The lambdas keep only the pointer, which holds because every text passed in is a string
        // literal.
        return Case{"", [=](DbTypeTable& t) { return t.getType(text); },
                    [=](TclLangTypeTable& t) { return t.getType(text); }};
    };
    auto byStd = [](const char* text) {
        return Case{"", [=](DbTypeTable& t) { return t.getTypeByStdTypeName(text); },
                    [=](TclLangTypeTable& t) { return t.getTypeByStdTypeName(text); }};
    };
    auto with = [](Case c, const char* what, Answer inDb, Answer inLang) {
        c.what = what;
        c.inDb = std::move(inDb);
        c.inLang = std::move(inLang);
        return c;
    };
    // Apart from outer blanks, the text asked for comes back as written and the other side gets
    // brackets of its own: with the record s|d|(), d[10] gives s(10) and s[10] gives d(10). For
    // t[][] the database answers a single mark, a[], while the language table keeps both, a[][].
    const Case cases[] = {
        with(type("d"), "a plain type", {"d", "d", "s"}, {"d", "d", "s"}),
        with(type(" d "), "a plain type with blanks", {"d", "d", "s"}, {"d", "d", "s"}),
        with(type("d(10)"), "indices in the target's brackets", {"d(10)", "d", "s(10)"},
             {"d(10)", "d", "s(10)"}),
        with(type("d[10]"), "indices in other brackets", {"d[10]", "d", "s(10)"},
             {"d[10]", "d", "s(10)"}),
        with(type("d (10)"), "a blank before the bracket", {}, {}),
        with(type("s"), "a standard name", {}, {}),
        with(type("a[]"), "an open array", {"a[]", "a", "t[]"}, {"a[]", "a", "t[]"}),
        with(byStd("s[10]"), "a standard type with an index", {"d(10)", "d", "s[10]"},
             {"d(10)", "d", "s[10]"}),
        with(byStd("s"), "a plain standard type", {"d", "d", "s"}, {"d", "d", "s"}),
        with(byStd(" s "), "a plain standard type with blanks", {"d", "d", "s"}, {"d", "d", "s"}),
        with(byStd("t[][]"), "an open array of two marks", {"a[]", "a", "t[][]"},
             {"a[][]", "a", "t[][]"}),
        with(byStd("t[]"), "an open array of one mark", {"a[]", "a", "t[]"}, {"a[]", "a", "t[]"}),
        with(byStd("d"), "a target name", {}, {}),
        with(byStd("x"), "no standard type", {}, {}),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MappedType* inDb = c.db(db);
        EXPECT_EQ(answerOf(inDb), c.inDb);
        // Compares pointers: a repeated lookup must return the same object, not an equal one.
        EXPECT_EQ(c.db(db), inDb);
        const MappedType* inLang = c.lang(*lang);
        EXPECT_EQ(answerOf(inLang), c.inLang);
        EXPECT_EQ(c.lang(*lang), inLang);
    }
    // A miss is silent; neither a warning nor a message may come from the lookups above.
    EXPECT_TRUE(warnings.printed.empty());
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

TEST_F(TypeMappings, AnIndexOutsideTheStandardRangeIsPrintedAndMisses) {
    fillBoth("s|d|()\n");
    EXPECT_EQ(db.getType("d(300)"), nullptr);
    // The same text misses again without a second warning, so 300 stands only once in the printed
    // list. The range of s is 1 to 255, which 300 exceeds and the 0 below falls short of.
    EXPECT_EQ(db.getType("d(300)"), nullptr);
    EXPECT_EQ(db.getTypeByStdTypeName("s[0]"), nullptr);
    EXPECT_EQ(warnings.printed, seen({{WARNING, 316002, {"300", "s", "1", "255"}},
                                      {WARNING, 316002, {"0", "s", "1", "255"}}}));
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

TEST_F(TypeMappings, APlainTypeMapsWithoutItsStandardTypeAndBracketsMustBeTwo) {
    // One bracket character and no standard types at all: a plain name needs neither.
    fillBoth("s|d|(\n", "");
    EXPECT_EQ(answerOf(db.getType("d")), (Answer{"d", "d", "s"}));
    // Now s has its range, so the misses below come from the single bracket and not from an absent
    // standard type.
    fillBoth("s|d|(\n");
    EXPECT_EQ(answerOf(db.getType("d(10)")), Answer{});
    EXPECT_EQ(answerOf(db.getTypeByStdTypeName("s[10]")), Answer{});
    EXPECT_EQ(answerOf(lang->getTypeByStdTypeName("s[10]")), Answer{});
    EXPECT_EQ(answerOf(lang->getType("d")), (Answer{"d", "d", "s"}));
}

TEST_F(TypeMappings, ALaterRecordOfAStandardNameWinsAndTheEarlierTargetStillMaps) {
    // Each record is destroyed once with the table (the sanitizer sees to it).
    fillBoth("s|d|()\ns|e|[]\nt|d|()\n");
    // The second record takes over s, so s[5] leads to e. The name d is still found, and its
    // answer is t from the third record.
    EXPECT_EQ(answerOf(db.getTypeByStdTypeName("s[5]")), (Answer{"e[5]", "e", "s[5]"}));
    EXPECT_EQ(answerOf(db.getType("e[5]")), (Answer{"e[5]", "e", "s[5]"}));
    EXPECT_EQ(answerOf(db.getType("d")), (Answer{"d", "d", "t"}));
    EXPECT_EQ(answerOf(lang->getType("e")), (Answer{"e", "e", "s"}));
    EXPECT_EQ(answerOf(lang->getTypeByStdTypeName("t")), (Answer{"d", "d", "t"}));
}

TEST_F(TypeMappings, TheReadersNameTheirOwnFileWhateverFileWasRead) {
    struct Case {
        const char* what;
        std::function<LangTable*()> make;
        const char* fileText;
    };
    const Case cases[] = {
        {"db_types", [] { return new DbTypeTable; }, "db_types.db_types"},
        {"lang_types", [] { return TclLangTypeTable::create(); }, "lang_types.lang_types"},
        {"db_binding", [] { return new DbBindTab; }, "db_binding.db_binding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Too few fields, too many and an empty middle field are each refused. The text is read
        // from a file of another name, yet 316001 carries the table's own.
        for (const char* text : {"a|b\n", "a|b|c|d\n", "a||c\n"}) {
            handler.clear();
            std::unique_ptr<LangTable> table(c.make());
            fill(*table, text);
            ASSERT_GT(handler.count(), 1);
            EXPECT_EQ(messages().back(), seen({{ERROR, 316001, {c.fileText}}})[0]);
        }
    }
    handler.clear();
    DbBindTab bindings;
    // Within one file the later k replaces the earlier one, and a comment is cut off together with
    // the blank before it. The last record ends in errors, but those read before it stay.
    fill(bindings, "k|first|f1\nk|second|f2\nj|b|f # comment\nbad\n");
    ASSERT_NE(bindings.bindings.find("k"), nullptr);
    EXPECT_STREQ(bindings.bindings.find("k")->binding.chars(), "second");
    EXPECT_STREQ(bindings.bindings.find("k")->format.chars(), "f2");
    EXPECT_STREQ(bindings.bindings.find("j")->format.chars(), "f");
    EXPECT_EQ(numbers(), (std::vector<int>{11006, 11008, 316001}));
}

} // namespace

namespace {

// The selected modules' files are layers between the installation's and the
// repository levels', in the order of the module set.
TEST_F(TypeMappings, TheModuleLayersFollowTheInstallationInTheOrderOfTheSet) {
    registerCustomizationClasses();
    install("stand_types", "a|1|1|0|0\nb|1|1|0|0\nc|1|1|0|0\n");
    install("modules", "m1\nm2\nm3\n");
    // This module has a directory but no table file, which must pass without a message.
    installation.tree.makeDirectory("first/modules/m3");
    installation.tree.write(installation.root("first", "modules/m1/etc/stand_types.stand_types"),
                            "b|2|2|0|0\nc|2|2|0|0\n");
    installation.tree.write(installation.root("first", "modules/m2/etc/stand_types.stand_types"),
                            "c|3|3|0|0\n");
    StdTypeTable table;
    table.load("stand_types", "stand_types");
    std::vector<int> highs;
    // Each name shows the last layer that has it: a the installation's 1, b the 2 of m1, and c the
    // 3 of m2, which replaces the 2 of m1.
    for (const char* name : {"a", "b", "c"})
        highs.push_back(table.infos.find(name) ? table.infos.find(name)->highIndex1 : -1);
    EXPECT_EQ(highs, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(handler.count(), 0);

    // A bad module file ends the load: the later module is not read.
    installation.tree.write(installation.root("first", "modules/m1/etc/stand_types.stand_types"),
                            "b|2\n");
    // A second table is needed, since the first holds the records of the earlier load.
    StdTypeTable stopped;
    stopped.load("stand_types", "stand_types");
    // The installation's 1 remains for c; had m2 been read after the failure, it would be 3.
    EXPECT_EQ(stopped.infos.find("c") ? stopped.infos.find("c")->highIndex1 : -1, 1);
    EXPECT_GT(handler.count(), 0);
    handler.clear();
}

} // namespace
