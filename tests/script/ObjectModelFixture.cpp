// The interpreter fixture of the object-model tests.
#include "ObjectModelFixture.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageModule.h"
#include "script/TgTclInterp.h"

#include <cstdlib>

// Gives each test its own interpreter and turns the outcome of a script into values the test can
// compare. SetUp takes the interpreter that the new wrapper leaves in TgTclGlobs. Scripts go
// through eval, on which ok, failure and runCase build. The error numbers and texts are read from
// the interpreter's current return options, so a test must ask for them before it runs another
// script.
void ObjectModelTest::SetUp() {
    setMessageDirectory(ZIDIRID_SOURCE_DIR "/etc/message");
    wrapper_ = new TgTclInterp;
    interp = TgTclGlobs::interp;
    currentExceptionHandler().clear();
}

void ObjectModelTest::TearDown() {
    // The collector's settings go back first because restore() works on the interpreter, which
    // must not be used after its wrapper is deleted.
    collector_.restore(interp);
    delete wrapper_;
    interp = nullptr;
    currentExceptionHandler().clear();
}

int ObjectModelTest::eval(const std::string& script) {
    return Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
}

std::string ObjectModelTest::result() const {
    return Tcl_GetStringResult(interp);
}

std::string ObjectModelTest::ok(const std::string& script) {
    int code = eval(script);
    EXPECT_EQ(code, TCL_OK) << script << "\n -> " << result();
    return result();
}

namespace {

// The triples of the "ErrorStack" error code of the last error.
std::vector<std::vector<std::string>> errorTriples(Tcl_Interp* interp) {
    std::vector<std::vector<std::string>> triples;
    Tcl_Obj* options = Tcl_GetReturnOptions(interp, TCL_ERROR);
    // Tcl hands out the dictionary without a reference of its own. This one keeps it alive, and
    // with it the borrowed code, parts and words, until the texts are copied.
    Tcl_IncrRefCount(options);
    Tcl_Obj* key = Tcl_NewStringObj("-errorcode", -1);
    Tcl_IncrRefCount(key);
    Tcl_Obj* code = nullptr;
    Tcl_DictObjGet(nullptr, options, key, &code);
    int n = 0;
    Tcl_Obj** parts = nullptr;
    // Only a two-element code led by "ErrorStack" counts. A code such as "POSIX ENOENT {...}" has
    // three elements and gives an empty vector.
    if (code != nullptr && Tcl_ListObjGetElements(nullptr, code, &n, &parts) == TCL_OK && n == 2 &&
        std::string(Tcl_GetString(parts[0])) == "ErrorStack") {
        int m = 0;
        Tcl_Obj** list = nullptr;
        Tcl_ListObjGetElements(nullptr, parts[1], &m, &list);
        for (int i = 0; i < m; ++i) {
            int k = 0;
            Tcl_Obj** words = nullptr;
            Tcl_ListObjGetElements(nullptr, list[i], &k, &words);
            std::vector<std::string> triple;
            for (int j = 0; j < k; ++j) {
                triple.push_back(Tcl_GetString(words[j]));
            }
            triples.push_back(triple);
        }
    }
    Tcl_DecrRefCount(key);
    Tcl_DecrRefCount(options);
    return triples;
}

} // namespace

std::vector<int> ObjectModelTest::errorNumbers() const {
    std::vector<int> numbers;
    for (const auto& triple : errorTriples(interp)) {
        // A malformed entry still takes a place, as -1 here and as "" in errorTexts(), so both
        // vectors keep the same indexes.
        numbers.push_back(triple.size() == 3 ? std::atoi(triple[1].c_str()) : -1);
    }
    return numbers;
}

std::vector<std::string> ObjectModelTest::errorTexts() const {
    std::vector<std::string> texts;
    for (const auto& triple : errorTriples(interp)) {
        texts.push_back(triple.size() == 3 ? triple[2] : "");
    }
    return texts;
}

int ObjectModelTest::failure(const std::string& script) {
    int code = eval(script);
    EXPECT_EQ(code, TCL_ERROR) << script << "\n -> " << result();
    std::vector<int> numbers = errorNumbers();
    return numbers.empty() ? 0 : numbers.front();
}

bool ObjectModelTest::commandExists(const std::string& name) {
    return Tcl_FindCommand(interp, name.c_str(), nullptr, TCL_GLOBAL_ONLY) != nullptr;
}

std::ostream& operator<<(std::ostream& out, const ScriptCase& c) {
    return out << "{" << c.setup << "} {" << c.script << "}";
}

void ScriptCaseTest::runCase() {
    const ScriptCase& c = GetParam();
    ASSERT_EQ(eval(c.setup), TCL_OK) << c.setup << "\n -> " << result();
    if (c.error == 0) {
        EXPECT_EQ(ok(c.script), c.result);
    } else if (c.error < 0) {
        EXPECT_EQ(eval(c.script), TCL_ERROR) << result();
        // A plain Tcl error carries no numbered message at all.
        EXPECT_TRUE(errorNumbers().empty()) << result();
    } else {
        EXPECT_EQ(failure(c.script), c.error) << result();
    }
}
