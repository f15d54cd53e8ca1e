/*
 * Saves models as Tcl import scripts and checks the file, the answer of save(), the progress
 * printed and the messages posted. Some scripts are compared as whole text; others are also run
 * against stubs that record every call. A save also builds the graphic model (diagrams, boxes and
 * connectors), so its objects are read only after save() has returned. Variable names carry
 * serials that differ between runs, so scripts of two runs are compared only after
 * numberedVariables() has renumbered them. Another group of tests makes the save fail, or takes
 * classes away before or during it, and checks what is left.
 */
#include "foundation/VersionInformation.h"
#include "reveng/REAttrib.h"
#include "reveng/REClass.h"
#include "reveng/REConn.h"
#include "reveng/REDiagram.h"
#include "reveng/REGen.h"
#include "reveng/REGrClass.h"
#include "reveng/REGrDiagram.h"
#include "reveng/REGrGen.h"
#include "reveng/REGrModel.h"
#include "reveng/RELabel.h"
#include "reveng/REMethod.h"
#include "reveng/REParam.h"
#include "reveng/REScriptText.h"
#include "tests/reveng/FrontEndModel.h"
#include "tests/reveng/ImportScriptRunner.h"
#include "tests/reveng/ReFixture.h"
#include "tests/reveng/SavedRun.h"
#include "tests/support/TestTree.h"

#include <filesystem>
#include <map>
#include <memory>
#include <regex>

namespace {

// With no class there is nothing below the header but one empty line, while every progress line is
// still printed.
TEST_F(SaveTest, AnEmptyRunWritesTheHeader) {
    REDiagram run;
    EXPECT_EQ(save(run), 0);
    EXPECT_EQ(script(), header() + "\n");
    std::string expected;
    for (const char* line : progressLines)
        expected += std::string(line) + "\n";
    EXPECT_EQ(printed, expected);
}

// The choice is exact about case: "simple" in lower case gets the grid, just as an empty or any
// other name does.
TEST_F(SaveTest, AnyOtherAlgoChoosesTheGrid) {
    for (const char* algo : {"simple", "", "Grid"}) {
        REDefaults::setAlgo(algo);
        REDiagram run;
        EXPECT_EQ(save(run), 0);
        EXPECT_NE(printed.find("Calculating class sizes.\nSetting up grid placement.\n"),
                  std::string::npos)
            << algo;
    }
}

TEST_F(SaveTest, AMissingDirectoryAnswersOneAndSaysWhy) {
    REDiagram run;
    run.addClass("A", "");
    EXPECT_EQ(save(run, tree / "no/such/out.tcl"), 1);
    // The failure comes before the first progress line, so nothing at all is printed.
    EXPECT_EQ(printed, "");
    // This has to stop the test on failure, because last() is used right after it.
    ASSERT_GT(currentExceptionHandler().count(), 0);
    EXPECT_EQ(currentExceptionHandler().last()->number(), 10202);
    EXPECT_NE(std::string(currentExceptionHandler().last()->text().chars()).find("no/such/out.tcl"),
              std::string::npos);
}

// The base class gets a box at 0, 0 and the derived one stands 64 below its lower edge, with the
// rake's bar halfway. For a Shape 100 high, Circle is placed at y 164 and the bar at 132.
TEST_F(SaveTest, TheScriptOfASmallTree) {
    // The first text is put before the diagram's name, which gives PShapeTree for the tree rooted
    // at Shape.
    const String texts[9] = {"P", "", "", "", "", "", "", "", ""};
    REDiagram run(texts);
    REClass* shape = run.addClass("Shape", "");
    REAttrib* count = shape->addAttrib("count : int = 0", "");
    REClass* circle = run.addClass("Circle", "");
    REGen* gen = circle->addGeneralization(shape, 0);
    ASSERT_EQ(save(run), 0);

    ASSERT_NE(run.grModel, nullptr);
    ASSERT_EQ(run.grModel->diagrams.count(), 1);
    REGrDiagram* d = run.grModel->diagrams[0];
    ASSERT_EQ(d->boxes.count(), 2);
    REGrClass* b1 = d->boxes[0];
    REGrClass* b2 = d->boxes[1];
    const double w1 = b1->width, h1 = b1->height, w2 = b2->width, h2 = b2->height;
    // Both boxes are expected at x 0, with Shape the wider of the two.
    EXPECT_LE(w2, w1);
    const std::string D = id(d), S = id(shape);
    // Eight empty texts, which with the name before them make the nine arguments of a CAD or CDM
    // call.
    const std::string nine = " \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" ]\n";
    // Shape has an attribute and so gets a matrix with a row, saved before its box is added.
    // Circle has no members and gets only a box. The rake comes after both boxes, because it names
    // their variables.
    const std::string expected =
        header() + "\n#====================== Diagram: PShapeTree ==== upperLeft:0, 0\n" +
        "if [info exists debug] {puts \"CAD PShapeTree\"}\n" + "set " + D +
        " [ CAD new \"PShapeTree\"" + nine + "\n#------------------------ Class: Shape ----\n" +
        "if [info exists debug] {puts \"addClass Shape\"}\n" +
        "if [info exists debug] {puts \"CDM Shape\"}\n" + "set " + S + " [ CDM new \"Shape\"" +
        nine + "set " + id(count) + " [ $" + S + " addRow attribute ]\n" + "$" + id(count) +
        " setLabel name_type \"" + count->findLabel("name_type")->value().chars() + "\"\n" + "$" +
        S + " save\n" + "set " + id(b1) + " [ $" + D + " addNode cad_class 0 0 " + num(w1) + " " +
        num(h1) + " ]\n" + "$" + id(b1) + " setLabel name \"Shape\"\n" +
        "\n#------------------------ Class: Circle ----\n" +
        "if [info exists debug] {puts \"addClass Circle\"}\n" + "set " + id(b2) + " [ $" + D +
        " addNode cad_class 0 " + num(h1 + 64) + " " + num(w2) + " " + num(h2) + " ]\n" + "$" +
        id(b2) + " setLabel name \"Circle\"\n" + "set " + id(gen->grGen) + " [ $" + D +
        " addRake generalization $" + id(b1) + " $" + id(b2) + " " + num(w1 / 2) + " " + num(h1) +
        " " + num(w2 / 2) + " " + num(h1 + 64) + " " + num(h1 + 32) + " ]\n" + "$" + D +
        " save\n\n\n";
    EXPECT_EQ(script(), expected);

    const ImportScriptRun ran = runImportScript(target(), false);
    ASSERT_TRUE(ran.ok) << ran.error;
    const std::string label = count->findLabel("name_type")->value().chars();
    // A stub is numbered by the place of its call in this list, counted from 0, whether or not the
    // script keeps the result. The CAD is therefore stub1 and the CDM stub2, while the first box
    // is stub6, because the row, its label and the save took 3, 4 and 5. A call added in the
    // middle shifts every later number.
    const std::vector<std::string> calls = {
        "importTool",
        "CAD new PShapeTree {} {} {} {} {} {} {} {}",
        "CDM new Shape {} {} {} {} {} {} {} {}",
        "stub2 addRow attribute",
        "stub3 setLabel name_type {" + label + "}",
        "stub2 save",
        "stub1 addNode cad_class 0 0 " + num(w1) + " " + num(h1),
        "stub6 setLabel name Shape",
        "stub1 addNode cad_class 0 " + num(h1 + 64) + " " + num(w2) + " " + num(h2),
        "stub8 setLabel name Circle",
        "stub1 addRake generalization stub6 stub8 " + num(w1 / 2) + " " + num(h1) + " " +
            num(w2 / 2) + " " + num(h1 + 64) + " " + num(h1 + 32),
        "stub1 save"};
    EXPECT_EQ(ran.calls, calls);
}

// The first save marks the matrix, its rows and the "name" item's property as written, and the
// second leaves them out. Boxes, their labels and the "comp" property belong to the new diagram
// and are written each time.
TEST_F(SaveTest, ASecondSaveWritesBoxesAndLabelsButNoMatrixAgain) {
    REDiagram run;
    REClass* a = run.addClass("A", "");
    a->addAttrib("x", "");
    a->setProp("p", "v", "name");
    a->setProp("c", "v", "comp");
    ASSERT_EQ(save(run), 0);
    const std::string first = script();
    ASSERT_EQ(save(run), 0);
    const std::string second = script();
    EXPECT_NE(first.find("CDM new"), std::string::npos);
    EXPECT_NE(first.find("setProp p \"v\" name *"), std::string::npos);
    EXPECT_EQ(second.find("CDM new"), std::string::npos);
    EXPECT_EQ(second.find("addRow"), std::string::npos);
    EXPECT_EQ(second.find("setProp p "), std::string::npos);
    EXPECT_NE(second.find("addNode cad_class"), std::string::npos);
    EXPECT_NE(second.find("setLabel name \"A\""), std::string::npos);
    EXPECT_NE(second.find("setProp c \"v\""), std::string::npos);
}

// A front-end method of the test: posts a message, or destroys a class.
class ScriptedMethod : public REMethod {
public:
    ScriptedMethod(REDiagram* run, std::function<void()> act)
        : REMethod(run), act(std::move(act)) {}
    // Saving a run asks its methods this question, which lets a test act in the middle of a save.
    // It may be asked more than once, so the action has to bear repeating. No member is used after
    // act(), since the action may have destroyed this method.
    int isAccessor() override {
        act();
        return 1;
    }
    // What the action captures by reference must live as long as the run is being saved.
    std::function<void()> act;
};

// An error posted while the model is examined makes save() answer 1 before the target is touched.
// The old text stays, no second message is added, and no other file is left beside it.
TEST_F(SaveTest, AFailedDetectionLeavesThePreviousScript) {
    tree.write("out.tcl", "previous\n");
    REDiagram run;
    REClass* a = run.addClass("A", "");
    a->addReMethod(new ScriptedMethod(&run, [] { postMessage(ERROR, 210048) << "x"; }));
    EXPECT_EQ(save(run), 1);
    EXPECT_EQ(script(), "previous\n");
    EXPECT_EQ(currentExceptionHandler().count(), 1);
    EXPECT_EQ(tree.names(), std::vector<std::string>{"out.tcl"});

    // Nor is a file made that was not there.
    EXPECT_EQ(save(run, tree / "new.tcl"), 1);
    EXPECT_EQ(tree.names(), std::vector<std::string>{"out.tcl"});
}

// The script with the variable of every object numbered by its first use:
// two runs of one model draw different serials.
std::string numberedVariables(const std::string& script) {
    // A variable is one of these prefixes followed by at least four lower-case hex digits,
    // standing as a whole word. Names with another prefix pass through unchanged and would make
    // two runs differ.
    static const std::regex variable("\\b(mcls|prop|segm|attr|labl|parm|conn|gen|obj|modl|mthd|diag|clss)[0-9a-f]{4,}\\b");
    std::map<std::string, int> seen;
    std::string out;
    auto last = script.cbegin();
    for (std::sregex_iterator m(script.begin(), script.end(), variable), end; m != end; ++m) {
        out.append(last, (*m)[0].first);
        // The size is taken before the insertion, so a new variable gets the next number from 0,
        // and a known one keeps its own because emplace() does not overwrite. With serials,
        // mcls0a1f attr0a20 mcls0a1f becomes mcls#0 attr#1 mcls#0; the count is shared by all
        // prefixes.
        const auto found = seen.emplace((*m)[0].str(), static_cast<int>(seen.size())).first;
        out += (*m)[1].str() + "#" + std::to_string(found->second);
        last = (*m)[0].second;
    }
    // The text after the last variable; for a script without variables this is the whole of it.
    out.append(last, script.cend());
    return out;
}

// A front end's model of 16 classes in trees of 8, with an association of
// a class with itself and a pair associated both ways: several grid
// diagrams with neighbour boxes.
void heldModel(REDiagram& run) {
    // The held scripts depend on every number and link here, so a change to this model needs both
    // of them written anew.
    const std::vector<REClass*> all = frontEndModel(run, 16, 8, 7, 3);
    run.addConn("association", all[5], all[5])->setLabel("name", "self");
    run.addConn("association", all[3], all[0])->setLabel("name", "back");
}

// Its import script with either placement, held whole below the header:
// every box, connector, rake and bend, in order and in place.
TEST_F(SaveTest, AFrontEndModelsScriptIsWrittenAsHeld) {
    // The name also picks the held file, front_end_Simple.tcl or front_end_Grid.tcl, so its
    // spelling matters twice.
    for (const char* algo : {"Simple", "Grid"}) {
        SCOPED_TRACE(algo);
        REDefaults::setAlgo(algo);
        REDiagram run;
        heldModel(run);
        ASSERT_EQ(save(run), 0);
        const std::string written = script();
        // Checked first and then cut off, because the held files start below the header.
        ASSERT_EQ(written.compare(0, header().size(), header()), 0);
        const std::string held = readWholeFile(std::string(ZIDIRID_SOURCE_DIR) +
                                               "/tests/reveng/scripts/front_end_" + algo + ".tcl");
        EXPECT_EQ(numberedVariables(written.substr(header().size())), held);
    }
}

TEST_F(SaveTest, ASaveThatCannotWriteItsScriptKeepsEveryMarkForTheRetry) {
    // A model with a matrix, rows, a parameter and item properties; its
    // front end can make a directory where the script goes while the save
    // runs.
    std::string blockWith;
    const auto make = [&](REDiagram& run) {
        REClass* a = run.addClass("A", "");
        a->addAttrib("x : int", "");
        a->setProp("p", "v", "name");
        a->setProp("c", "v", "comp");
        REMethod* m = new ScriptedMethod(&run, [&] {
            // The directory may already be there when the method is asked again;
            // create_directory() then does nothing and reports no error.
            if (!blockWith.empty())
                std::filesystem::create_directory(blockWith);
        });
        a->addReMethod(m);
        m->addParam("n : int");
        REClass* b = run.addClass("B", "");
        run.addConn("assoc", a, b);
    };
    // A model that never met a failure gives the script that the retry has to match.
    REDiagram fresh;
    make(fresh);
    ASSERT_EQ(save(fresh, tree / "fresh.tcl"), 0);
    const std::string expected = numberedVariables(readWholeFile(tree / "fresh.tcl"));
    // These three pieces are what a repeated save leaves out. Without them in the reference, a
    // mark set too early could go unnoticed.
    ASSERT_NE(expected.find("CDM new"), std::string::npos);
    ASSERT_NE(expected.find("addRow"), std::string::npos);
    ASSERT_NE(expected.find("setProp p "), std::string::npos);

    REDiagram run;
    make(run);
    std::filesystem::create_directory(tree / "adir");
    struct Case {
        const char* what;
        std::string path;
        std::string madeDuring;
    };
    // The first two targets are bad from the start. The third is free when the save begins and
    // becomes a directory only while the model is examined, so a check made once at the beginning
    // cannot catch it.
    const Case cases[] = {
        {"a directory", tree / "adir", ""},
        {"no name", "", ""},
        {"a directory made while the save runs", tree / "late.tcl", tree / "late.tcl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        currentExceptionHandler().clear();
        blockWith = c.madeDuring;
        if (c.path.empty()) {
            // The output is captured by hand here and put into printed, so that the check for
            // "Finished." below serves all the cases.
            testing::internal::CaptureStdout();
            EXPECT_EQ(run.save(""), 1);
            printed = testing::internal::GetCapturedStdout();
        } else {
            EXPECT_EQ(save(run, c.path), 1);
        }
        // Otherwise the next case, or the retry, would still make the directory.
        blockWith.clear();
        ASSERT_GT(currentExceptionHandler().count(), 0);
        EXPECT_EQ(currentExceptionHandler().last()->number(), 10202);
        EXPECT_EQ(printed.find("Finished."), std::string::npos);
        // A failed save leaves no partial file behind: besides directories, only the reference
        // script may be there.
        for (const auto& entry : std::filesystem::directory_iterator(tree.path()))
            EXPECT_TRUE(entry.is_directory() || entry.path().filename() == "fresh.tcl") << entry.path();
    }
    currentExceptionHandler().clear();
    // The same run has now failed three times. Had any failure marked the matrix, a row or the
    // property as written, it would be missing here.
    ASSERT_EQ(save(run, tree / "retry.tcl"), 0);
    EXPECT_EQ(numberedVariables(readWholeFile(tree / "retry.tcl")), expected);
}

// The save walks over classes while their methods delete some of them, so it must not hold on to a
// class that has gone. B is deleted by a method of A before or after its own turn, and C by its
// own method.
TEST_F(SaveTest, ClassesDestroyedDuringTheDetectionAreNotVisited) {
    auto run = std::make_unique<REDiagram>();
    REClass* a = run->addClass("A", "");
    REClass* b = run->addClass("B", "");
    run->addConn("assoc", a, b);
    bool sawSaving = false;
    REDiagram* r = run.get();
    a->addReMethod(new ScriptedMethod(r, [&] {
        // On a repeated call B is no longer found, and nothing is deleted twice.
        if (REClass* victim = r->findClass("B"))
            delete victim;
        // saving() is true only while save() runs; it is checked again after the return.
        sawSaving = r->saving();
    }));
    // The method destroying itself and its class is survived too.
    REClass* c = run->addClass("C", "");
    c->addReMethod(new ScriptedMethod(r, [&] {
        if (REClass* victim = r->findClass("C"))
            delete victim;
    }));
    EXPECT_EQ(save(*run), 0);
    EXPECT_TRUE(sawSaving);
    EXPECT_FALSE(run->saving());
    // Only A survives, so no box in any diagram may belong to another class.
    for (int i = 0; i < run->grModel->diagrams.count(); ++i)
        for (int j = 0; j < run->grModel->diagrams[i]->boxes.count(); ++j)
            EXPECT_EQ(run->grModel->diagrams[i]->boxes[j]->cl, a);
    EXPECT_EQ(script().find("Connector"), std::string::npos);
    // The run is destroyed within the test, to show that it does not delete the lost classes a
    // second time.
    run.reset();
}

TEST_F(SaveTest, AnAssociationThatLostItsEndClassIsLeftOut) {
    for (const char* algo : {"Simple", "Grid"}) {
        REDefaults::setAlgo(algo);
        REDiagram run;
        REClass* a = run.addClass("A", "");
        REClass* b = run.addClass("B", "");
        REConn* conn = run.addConn("assoc", a, b);
        conn->setLabel("name", "toB");
        delete b;
        // Deleting a class clears the end of its association but leaves the association itself
        // alive. The save passes over it together with its label, and still answers 0.
        EXPECT_EQ(conn->end, nullptr);
        EXPECT_EQ(save(run), 0) << algo;
        EXPECT_EQ(script().find("addConn"), std::string::npos) << algo;
        EXPECT_EQ(script().find("toB"), std::string::npos) << algo;
    }
}

// A class taken out of its run, by either door, is saved as if it had been
// deleted: the same script but for the variables' serials.
TEST_F(SaveTest, AClassOutOfItsRunIsSavedAsADeletedOne) {
    using Build = void (*)(REDiagram&, REClass*, REClass*);
    // Each entry ties B, the class that will leave, to C in another way: by type name and
    // association end, by association start, as one of several derived classes, and as a base
    // class. Some add further classes, so that a tree remains to be placed.
    const std::pair<const char*, Build> models[] = {
        {"an attribute of the class's type and an association to it",
         [](REDiagram& run, REClass* b, REClass* c) {
             b->addAttrib("c : C", "");
             run.addConn("association", c, b);
         }},
        {"an association from it",
         [](REDiagram& run, REClass* b, REClass* c) { run.addConn("association", b, c); }},
        {"derived between two others",
         [](REDiagram& run, REClass* b, REClass* c) {
             run.addClass("D", "")->addGeneralization(c, 0);
             b->addAttrib("x : int", "");
             b->addGeneralization(c, 0);
             run.addClass("E", "")->addGeneralization(c, 0);
         }},
        {"a super class", [](REDiagram& run, REClass* b, REClass* c) {
             c->addGeneralization(b, 0);
             run.addClass("D", "")->addGeneralization(c, 0);
         }}};
    // The two ways out: the run gives up the class, or the class gives up its run. Both must have
    // the same effect.
    const std::pair<const char*, void (*)(REDiagram&, REClass*)> doors[] = {
        {"removeReComp", [](REDiagram& run, REClass* b) { run.removeReComp(b); }},
        {"reDiagram", [](REDiagram&, REClass* b) { b->setReDiagram(nullptr); }}};
    // Two placements, four models and two doors make sixteen comparisons, each pair of doors held
    // against one script from a deletion.
    for (const char* algo : {"Simple", "Grid"})
        for (const auto& [model, build] : models) {
            REDefaults::setAlgo(algo);
            std::string deleted;
            {
                REDiagram run;
                REClass* b = run.addClass("B", "");
                build(run, b, run.addClass("C", ""));
                // Deleted only after the model is built, so that its relations are there to be
                // undone.
                delete b;
                ASSERT_EQ(save(run), 0);
                deleted = numberedVariables(script());
            }
            for (const auto& [door, leave] : doors) {
                SCOPED_TRACE(std::string(algo) + ", " + model + ", " + door);
                REDiagram run;
                // Once out of the run, the class is the test's to destroy. It is declared after
                // the run and therefore goes first, while the run still exists.
                std::unique_ptr<REClass> b(run.addClass("B", ""));
                build(run, b.get(), run.addClass("C", ""));
                leave(run, b.get());
                ASSERT_EQ(save(run), 0);
                EXPECT_EQ(numberedVariables(script()), deleted);
            }
        }
}

// A limit that no tree can meet must not split it or drop classes. A single box is at least 120
// wide, already more than 100, and -1 is below any width.
TEST_F(SaveTest, ATreeWiderThanItsLimitStaysInOneDiagram) {
    for (double limit : {100.0, -1.0}) {
        REDefaults::MaxTreeWidth = limit;
        REDiagram run;
        REClass* root = run.addClass("Root", "");
        for (const char* name : {"A", "B", "C"})
            run.addClass(name, "")->addGeneralization(root, 0);
        EXPECT_EQ(save(run), 0) << limit;
        ASSERT_GE(run.grModel->diagrams.count(), 1);
        EXPECT_TRUE(run.grModel->diagrams[0]->name == "RootTree");
        // No class name here has a capital T, so one in a diagram's name can only come from the
        // ending Tree. Other diagrams may exist, but just one may be a tree, and it holds all four
        // boxes.
        int trees = 0;
        for (int i = 0; i < run.grModel->diagrams.count(); ++i)
            trees += run.grModel->diagrams[i]->name.indexOf('T') >= 0;
        EXPECT_EQ(trees, 1) << limit;
        EXPECT_EQ(run.grModel->diagrams[0]->boxes.count(), 4) << limit;
    }
}

} // namespace

namespace {

// Every kind of member, a generalization, an association routed with a
// bend, and properties of items: the script runs, and every variable is set
// before it is used (the stubs fail on an unset one).
TEST_F(SaveTest, AFullModelsScriptRuns) {
    // The grid placement is chosen for the bend: the addSegm call expected below comes from the
    // routed association.
    REDefaults::setAlgo("Grid");
    REDiagram run;
    REClass* a = run.addClass("A", "");
    REAttrib* attr = a->addAttrib("n : int = 1", "");
    // The third argument names a part of the attribute's item, and the script is expected to write
    // it after name_type, as in "name_type cl".
    attr->setProp("unit", "cm", "cl");
    REMethod* m = a->addMethod("get(x) : Node", "");
    m->addParam("x : int");
    m->setProp("kind", "query", "pe");
    REClass* b = run.addClass("B", "");
    b->addGeneralization(a, 0);
    REConn* conn = run.addConn("assoc", a, b);
    conn->setLabel("name", "owns");
    ASSERT_EQ(save(run), 0);
    const ImportScriptRun ran = runImportScript(target(), true);
    ASSERT_TRUE(ran.ok) << ran.error;
    // Looks for a piece anywhere within a call, so the stub numbers and the order of the calls do
    // not matter here.
    auto has = [&](const std::string& piece) {
        for (const std::string& call : ran.calls)
            if (call.find(piece) != std::string::npos)
                return true;
        return false;
    };
    // The type int is written as Integer for the attribute and the parameter alike: "n : int = 1"
    // arrives as "n : Integer = 1".
    for (const char* piece :
         {"setLabel name_type {n : Integer = 1}", "setProp unit cm name_type cl",
          "setProp kind query name_type pe", "addParam", "setLabel name_type {x : Integer}",
          "addRake generalization", "addConn assoc", "addSegm", "setLabel name owns"})
        EXPECT_TRUE(has(piece)) << piece;
}

} // namespace
