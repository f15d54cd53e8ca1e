// The shared steps of the broker-service Tcl methods: see BrokerServiceMethods.h.
#include "orb/BrokerServiceMethods.h"

#include <string>

#include "orb/BrokerImplem.h"
#include "orb/OBID.h"
#include "orb/ORBClient.h"
#include "orb/Policy.h"
#include "orb/TclResultHelpers.h"
#include "script/TclConversions.h"
#include "script/TclError.h"
#include "script/TclText.h"
#include "script/TgTclGlobs.h"

// Turns Tcl words into numbers and broker results into Tcl results for the wrapper methods. The
// word readers store through a reference and leave a parser's error in the interpreter, where
// conversionFailed picks it up, so a method calls that before anything else touches the result.
// The list builders append to the interpreter's result and let hasPendingMessages supply the
// return code, while serverRecordList hands back a list object instead.
bool unsignedWord(Tcl_Obj* word, unsigned long& out) {
    return getUnsigned(TgTclGlobs::interp, Tcl_GetString(word), out) == TCL_OK;
}

bool intWord(Tcl_Obj* word, int& out) {
    return Tcl_GetIntFromObj(TgTclGlobs::interp, word, &out) == TCL_OK;
}

int conversionFailed() {
    return TclError().report();
}

String policyText(int value) {
    String text;
    policyName(value, text);
    return text;
}

template <class T> int returnObjectList(const ORB_Sequence<T>& sequence, TclClass* defaultClass) {
    // Elements are appended to whatever the interpreter's result holds, so text left by an earlier
    // command would otherwise become the front of the list.
    Tcl_ResetResult(TgTclGlobs::interp);
    for (int i = 0; i < sequence.count; ++i)
        appendObjectElement(ORB_object(sequence.at(i).proxy()), defaultClass);
    return hasPendingMessages();
}

// The template body is visible only in this source file, so an element type used elsewhere needs
// its instantiation here or the program fails to link.
template int returnObjectList(const ORB_Sequence<ORBClient>&, TclClass*);
template int returnObjectList(const ORB_Sequence<BrokerImplem>&, TclClass*);

int returnObjectList(const ORB_Sequence<OBID>& ids, TclClass* defaultClass) {
    Tcl_ResetResult(TgTclGlobs::interp);
    for (int i = 0; i < ids.count; ++i)
        appendObjectElement(ORB_object(ids.at(i)), defaultClass);
    return hasPendingMessages();
}

int returnIdentifierList(const ORB_Sequence<OBID>& ids) {
    Tcl_ResetResult(TgTclGlobs::interp);
    for (int i = 0; i < ids.count; ++i)
        appendTextElement(ids.at(i).text().chars());
    return hasPendingMessages();
}

Tcl_Obj* serverRecordList(const ServerRecord& record) {
    // The new list has reference count zero: the caller must hand it to the interpreter or take a
    // reference.
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    auto number = [list](unsigned long value) {
        // Going through decimal text keeps a large unsigned value such as 4294967295 positive
        // whatever the width of long.
        Tcl_ListObjAppendElement(nullptr, list,
                                 Tcl_NewStringObj(std::to_string(value).c_str(), -1));
    };
    auto text = [list](const String& value) {
        Tcl_ListObjAppendElement(nullptr, list, newTclString(value));
    };
    text(record.name);
    number(record.fullId);
    number(record.id);
    number(record.version);
    text(policyText(record.policy));
    text(record.protocol);
    text(record.executable);
    text(record.commandLine);
    text(record.host);
    number(static_cast<unsigned long>(record.lifeTime));
    return list;
}
