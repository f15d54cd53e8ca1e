// The print Tcl classes: see PrintClasses.h.
//
// Attribute methods get with two words and set with three (any other count:
// 210023 with the object and method names); a set fails when it leaves any
// message. The printer's operations check their exact word counts and fail
// only when the native operation answers -1, its messages becoming the
// error.
#include "print/PrintClasses.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/PathName.h"
#include "foundation/SubString.h"
#include "graphics/Color.h"
#include "graphics/FPoint.h"
#include "graphics/FontSpec.h"
#include "graphics/GrDevice.h"
#include "graphics/Pen.h"
#include "orb/ORB_object.h"
#include "orb/tcl/TclArgumentHelpers.h"
#include "orb/tcl/TclResultHelpers.h"
#include "print/DiagramPrintOuts.h"
#include "print/MsPrinter.h"
#include "repository/tcl/ConfigVersion_tcl.h"
#include "repository/tcl/Graph_tcl.h"
#include "repository/tcl/SystemVersion_tcl.h"
#include "script/BackgroundError.h"
#include "script/CommandScope.h"
#include "script/GarbageCollector.h"
#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclErrorStack.h"
#include "script/TclGCObject.h"
#include "script/TclHandlerSupport.h"
#include "script/TclMethod.h"
#include "script/TclText.h"
#include "script/TclWords.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace {

constexpr int badWord = 210054;
constexpr int busyPrinting = 260016;
constexpr int documentBusy = 260024;
constexpr int printOutBusy = 260025;

const char* const printOutClassName = "PrintOut";
const char* const infoBoxMethod = "printInfoBox";
constexpr int unfinishedMethod = 210171;

// The word of a completion code other than ok and error, as "return -code"
// takes it.
String completionName(int code) {
    switch (code) {
    case TCL_RETURN:
        return "return";
    case TCL_BREAK:
        return "break";
    case TCL_CONTINUE:
        return "continue";
    default: {
        char text[16];
        std::snprintf(text, sizeof text, "%d", code);
        return String(text);
    }
    }
}

TclClass* deviceClass = nullptr;

// --- Objects a print call uses ------------------------------------------------
//
// A script run by the call (the info box) must not delete the printer or
// the print-out under it.

std::multiset<const TclObject*>& objectsInUse() {
    static std::multiset<const TclObject*> inUse;
    return inUse;
}

class InUse {
public:
    InUse(const TclObject* a, const TclObject* b) : a(a), b(b) {
        objectsInUse().insert(a);
        objectsInUse().insert(b);
    }
    ~InUse() {
        objectsInUse().erase(objectsInUse().find(a));
        objectsInUse().erase(objectsInUse().find(b));
    }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;

private:
    const TclObject* a;
    const TclObject* b;
};

int deleteUnlessPrinting(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    if (objectsInUse().count(object) != 0)
        return (TclError(busyPrinting) << object->name()).report();
    return TclClass::objectClass()->callback("delete")->invoke(object, objc, objv);
}

// The document a print is drawing on stays open, no other takes its place
// and no other print draws on it until the print is done.
bool refusedWhilePrinting(TclObject* printer) {
    if (objectsInUse().count(printer) == 0)
        return false;
    (TclError(documentBusy) << printer->name()).report();
    return true;
}

// A print-out that prints keeps its layout until the print is done.
bool printOutRefused(TclObject* printOut) {
    if (objectsInUse().count(printOut) == 0)
        return false;
    (TclError(printOutBusy) << printOut->name()).report();
    return true;
}

// --- The wrappers -------------------------------------------------------------

class TclPrinter : public MsPrinter, public TclObject {
public:
    explicit TclPrinter(TclClass* cls) : TclObject(cls, TclGCObject::generateName(cls->name()).chars()) {}
    ~TclPrinter() override { runDestructor(this); }
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<TclPrinter, MsPrinter>(this, type);
    }
};

// Lends a print device to one call of the info-box method.
class TclGrDevice : public TclGCObject {
public:
    TclGrDevice(TclClass* cls, GrDevice* device) : TclGCObject(cls), device(device) {}
    ~TclGrDevice() override { runDestructor(this); }

    GrDevice* device;
};

// The script's info box: the method "printInfoBox" of the print-out's own
// class, given a device object that lives for the call. A failure becomes a
// background error and printing goes on. The box answers for its own work
// only: the print's messages pending (a font's metrics, say) are no part of
// its failure, and a body that ends with "break" or the like instead of
// answering is told as such.
void runInfoBox(TclObject* printOut, TclClass* cls, GrDevice& device) {
    int code = TCL_OK;
    {
        CommandScope scope;
        // Nobody names the new object until the call does.
        GarbageCollector::instance.hold();
        auto* lent = new TclGrDevice(deviceClass, &device);
        code = TclObject::selfPromote(lent);
        GarbageCollector::instance.release();
        if (code == TCL_OK) {
            Tcl_Obj* argument = lent->nameObj();
            // Outside every command Tcl would turn a break or another code
            // into its own error; the box's code is told as it is.
            Tcl_AllowExceptions(TgTclGlobs::interp);
            code = cls->callMethod(printOut, infoBoxMethod, 1, &argument, true);
        }
        TclWords call(2);
        call.add(printOut->nameObj()).add(infoBoxMethod);
        if (code != TCL_OK && code != TCL_ERROR) {
            postMessage(ERROR, unfinishedMethod)
                << infoBoxMethod << tclToShown(call.words()[0]) << completionName(code);
            code = TCL_ERROR;
        }
        code = scope.finishMethod(code, cls, call.count(), call.words());
        TclObject::destroy(lent);
    }
    if (code != TCL_OK) {
        reportBackgroundError();
    }
}

template <class Native> class TclPrintOut : public Native, public TclObject {
public:
    explicit TclPrintOut(TclClass* cls)
        : TclObject(cls, TclGCObject::generateName(cls->name()).chars()), ownClass(cls) {}
    ~TclPrintOut() override { runDestructor(this); }
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<TclPrintOut, Native>(this, type);
    }
    void printInfoBox(GrDevice& device) override { runInfoBox(this, ownClass, device); }

private:
    TclClass* ownClass;
};

// {class, "new"}; option pairs are the binding's.
template <class Wrapper> TclObject* factory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        wrongArgsError(Tcl_GetString(objv[0]), Tcl_GetString(objv[1]));
        return nullptr;
    }
    return new Wrapper(cls);
}

// --- Words and results ------------------------------------------------------------

// The object as a T, or null after 210037.
template <class T> T* nativeOf(TclObject* object, const char* className) {
    T* native = dynamic_cast<T*>(object);
    if (native == nullptr)
        notOfClassError(object->name(), className);
    return native;
}

int wrongCount(TclObject* object, Tcl_Obj* const objv[]) {
    return wrongArgsError(object->name(), Tcl_GetString(objv[1]));
}

// A value read answers it whatever messages are pending: an information box
// reads the device's size in the middle of a print that may have posted some.
int answer(const String& text) {
    setTclResult(text);
    return TCL_OK;
}

int returnFormatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return answer(text);
}

int returnInt(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return answer(text);
}

// The index of the word in names (exact, case-sensitive), or -1 after 210054.
int wordIndex(Tcl_Obj* word, const char* const* names, int count) {
    const char* text = Tcl_GetString(word);
    for (int i = 0; i < count; ++i)
        if (std::strcmp(text, names[i]) == 0)
            return i;
    TclError(badWord).report();
    return -1;
}

const char* const locationNames[] = {"TOP", "BOTTOM", "LEFT", "RIGHT"};
const char* const formatNames[] = {"NONE", "EPSI", "TIFF", "WMF", "EMF", "ILEAF", "FMAKER"};

// One kind of attribute value: how it is shown and how a word converts.
struct BooleanValue {
    static int show(int value) { return returnInt(value); }
    static int convert(Tcl_Obj* word, int& out) {
        return Tcl_GetBooleanFromObj(TgTclGlobs::interp, word, &out) == TCL_OK ? 0 : TclError().report();
    }
};
struct IntValue {
    static int show(int value) { return returnInt(value); }
    static int convert(Tcl_Obj* word, int& out) { return intArgument(word, out); }
};
struct FloatValue {
    static int show(float value) { return returnFormatted("%f", value); }
    static int convert(Tcl_Obj* word, float& out) { return floatArgument(word, out); }
};
struct TextValue {
    static int show(const String& value) { return answer(value); }
    static int convert(Tcl_Obj* word, String& out) {
        return windowsText(word, out) ? 0 : 1;
    }
};
struct LocationValue {
    static int show(PrintOut::InfoBoxLocation value) { return answer(locationNames[value]); }
    static int convert(Tcl_Obj* word, PrintOut::InfoBoxLocation& out) {
        const int index = wordIndex(word, locationNames, 4);
        if (index < 0)
            return 1;
        out = static_cast<PrintOut::InfoBoxLocation>(index);
        return 0;
    }
};

// A field read with two words and written with three.
template <class Owner, auto field, class Kind>
int attribute(TclObject* object, int objc, Tcl_Obj* const objv[], const char* className) {
    Owner* owner = nativeOf<Owner>(object, className);
    if (owner == nullptr)
        return TCL_ERROR;
    if (objc == 2)
        return Kind::show(owner->*field);
    if (objc != 3)
        return wrongCount(object, objv);
    auto value = owner->*field;
    if (Kind::convert(objv[2], value) != 0)
        return TCL_ERROR;
    owner->*field = value;
    return returnNothing();
}

template <auto field, class Kind> int printerAttribute(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return attribute<MsPrinter, field, Kind>(object, objc, objv, "Printer");
}

template <auto field, class Kind> int printOutAttribute(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return attribute<PrintOut, field, Kind>(object, objc, objv, printOutClassName);
}

int currentPageNo(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    PrintOut* printOut = nativeOf<PrintOut>(object, printOutClassName);
    if (printOut == nullptr)
        return TCL_ERROR;
    if (objc != 2)
        return wrongCount(object, objv);
    return returnInt(printOut->currentPageNo);
}

// A repository object attribute: shown as its wrapper (or the nil object),
// set from a wrapper's name through the class's own conversion.
template <class Owner, class Wrapper, class Handle, Handle Owner::*field, void (*store)(Owner&, const Handle&)>
int objectAttribute(TclObject* object, int objc, Tcl_Obj* const objv[], const char* className) {
    Owner* owner = nativeOf<Owner>(object, className);
    if (owner == nullptr)
        return TCL_ERROR;
    if (objc == 2)
        return returnObject(ORB_object((owner->*field).proxy()), Wrapper::tclClass());
    if (objc != 3)
        return wrongCount(object, objv);
    Handle handle;
    if (Wrapper::handleFromName(Tcl_GetString(objv[2]), handle) != 0)
        return TCL_ERROR;
    store(*owner, handle);
    return returnNothing();
}

void storeGraph(DiagramPrintOut& printOut, const Graph& graph) {
    printOut.graph = graph;
}
void storeConfigVersion(CADPrintOut& printOut, const ConfigVersion& version) {
    printOut.setConfigVersion(version);
}
void storeSystemVersion(CADPrintOut& printOut, const SystemVersion& version) {
    printOut.setSystemVersion(version);
}

int diagramAttribute(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return objectAttribute<DiagramPrintOut, Graph_tcl, Graph, &DiagramPrintOut::graph, storeGraph>(
        object, objc, objv, "DiagramPrintOut");
}

int configVersionAttribute(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return objectAttribute<CADPrintOut, ConfigVersion_tcl, ConfigVersion, &CADPrintOut::configVersion,
                           storeConfigVersion>(object, objc, objv, "CADPrintOut");
}

int systemVersionAttribute(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return objectAttribute<CADPrintOut, SystemVersion_tcl, SystemVersion, &CADPrintOut::systemVersion,
                           storeSystemVersion>(object, objc, objv, "CADPrintOut");
}

// --- Printer operations ----------------------------------------------------------

TclPrinter* calledPrinter(TclObject* object, int objc, Tcl_Obj* const objv[], int words) {
    auto* printer = nativeOf<TclPrinter>(object, "Printer");
    if (printer != nullptr && objc != words) {
        wrongCount(object, objv);
        return nullptr;
    }
    return printer;
}

// The native operation's answer decides: -1 fails with the messages. What
// an operation that succeeded posted on the way (the fonts an EPS print did
// without) the method's command scope shows on the console and drops.
template <class Operation> int resultOf(Operation operation) {
    if (operation() != 0)
        return TCL_ERROR;
    Tcl_ResetResult(TgTclGlobs::interp);
    return TCL_OK;
}

// The print-out named by the word, or null after 210036 or 210037.
TclObject* printOutNamed(Tcl_Obj* word) {
    TclObject* object = TclObject::find(Tcl_GetString(word), true);
    if (object != nullptr && dynamic_cast<PrintOut*>(object) == nullptr) {
        notOfClassError(Tcl_GetString(word), printOutClassName);
        return nullptr;
    }
    return object;
}

// File names are the person's text, in the locale's encoding; false, with
// the refusal posted, for a word that cannot name a file.
bool pathOf(Tcl_Obj* word, PathName& path) {
    String name;
    if (!fileNameText(word, name))
        return false;
    path = PathName(name.chars());
    return true;
}

int openPrinter(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPrinter* printer = calledPrinter(object, objc, objv, 3);
    String name;
    if (printer == nullptr || refusedWhilePrinting(printer) || !windowsText(objv[2], name))
        return TCL_ERROR;
    return resultOf([&] { return printer->openPrinter(name); });
}

int openFile(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPrinter* printer = calledPrinter(object, objc, objv, 4);
    String title;
    PathName path;
    if (printer == nullptr || refusedWhilePrinting(printer) || !windowsText(objv[2], title) ||
        !pathOf(objv[3], path))
        return TCL_ERROR;
    return resultOf([&] { return printer->openFile(title, path); });
}

int closePrinter(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPrinter* printer = calledPrinter(object, objc, objv, 2);
    if (printer == nullptr || refusedWhilePrinting(printer))
        return TCL_ERROR;
    return resultOf([&] { return printer->close(); });
}

int print(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPrinter* printer = calledPrinter(object, objc, objv, 3);
    if (printer == nullptr)
        return TCL_ERROR;
    TclObject* printOut = printOutNamed(objv[2]);
    if (printOut == nullptr || refusedWhilePrinting(printer) || printOutRefused(printOut))
        return TCL_ERROR;
    InUse inUse(printer, printOut);
    return resultOf([&] { return printer->print(*dynamic_cast<PrintOut*>(printOut)); });
}

int printEncapsulated(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclPrinter* printer = calledPrinter(object, objc, objv, 6);
    if (printer == nullptr)
        return TCL_ERROR;
    TclObject* printOut = printOutNamed(objv[2]);
    if (printOut == nullptr || printOutRefused(printOut))
        return TCL_ERROR;
    const int format = wordIndex(objv[5], formatNames, 7);
    String title;
    PathName path;
    if (format < 0 || !windowsText(objv[3], title) || !pathOf(objv[4], path))
        return TCL_ERROR;
    InUse inUse(printer, printOut);
    return resultOf([&] {
        return printer->printEncapsulated(*dynamic_cast<PrintOut*>(printOut), title, path,
                                          static_cast<MsPrinter::EncapsulatedFormat>(format));
    });
}

// --- GrDevice ---------------------------------------------------------------------

GrDevice* calledDevice(TclObject* object, int objc, Tcl_Obj* const objv[], int words) {
    auto* lent = nativeOf<TclGrDevice>(object, "GrDevice");
    if (lent == nullptr)
        return nullptr;
    if (objc != words) {
        wrongCount(object, objv);
        return nullptr;
    }
    return lent->device;
}

template <float GrDevice::*size> int deviceSize(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    GrDevice* device = calledDevice(object, objc, objv, 2);
    if (device == nullptr)
        return TCL_ERROR;
    return returnFormatted("%f", device->*size);
}

// The words from `first` on as numbers; 1 at the first that is none.
int numbers(Tcl_Obj* const objv[], int first, int count, double* out) {
    for (int i = 0; i < count; ++i)
        if (doubleArgument(objv[first + i], out[i]) != 0)
            return 1;
    return 0;
}

FPoint pointOf(const double* xy) {
    return FPoint(static_cast<float>(xy[0]), static_cast<float>(xy[1]));
}

int drawLine(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    GrDevice* device = calledDevice(object, objc, objv, 6);
    double xy[4];
    if (device == nullptr || numbers(objv, 2, 4, xy) != 0)
        return TCL_ERROR;
    device->drawLine(pointOf(xy), pointOf(xy + 2), Pen());
    return TCL_OK;
}

int drawString(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    GrDevice* device = calledDevice(object, objc, objv, 6);
    double xy[2];
    String text;
    String fontText;
    if (device == nullptr || numbers(objv, 2, 2, xy) != 0 || !windowsText(objv[4], text) ||
        !windowsText(objv[5], fontText))
        return TCL_ERROR;
    const FontSpec font(fontText);
    device->drawString(pointOf(xy), SubString(text, Range(0, static_cast<int>(text.length()))), font,
                       Color(0, 0, 0), Color(255, 255, 255));
    return TCL_OK;
}

template <class Native> void registerPrintOut(const char* name, const TclMethodEntry* methods) {
    static const char* const supers[] = {"DiagramPrintOut", nullptr};
    new TclClass(name, factory<TclPrintOut<Native>>, supers, methods);
}

} // namespace

void registerPrintClasses() {
    static const char* const objectSuper[] = {"Object", nullptr};
    static const char* const printOutSuper[] = {printOutClassName, nullptr};
    static const char* const gcSuper[] = {"GCObject", nullptr};
    static const TclMethodEntry printerMethods[] = {
        {"id", printerAttribute<&MsPrinter::id, TextValue>},
        {"pageWidth", printerAttribute<&MsPrinter::pageWidth, FloatValue>},
        {"pageHeight", printerAttribute<&MsPrinter::pageHeight, FloatValue>},
        {"openPrinter", openPrinter},
        {"openFile", openFile},
        {"close", closePrinter},
        {"print", print},
        {"printEncapsulated", printEncapsulated},
        {"delete", deleteUnlessPrinting},
        {nullptr, nullptr},
    };
    using PO = PrintOut;
    static const TclMethodEntry printOutMethods[] = {
        {"landscape", printOutAttribute<&PO::landscape, BooleanValue>},
        {"autoScale", printOutAttribute<&PO::autoScale, BooleanValue>},
        {"scale", printOutAttribute<&PO::scale, FloatValue>},
        {"horNumPages", printOutAttribute<&PO::horNumPages, IntValue>},
        {"verNumPages", printOutAttribute<&PO::verNumPages, IntValue>},
        {"currentPageNo", currentPageNo},
        {"title", printOutAttribute<&PO::title, TextValue>},
        {"margin", printOutAttribute<&PO::margin, FloatValue>},
        {"doInfoBox", printOutAttribute<&PO::doInfoBox, BooleanValue>},
        {"infoBoxSize", printOutAttribute<&PO::infoBoxSize, FloatValue>},
        {"infoBoxLocation", printOutAttribute<&PO::infoBoxLocation, LocationValue>},
        {"delete", deleteUnlessPrinting},
        {nullptr, nullptr},
    };
    static const TclMethodEntry diagramPrintOutMethods[] = {
        {"diagram", diagramAttribute},
        {nullptr, nullptr},
    };
    static const TclMethodEntry cadMethods[] = {
        {"configVersion", configVersionAttribute},
        {"systemVersion", systemVersionAttribute},
        {nullptr, nullptr},
    };
    static const TclMethodEntry noMethods[] = {{nullptr, nullptr}};
    static const TclMethodEntry deviceMethods[] = {
        {"width", deviceSize<&GrDevice::width>},
        {"height", deviceSize<&GrDevice::height>},
        {"drawLine", drawLine},
        {"drawString", drawString},
        {nullptr, nullptr},
    };

    new TclClass("Printer", factory<TclPrinter>, objectSuper, printerMethods);
    new TclClass(printOutClassName, abstractClassFactory, objectSuper, printOutMethods);
    auto* diagramPrintOut = new TclClass("DiagramPrintOut", abstractClassFactory, printOutSuper,
                                         diagramPrintOutMethods);
    // The script gives the body; the eight classes below share it.
    auto* infoBox = new TclMethod;
    diagramPrintOut->keepCallback(infoBox);
    diagramPrintOut->addCallback(infoBoxMethod, infoBox);
    registerPrintOut<CADPrintOut>("CADPrintOut", cadMethods);
    registerPrintOut<CCDPrintOut>("CCDPrintOut", noMethods);
    registerPrintOut<CODPrintOut>("CODPrintOut", noMethods);
    registerPrintOut<DFDPrintOut>("DFDPrintOut", noMethods);
    registerPrintOut<ETDPrintOut>("ETDPrintOut", noMethods);
    registerPrintOut<MGDPrintOut>("MGDPrintOut", noMethods);
    registerPrintOut<STDPrintOut>("STDPrintOut", noMethods);
    registerPrintOut<UCDPrintOut>("UCDPrintOut", noMethods);
    deviceClass = new TclClass("GrDevice", abstractClassFactory, gcSuper, deviceMethods);
}
