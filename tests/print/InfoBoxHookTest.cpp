// The script's info box on every page of a print-out made by a script: the
// lent device object and its methods, failures reported as background
// errors while printing goes on, and one body serving every print-out class.
#include "print/PrintClasses.h"
#include "print/PrintOut.h"
#include "repository/tcl/RepositoryClasses.h"

#include "foundation/ExceptionHandler.h"
#include "graphics/GrObject.h"
#include "graphics/GrPicture.h"
#include "graphics/PrintDevice.h"
#include "script/TclObject.h"
#include "tests/orb/OrbTclFixture.h"
#include "tests/support/RecordingDevice.h"

#include <algorithm>

namespace {

// Prints a fixed drawing through a device that records its calls as strings, then compares those
// calls and the script's variables with what a printInfoBox body written in Tcl should have
// caused. A test usually defines the body on DiagramPrintOut first, gets a print-out from
// printOut, and runs printPages on a SheetDevice. Failures of the body arrive through tgtkerror,
// which the fixture replaces with a proc that collects them in ::background for backgroundErrors
// to read. The interpreter's globals last for a whole test, so loops over several cases reset them
// between prints.
class SheetDevice : public RecordingDevice, public PrintDevice {
public:
    SheetDevice() { setSize(600, 800); }
    int beginDocument(const String&, std::FILE*, PreviewDevice*) override { return 0; }
    void endDocument(PreviewDevice*) override {}
    void beginPage() override { calls.push_back("beginPage"); }
    void endPage() override { calls.push_back("endPage"); }
    // The base call keeps the device's real zoom in step, while the recorded entry lets a test see
    // where the zoom falls among the drawing calls.
    void setZoom(float z) override {
        GrDevice::setZoom(z);
        calls.push_back("zoom " + number(z));
    }
};

// One box as wide as two pages of the sheet at scale 1.
class Wide : public GrObject {
public:
    explicit Wide(GrPicture* picture) : GrObject(picture) { visible = 1; }
    // Draws nothing, so any draw call a SheetDevice records comes from the info box and not from
    // the picture.
    void draw() override {}
    void erase() override {}
    bool contains(const FPoint&) const override { return false; }
    FRectangle boundingBox() const override { return FRectangle(FPoint(0, 0), 1000, 100); }
};

class InfoBoxHook : public OrbTclFixture<::testing::Test> {
protected:
    void SetUp() override {
        OrbTclFixture<::testing::Test>::SetUp();
        registerRepositoryClasses();
        registerPrintClasses();
        // lappend creates ::background at the first failure; until then the variable does not
        // exist.
        ok("proc tgtkerror {message} {lappend ::background $message}");
    }
    void TearDown() override {
        // The script made these print-outs and they only borrow the fixture's picture, so the
        // pointer is taken back before the base class tears down. Each one must still exist here.
        for (PrintOut* po : made)
            po->setPicture(nullptr);
        OrbTclFixture<::testing::Test>::TearDown();
    }

    // A print-out of the class made by the script, printing the wide box
    // over two pages at scale 1.
    PrintOut& printOut(const std::string& cls, std::string& name) {
        // The fixed scale keeps the 1000 wide box from being shrunk onto one 600 wide sheet, which
        // the tests that expect two pages rely on.
        name = ok(cls + " new -autoScale 0 -scale 1");
        auto* po = dynamic_cast<PrintOut*>(TclObject::find(name.c_str(), false));
        EXPECT_NE(po, nullptr);
        po->setPicture(&picture);
        made.push_back(po);
        return *po;
    }
    std::vector<std::string> backgroundErrors() {
        std::vector<std::string> out;
        // An unset variable makes the eval fail, which here means that no error was reported.
        if (eval("set ::background") != TCL_OK)
            return out;
        Tcl_Obj* list = Tcl_GetObjResult(interp);
        int n = 0;
        Tcl_Obj** items = nullptr;
        // The element array belongs to the list in the interpreter's result, so the strings are
        // copied out before another script runs.
        Tcl_ListObjGetElements(nullptr, list, &n, &items);
        for (int i = 0; i < n; ++i)
            out.push_back(Tcl_GetString(items[i]));
        return out;
    }

    // Declared before wide, whose initializer takes its address, and so destroyed after it.
    GrPicture picture;
    Wide wide{&picture};
    std::vector<PrintOut*> made;
};

TEST_F(InfoBoxHook, WithoutABodyEveryPageReportsItInTheBackground) {
    std::string name;
    PrintOut& po = printOut("CADPrintOut", name);
    SheetDevice device;
    po.printPages(device);
    // The counter starts at 1 and ends one past the last page, so 3 means that both pages were
    // gone through.
    EXPECT_EQ(po.currentPageNo, 3);
    EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(), "endPage"), 2);
    const auto errors = backgroundErrors();
    ASSERT_EQ(errors.size(), 2u);
    for (const auto& e : errors)
        EXPECT_NE(e.find("The class \"CADPrintOut\" has no body for \"printInfoBox\" yet."), std::string::npos)
            << e;
}

TEST_F(InfoBoxHook, OneBodyServesEveryClassAndDrawsBeforeTheDrawing) {
    // Each call appends four words to ::seen, so page one fills indexes 0 to 3 and page two 4 to
    // 7. The faulty drawLine is caught inside the body, so it adds its error number to ::codes
    // without becoming a background error.
    ok(R"(method DiagramPrintOut::printInfoBox {po dev} {
        lappend ::seen $po $dev [$dev width] [$dev height]
        $dev drawLine 0 0 100 10
        $dev drawString 5 6 "Page [$po currentPageNo]" Arial-bold-12-0
        set ::device $dev
        if {[catch {$dev drawLine 1 2 x 4} ::lineError]} {lappend ::codes [lindex $::errorCode 1 0 1]}
    })");
    for (const char* cls : {"CADPrintOut", "CCDPrintOut", "CODPrintOut", "DFDPrintOut", "ETDPrintOut",
                            "MGDPrintOut", "STDPrintOut", "UCDPrintOut"}) {
        SCOPED_TRACE(cls);
        ok("set ::seen {}; set ::codes {}");
        std::string name;
        PrintOut& po = printOut(cls, name);
        po.landscape = 1;
        SheetDevice device;
        po.printPages(device);
        EXPECT_TRUE(backgroundErrors().empty());
        // The device is the sheet as the device holds it, not turned.
        const std::string seen = ok("set ::seen");
        EXPECT_NE(seen.find(name), std::string::npos);
        EXPECT_EQ(ok("lindex $::seen 2"), "600.000000");
        EXPECT_EQ(ok("lindex $::seen 3"), "800.000000");
        // Indexes 1 and 5 are the device names given on page one and page two.
        EXPECT_NE(ok("lindex $::seen 1"), ok("lindex $::seen 5")) << "a device object per call";
        EXPECT_EQ(ok("set ::codes"), "210048 210048");
        // ::device still holds the name from the last page, but its command must be gone once
        // printing is over, so a script cannot draw through a name it kept.
        EXPECT_EQ(ok("info commands $::device"), "");
        // On each page: the setup, the box at zoom 1, then the drawing's zoom.
        std::vector<std::string> page1(std::find(device.calls.begin(), device.calls.end(), "beginPage"),
                                       std::find(device.calls.begin(), device.calls.end(), "endPage"));
        const std::vector<std::string> expected = {
            "beginPage",
            "zoom 1",
            "drawLine 0,0 100,10 pen 0/0/#0#0#0",
            "drawString 5,6 \"Page 1\" Arial-bold-12-0 #0#0#0 #255#255#255",
            "zoom 1",
        };
        // Guards the begin() + 5 below against a page with fewer calls.
        ASSERT_GE(page1.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(page1.begin(), page1.begin() + 5), expected);
        EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(),
                             "drawString 5,6 \"Page 2\" Arial-bold-12-0 #0#0#0 #255#255#255"),
                  1);
    }
}

TEST_F(InfoBoxHook, AFailingBodyDoesNotStopThePrint) {
    ok(R"(method DiagramPrintOut::printInfoBox {po dev} {
        if {[$po currentPageNo] == 1} {error "no box on page one"}
        $dev drawLine 0 0 1 1
    })");
    std::string name;
    PrintOut& po = printOut("STDPrintOut", name);
    SheetDevice device;
    po.printPages(device);
    EXPECT_EQ(po.currentPageNo, 3);
    const auto errors = backgroundErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no box on page one"), std::string::npos) << errors[0];
    // On page one the error leaves the body before drawLine is reached; page two passes the test
    // and draws the single line.
    EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(), "drawLine 0,0 1,1 pen 0/0/#0#0#0"), 1);
}

// The box's background error is about the box: its own failure, named,
// and none of the print's messages pending (a font's), which stay the
// print's.
TEST_F(InfoBoxHook, TheBackgroundErrorHoldsTheBoxsOwnFailure) {
    struct Case {
        const char* body;
        const char* shown;
    };
    // The last two bodies raise no error but leave with an unusual return code, which must be
    // reported as well.
    const Case cases[] = {
        {"error {no room for the box}", "[210048]: Tcl error: no room for the box"},
        {"$dev width x", "[210023]"},
        {"return -code break", "[210171]"},
        {"return -code 7", "\"7\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ok(std::string("method DiagramPrintOut::printInfoBox {po dev} {") + c.body + "}");
        // Emptied for each case, so the two errors counted below, one per page, belong to this
        // body alone.
        ok("set ::background {}");
        std::string name;
        PrintOut& po = printOut("STDPrintOut", name);
        ExceptionHandler& handler = currentExceptionHandler();
        handler.clear();
        // Three warnings wait in the handler before the print. They must neither show up in the
        // box's error nor be dropped by its reporting, hence the count of 3 afterwards.
        for (int i = 0; i < 3; ++i)
            handler.add(WARNING, 260001) << "Arial";
        SheetDevice device;
        po.printPages(device);
        const auto errors = backgroundErrors();
        ASSERT_EQ(errors.size(), 2u);
        for (const auto& e : errors) {
            EXPECT_NE(e.find(c.shown), std::string::npos) << e;
            EXPECT_EQ(e.find("260001"), std::string::npos) << e;
        }
        EXPECT_EQ(handler.count(), 3);
        handler.clear();
    }
}

TEST_F(InfoBoxHook, TheDeviceMethodsCheckTheirWords) {
    // The first four scripts have a wrong number of words and give 210023. The last has the right
    // number, but its "a" is not a number, which gives 210048.
    ok(R"(method DiagramPrintOut::printInfoBox {po dev} {
        foreach script {{$dev width x} {$dev height x} {$dev drawLine 1 2 3} {$dev drawString 1 2 x}
                        {$dev drawString a 2 x Arial-normal-10-0}} {
            catch $script
            lappend ::codes [lindex $::errorCode 1 0 1]
        }
    })");
    ok("set ::codes {}");
    std::string name;
    PrintOut& po = printOut("UCDPrintOut", name);
    // Overrides the fixed scale set by printOut so that the drawing fits one page: the body runs
    // once and leaves five codes, not ten.
    po.autoScale = 1;
    SheetDevice device;
    po.printPages(device);
    EXPECT_EQ(ok("set ::codes"), "210023 210023 210023 210023 210048");
    // rfind with position 0 matches only at the start of the string, so this counts every kind of
    // draw call; a refused call must leave none on the device.
    EXPECT_EQ(std::count_if(device.calls.begin(), device.calls.end(),
                            [](const std::string& c) { return c.rfind("draw", 0) == 0; }),
              0);
}

} // namespace
