// The repository Tcl methods whose bodies content installs: without them
// installed, each fails with its own message, sends nothing and leaves no
// message pending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orb/tcl/TclResultHelpers.h"
#include "repository/tcl/ContentMethods.h"
#include "tests/repository/tcl/ScriptCases.h"

namespace {

const std::string orders = "Corp/Proj/Main/1/Analysis/Billing/Orders";
const std::string stock = "Corp/Proj/Main/1/Analysis/Billing/Stock";

class ContentMethodsMissing : public ScriptCases {
protected:
    // The base SetUp runs first, and the table is emptied before any test body starts, so every
    // call in the test finds no body installed.
    void SetUp() override {
        ScriptCases::SetUp();
        // contentMethods is not part of the fixture and outlives it. The copy kept here lets
        // TearDown put the table back; without it, later tests in the same process would run with
        // an empty one.
        installed_ = contentMethods;
        contentMethods = ContentMethods();
    }
    void TearDown() override {
        contentMethods = installed_;
        ScriptCases::TearDown();
    }

private:
    ContentMethods installed_;
};

TEST_F(ContentMethodsMissing, EachMethodFailsWithItsNameAndClass) {
    start();
    let("object", "PropertyObject", orders);
    let("keeper", "ItemKeeper", "images/ItemKeeper");
    let("matrix", "Matrix", stock);
    let("finder", "ItemFinder", "images/ItemFinder");
    let("item", "Item", "Corp/Proj/Main/1/Analysis/items/Sales/Orders/Customer");
    let("cv", "ConfigVersion", "Corp/Proj/Main/1");
    const int notInstalled = 210212;
    // One number is expected per call, so a usage failure (210023 with 113006) or a failed
    // conversion would show as a mismatch. The last list holds the quoted method and class the
    // message has to name.
    run({
        {"$object propertyDiffs $object {}",
         "",
         {notInstalled},
         {},
         {},
         {"\"propertyDiffs\"", "\"PropertyObject\""}},
        {"$keeper itemPropertyDiffs $keeper {}",
         "",
         {notInstalled},
         {},
         {},
         {"\"itemPropertyDiffs\"", "\"ItemKeeper\""}},
        {"$matrix loadRowData {} rows",
         "",
         {notInstalled},
         {},
         {},
         {"\"loadRowData\"", "\"Matrix\""}},
        {"$finder renameRefs $item n 0 $cv",
         "",
         {notInstalled},
         {},
         {},
         {"\"renameRefs\"", "\"ItemFinder\""}},
    });
    EXPECT_EQ(errorTriples()[0][0], "ERROR");
    EXPECT_EQ(commandHasErrors(), 0);
    // The rows word of loadRowData is a variable name, and the failed call must not have created
    // that variable.
    EXPECT_EQ(ok("info exists rows"), "0");
}

} // namespace
