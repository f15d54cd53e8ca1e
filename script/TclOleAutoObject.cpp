// The class "OleAutoObject": see TclOleAutoObject.h.
#include "script/TclOleAutoObject.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclGCObject.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"

#include <vector>

namespace {

// Turns script calls on an "OleAutoObject" into calls on its automation object. Each handler first
// checks the object with automationOf, converts its words to the system's text, then sets a
// MessageMark and makes the call; a message posted after the mark, not a return value, is what
// makes the call fail. Member names that are no methods of the class arrive through the "unknown"
// entry. Objects come from the factory, with a ProgID, or from wrapDispatch, around an interface,
// and take generated names either way. The class must be registered before wrapDispatch can find
// it.
constexpr int wrongCreation = 210078;
constexpr int typedCallNeedsWords = 210079;
constexpr int typedArgumentCount = 210080;
constexpr int unknownTypeCode = 210081;

const char* const className = "OleAutoObject";

Tcl_Interp* interpreter() {
    return TgTclGlobs::interp;
}

// A callback is handed a plain TclObject, so the C++ type has to be tested at run time. On null
// the error has been raised here, and callers only return TCL_ERROR.
TclOleAutoObject* automationOf(TclObject* object) {
    auto* automation = dynamic_cast<TclOleAutoObject*>(object);
    if (automation == nullptr) {
        notOfClassError(object->name(), className);
    }
    return automation;
}

// The text as the method's result, unless the call posted messages.
int finish(const MessageMark& mark, const String& text) {
    if (mark.anyErrorSince()) {
        return TCL_ERROR;
    }
    setTclResult(text);
    return TCL_OK;
}

// Reached for every method word the class lacks, with the words {"unknown",
// object, member, args...}, and by an explicit "unknown" with {object,
// "unknown", member, args...}: the member is the third word either way.
int automationUnknown(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclOleAutoObject* automation = automationOf(object);
    if (automation == nullptr) {
        return TCL_ERROR;
    }
    // At least the member word must be there: words[0] below depends on it.
    if (objc < 3) {
        return wrongArgsError(object->name(), "unknown");
    }
    // The member, then its arguments.
    std::vector<String> words;
    if (!windowsWords(objc - 2, objv + 2, words)) {
        return TCL_ERROR;
    }
    // Set after the conversion and right before the call, so that only messages of the call itself
    // decide the outcome.
    const MessageMark mark;
    // The member is not counted as an argument: for "Open file.txt =" words holds three texts, and
    // the call gets "Open", the count 2 and a pointer to "file.txt". Without arguments the count
    // is 0 and the pointer is just past the end, which is valid as long as it is not read.
    String text =
        automation->invokeMethod(words[0], static_cast<int>(words.size()) - 1, words.data() + 1);
    return finish(mark, text);
}

// Three words read the property, four assign it: "$app property Visible" answers the value, "$app
// property Visible 1" puts "1" and leaves an empty result.
int automationProperty(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclOleAutoObject* automation = automationOf(object);
    if (automation == nullptr) {
        return TCL_ERROR;
    }
    std::vector<String> words;
    // Words are converted only for the two valid counts; any other count skips this and ends in
    // wrongArgsError at the bottom.
    if ((objc == 3 || objc == 4) && !windowsWords(objc - 2, objv + 2, words)) {
        return TCL_ERROR;
    }
    const MessageMark mark;
    if (objc == 3) {
        return finish(mark, automation->getProperty(words[0]));
    }
    if (objc == 4) {
        automation->putProperty(words[0], words[1]);
        return finish(mark, String());
    }
    return wrongArgsError(object->name(), Tcl_GetString(objv[1]));
}

// Reads a property that takes one index: "$app propertyget Item 2" asks for "Item" with the index
// text "2".
int automationPropertyGet(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclOleAutoObject* automation = automationOf(object);
    if (automation == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 4) {
        return wrongArgsError(object->name(), Tcl_GetString(objv[1]));
    }
    std::vector<String> words;
    if (!windowsWords(2, objv + 2, words)) {
        return TCL_ERROR;
    }
    const MessageMark mark;
    return finish(mark, automation->getIndexedProperty(words[0], words[1]));
}

// Takes digits of either case. There is no failure answer, so it is left to typedVariant to refuse
// a code it does not know.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 0; // any other character counts as the digit 0
}

// The argument converted as its type code asks; a text that is not a number
// or boolean of its type is Tcl's error, and an unknown code 210081.
int typedVariant(int code, Tcl_Obj* word, platform::Variant& variant) {
    // The codes are grouped by the Tcl conversion they share; the inner tests then pick the
    // variant's exact type. The variant is set only after its conversion succeeded.
    switch (code) {
    case platform::vtI2:
    case platform::vtI4:
    case platform::vtUserDefined:
    case platform::vtUI1: {
        int number = 0;
        if (Tcl_GetIntFromObj(interpreter(), word, &number) != TCL_OK) {
            return TclError().report();
        }
        if (code == platform::vtI2) {
            variant.setShort(static_cast<std::int16_t>(number));
        } else if (code == platform::vtUI1) {
            variant.setByte(static_cast<std::uint8_t>(number));
        } else {
            // Reached for vtI4 and vtUserDefined, which both travel as a long.
            variant.setLong(number);
        }
        return TCL_OK;
    }
    case platform::vtR4:
    case platform::vtR8:
    case platform::vtDate: {
        double number = 0;
        if (Tcl_GetDoubleFromObj(interpreter(), word, &number) != TCL_OK) {
            return TclError().report();
        }
        if (code == platform::vtR4) {
            variant.setFloat(static_cast<float>(number));
        } else if (code == platform::vtR8) {
            variant.setDouble(number);
        } else {
            // An automation date is a count of days from 30 December 1899 with the time of day as
            // the fraction, so 1.5 is noon on 31 December 1899. The script gives that number, not
            // a date text.
            variant.setDate(number);
        }
        return TCL_OK;
    }
    case platform::vtBstr:
    case platform::vtSafeArray: {
        String text;
        if (!windowsText(word, text)) {
            return TCL_ERROR;
        }
        // Both codes of this group are passed as a wide string.
        variant.setString(wideOfText(text));
        return TCL_OK;
    }
    case platform::vtBool: {
        int truth = 0;
        if (Tcl_GetBooleanFromObj(interpreter(), word, &truth) != TCL_OK) {
            return TclError().report();
        }
        // Automation has its own values for true and false, so Tcl's truth value is mapped instead
        // of being stored directly.
        variant.setBool(truth ? platform::variantTrue : platform::variantFalse);
        return TCL_OK;
    }
    default:
        return TclError(unknownTypeCode).report();
    }
}

// {object, "knownDispatch", member, types, args...}: four hexadecimal digits
// of the type text per argument, in order.
int automationKnownDispatch(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclOleAutoObject* automation = automationOf(object);
    if (automation == nullptr) {
        return TCL_ERROR;
    }
    // The type text is required even for a member without arguments; it is then empty and matches
    // an argument count of 0.
    if (objc < 4) {
        return TclError(typedCallNeedsWords).report();
    }
    String member;
    String types;
    if (!windowsText(objv[2], member) || !windowsText(objv[3], types)) {
        return TCL_ERROR;
    }
    int argc = objc - 4;
    // Besides checking the call, this keeps the digit reads below inside the text: "00030005" has
    // 8 characters, which allows exactly 2 arguments.
    if (argc != static_cast<int>(types.length() / 4)) {
        return TclError(typedArgumentCount).report();
    }
    platform::DispParams params;
    params.arguments.resize(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        const char* digits = types.chars() + 4 * i;
        int code = 0;
        for (int d = 0; d < 4; ++d) {
            // The most significant digit comes first: "0011" gives 0, 0, 1 and then 1 * 16 + 1 =
            // 17.
            code = code * 16 + hexDigit(digits[d]);
        }
        // Automation expects the arguments last to first. With two arguments the first goes to
        // index 1 and the second to index 0, which is why the vector gets its full size before the
        // loop.
        platform::Variant& variant = params.arguments[static_cast<std::size_t>(argc - 1 - i)];
        // One bad argument ends the call before the member is invoked; typedVariant has reported
        // it.
        if (typedVariant(code, objv[4 + i], variant) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    const MessageMark mark;
    platform::Variant result;
    String text = automation->invokeTyped(member, params, result);
    return finish(mark, text);
}

int automationLoadTypeLibrary(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclOleAutoObject* automation = automationOf(object);
    if (automation == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 3) {
        return TclError(String("Usage: loadTypeLibrary <library>")).report();
    }
    String library;
    if (!windowsText(objv[2], library)) {
        return TCL_ERROR;
    }
    const MessageMark mark;
    automation->loadTypeLibrary(library);
    return finish(mark, String());
}

// {class, "new", progId}: a new object of the ProgID's server. When the
// server cannot be made, the constructor destroys the object again with the
// messages posted here.
TclObject* automationFactory(TclClass* cls, int objc, Tcl_Obj* const objv[]) {
    // The ProgID is the only word allowed after "new"; the object's name is generated, not chosen
    // by the script.
    if (objc != 3) {
        TclError(wrongCreation).report();
        return nullptr;
    }
    String progId;
    if (!windowsText(objv[2], progId)) {
        return nullptr;
    }
    return new TclOleAutoObject(cls, progId);
}

} // namespace

// TclObject is the first base, so the object's command exists before OleAutoObject starts on the
// ProgID. The generated text need only last for the constructor call, since TclObject keeps its
// own copy of the name.
TclOleAutoObject::TclOleAutoObject(TclClass* cls, const String& progId)
    : TclObject(cls, TclGCObject::generateName(className).chars()), OleAutoObject(progId) {}

TclOleAutoObject::TclOleAutoObject(TclClass* cls, platform::Dispatch* dispatch)
    : TclObject(cls, TclGCObject::generateName(className).chars()), OleAutoObject(dispatch) {}

// Must run here and not wait for ~TclObject: by then the OleAutoObject part is gone, and
// automationOf would no longer recognise an object that its script destructor calls.
TclOleAutoObject::~TclOleAutoObject() {
    runDestructor(this);
}

// The wrapper is of the class found under className, whatever the class of the object that met the
// interface. No pointer to it is kept here: the script receives the name and ends the object
// through it. Without the class the answer is an empty text.
String TclOleAutoObject::wrapDispatch(platform::Dispatch* dispatch) {
    TclClass* cls = TclClass::find(className, true);
    if (cls == nullptr) {
        return String();
    }
    auto* wrapper = new TclOleAutoObject(cls, dispatch);
    // A generated name is plain ASCII, the same text on either side.
    return String(wrapper->name());
}

// No counts are passed with the two tables, so each ends with a null entry, which must stay last.
// The "unknown" row is what lets scripts call automation members as if they were methods.
void registerOleAutoObjectClass() {
    static const char* const supers[] = {"Object", nullptr};
    static const TclMethodEntry methods[] = {
        {"unknown", automationUnknown},
        {"property", automationProperty},
        {"propertyget", automationPropertyGet},
        {"knownDispatch", automationKnownDispatch},
        {"loadTypeLibrary", automationLoadTypeLibrary},
        {nullptr, nullptr},
    };
    new TclClass(className, automationFactory, supers, methods);
}
