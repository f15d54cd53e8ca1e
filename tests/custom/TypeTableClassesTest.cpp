// The script classes of the type tables: the creation commands, the lookups
// and attributes with their word counts, the answer objects a table keeps
// and the deletes they refuse, objects that the generic constructor made,
// and the first lookup that fails with the messages of its load.
#include "tests/custom/TypeTableFixture.h"
#include "tests/support/HighBytes.h"

#include <regex>

namespace {

// Drives the table classes from scripts, where the name of an object is itself the command for
// further calls on it. Installation files are written before the lookups, because a table reads
// them at its first lookup and not when it is created. Scripts that must succeed go through ok,
// which gives their result; those that must fail go through failure, whose messages are compared
// with the expected ones. Deleting a table ends its answer objects, with bindings as the
// exception.
class TypeTableScripts : public TypeTableTest {
protected:
    // The messages of a script that must fail, oldest first.
    std::vector<Raised> failure(const std::string& script) {
        fails(script);
        std::vector<Raised> out;
        for (const auto& triple : errorTriples())
            if (triple.size() == 3)
                out.insert(out.begin(), {std::atoi(triple[1].c_str()), triple[2]});
        return out;
    }
};

// An empty error list means that the script must succeed with the given result; otherwise the
// result is not looked at.
struct ScriptCase {
    std::string what;
    std::string script;
    std::string result;
    std::vector<Expected> error;
};

TEST_F(TypeTableScripts, EachCreationCommandMakesANewUnloadedTableOfItsClass) {
    for (const char* cls : {"DbBindTab", "DbTypeTable", "LangTypeTable", "StdTypeTable"}) {
        SCOPED_TRACE(cls);
        const std::string command = std::string(cls) + "::createTable";
        // A creation command takes no further word. The message names the command and leaves empty
        // the parameter that holds the method's name for calls on an object.
        EXPECT_EQ(failure(command + " x"), raised({{ERROR, 210023, {command, ""}}}));
        const std::string table = ok(command);
        // A generated name is an at sign, the class name, hexadecimal digits and an ampersand, for
        // example @DbBindTab1a2f&.
        EXPECT_TRUE(std::regex_match(table, std::regex("@" + std::string(cls) + "[0-9a-f]+&")))
            << table;
        EXPECT_NE(ok(command), table);
        EXPECT_EQ(ok(table + " objType"), cls);
        EXPECT_EQ(ok(table + " isA LangTable"), "1");
    }
    EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

TEST_F(TypeTableScripts, LookupsAnswerTheTablesObjectsAndTheirAttributes) {
    install("stand_types", "string|1|255|0|0\ndecimal|1|38|0|38\n");
    install("db_types", "string|varchar|()\n");
    install("lang_types", "string|char|[]\n");
    install("db_binding", "int|bind_int|%d\n");
    const std::string st = ok("StdTypeTable::createTable");
    const std::string db = ok("DbTypeTable::createTable");
    const std::string lt = ok("LangTypeTable::createTable");
    const std::string bt = ok("DbBindTab::createTable");
    const std::string decimal = ok(st + " getType decimal(10,2)");
    const std::string varchar = ok(db + " getType varchar(20)");
    // Asked for in parentheses, the language type comes back in the brackets of its record:
    // string(5) gives char[5].
    const std::string chars = ok(lt + " getTypeByStdTypeName string(5)");
    const std::string binding = ok(bt + " getBinding int");
    // The attributes of types are read-only, so an extra word is an error that names the object
    // and the attribute. Those of a binding take one word to set and refuse two. A lookup without
    // a match is no error: it gives the empty text, or 0 for isStdType.
    const ScriptCase cases[] = {
        {"a standard type's name", decimal + " name", "decimal(10,2)", {}},
        {"its short name", decimal + " shortName", "decimal", {}},
        {"its first index", decimal + " index1", "10", {}},
        {"its second index", decimal + " index2", "2", {}},
        {"its count of indices", decimal + " nrIndices", "2", {}},
        {"whether it has brackets", decimal + " isArray", "1", {}},
        {"an attribute is not written",
         decimal + " index1 3",
         "",
         {{ERROR, 210023, {decimal, "index1"}}}},
        {"the same text, the same object", st + " getType decimal(10,2)", decimal, {}},
        {"a standard type", st + " isStdType string", "1", {}},
        {"a miss", st + " getType none", "", {}},
        {"a miss of isStdType", st + " isStdType none", "0", {}},
        {"a lookup takes one text", st + " getType", "", {{ERROR, 210023, {st, "getType"}}}},
        {"and no more", st + " isStdType a b", "", {{ERROR, 210023, {st, "isStdType"}}}},
        {"a database type", varchar + " name", "varchar(20)", {}},
        {"its standard type", varchar + " stdTypeName", "string(20)", {}},
        {"its short name", varchar + " shortName", "varchar", {}},
        {"a type's name is not written",
         varchar + " name x",
         "",
         {{ERROR, 210023, {varchar, "name"}}}},
        {"the same text, the same database type", db + " getType varchar(20)", varchar, {}},
        {"a database miss", db + " getTypeByStdTypeName none", "", {}},
        {"a language type", chars + " name", "char[5]", {}},
        {"its standard type", chars + " stdTypeName", "string(5)", {}},
        {"a language miss", lt + " getType none", "", {}},
        {"the language lookup takes one text",
         lt + " getType a b",
         "",
         {{ERROR, 210023, {lt, "getType"}}}},
        {"a binding", binding + " binding", "bind_int", {}},
        {"its format", binding + " format", "%d", {}},
        {"a binding's attribute takes one word to set",
         binding + " format a b",
         "",
         {{ERROR, 210023, {binding, "format"}}}},
        {"a missing binding", bt + " getBinding none", "", {}},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.error.empty())
            EXPECT_EQ(ok(c.script), c.result);
        else
            EXPECT_EQ(failure(c.script), raised(c.error));
    }
    // Table and script share one binding object, so another lookup shows the changed value and not
    // the text of the file.
    ok(binding + " binding changed");
    EXPECT_EQ(ok(bt + " getBinding int"), binding);
    EXPECT_EQ(ok(binding + " binding"), "changed");
}

TEST_F(TypeTableScripts, EachTableLoadsAtItsOwnFirstLookup) {
    install("stand_types", "s|1|255|0|0\n");
    install("db_types", "s|first|()\n");
    const std::string early = ok("DbTypeTable::createTable");
    // Both tables are made before the file changes, so the name each one answers shows when it
    // read the file.
    const std::string late = ok("DbTypeTable::createTable");
    EXPECT_EQ(ok(ok(early + " getTypeByStdTypeName s") + " name"), "first");
    install("db_types", "s|second|()\n");
    EXPECT_EQ(ok(ok(late + " getTypeByStdTypeName s") + " name"), "second");
    // This table was loaded from the first file and does not read the new one, so the new name
    // misses.
    EXPECT_EQ(ok(early + " getType second"), "");
}

TEST_F(TypeTableScripts, TheFirstLookupFailsWithTheMessagesOfItsLoadAndTheNextAnswers) {
    install("stand_types", "string|1|255|0|0\nbad|1\ndecimal|1|38|0|38\n");
    const std::string st = ok("StdTypeTable::createTable");
    // The record for string stands before the bad one and could be answered, yet the lookup that
    // triggers the load fails. The bad record has two fields where the others have five.
    EXPECT_EQ(failure(st + " getType string"),
              raised({{ERROR, 11006, {"3", "2", "5"}},
                      {ERROR, 11008, {}},
                      {ERROR, 316001, {"stand_types.stand_types"}}}));
    install("stand_types", "decimal|1|38|0|38\n");
    // The table counts as loaded after the failure. It kept string from before the bad record, and
    // decimal misses although the new file has it, so nothing was read again.
    EXPECT_NE(ok(st + " getType string"), "");
    EXPECT_EQ(ok(st + " getType decimal"), "");
}

TEST_F(TypeTableScripts, AnswerObjectsLiveAsLongAsTheirTableAndBindingsOutliveTheirs) {
    install("stand_types", "string|1|255|0|0\n");
    install("db_types", "string|varchar|()\n");
    install("db_binding", "int|bind_int|%d\n");
    const std::string st = ok("StdTypeTable::createTable");
    const std::string type = ok(st + " getType string");
    // The table keeps its answer objects and refuses their delete; a refused object stays usable
    // under the same name.
    EXPECT_EQ(failure(type + " delete"), raised({{ERROR, 210095, {type}}}));
    EXPECT_EQ(ok(st + " getType string"), type);
    EXPECT_EQ(ok(type + " name"), "string");

    const std::string db = ok("DbTypeTable::createTable");
    const std::string varchar = ok(db + " getType varchar");
    const std::string byStd = ok(db + " getTypeByStdTypeName string");
    EXPECT_EQ(failure(varchar + " delete"), raised({{ERROR, 210095, {varchar}}}));
    EXPECT_EQ(failure(byStd + " delete"), raised({{ERROR, 210095, {byStd}}}));
    // A surplus word is reported as such, ahead of the refusal.
    EXPECT_EQ(failure(varchar + " delete now"), raised({{ERROR, 210011, {}}}));

    ok(st + " delete");
    ok(db + " delete");
    for (const std::string& gone : {type, varchar, byStd})
        EXPECT_FALSE(commandExists(gone)) << gone;

    const std::string bt = ok("DbBindTab::createTable");
    const std::string binding = ok(bt + " getBinding int");
    EXPECT_EQ(failure(binding + " delete"), raised({{ERROR, 210095, {binding}}}));
    ok(bt + " delete");
    // The binding still answers after its table is gone, and the delete that was refused before
    // now succeeds.
    EXPECT_EQ(ok(binding + " binding"), "bind_int");
    ok(binding + " delete");
    EXPECT_FALSE(commandExists(binding));

    // Plain objects of the answer classes are no table's.
    ok("StdType new plain");
    ok("plain delete");
}

TEST_F(TypeTableScripts, AnObjectOfTheGenericConstructorHasNoTableBehindItsMethods) {
    const struct {
        const char* cls;
        const char* call;
    } cases[] = {
        {"DbTypeTable", "getType int"},   {"DbTypeTable", "getTypeByStdTypeName int"},
        {"LangTypeTable", "getType int"}, {"LangTypeTable", "getTypeByStdTypeName int"},
        {"StdTypeTable", "getType int"},  {"StdTypeTable", "isStdType int"},
        {"DbBindTab", "getBinding int"},  {"DbBinding", "binding"},
        {"DbBinding", "format x"},        {"DbType", "name"},
        {"LangType", "stdTypeName"},      {"StdType", "index1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.call);
        ok(std::string(c.cls) + " new x");
        // Attributes fail in the same way as lookups: 316003 names the object and its class, where
        // a miss in a real table would give an empty text.
        EXPECT_EQ(failure(std::string("x ") + c.call), raised({{ERROR, 316003, {"x", c.cls}}}));
        // Frees the name x for the next case; delete works although the other methods fail.
        ok("x delete");
    }
}

// The type tables hold Windows-1252: every byte 0x80 to 0xFF of a record
// arrives in a script as its Windows-1252 character.
TEST_F(TypeTableScripts, EveryByteOfATableReadsAsItsWindows1252Character) {
    const std::string high = highBytes();
    // The high bytes contain neither a bar nor a line end, so they stay within their two fields.
    install("db_binding", "int|" + high + "|" + high + "\n");
    const std::string binding = ok("[DbBindTab::createTable] getBinding int");
    for (const char* attribute : {"binding", "format"}) {
        SCOPED_TRACE(attribute);
        // A bracketed command, so each script below asks for the attribute afresh.
        const std::string text = "[" + binding + " " + attribute + "]";
        // The first byte, 0x80, is the euro sign in Windows-1252 with the character code 8364; the
        // last, 0xFF, keeps 255. The length of 128 shows that no byte was dropped or became two
        // characters.
        EXPECT_EQ(ok("scan [string index " + text + " 0] %c"), "8364");
        EXPECT_EQ(ok("scan [string index " + text + " end] %c"), "255");
        EXPECT_EQ(ok("string length " + text), "128");
    }
}

} // namespace
