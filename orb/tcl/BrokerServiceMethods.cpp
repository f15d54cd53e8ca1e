// The shared steps of the hand-written broker-service Tcl methods: see
// BrokerServiceMethods.h.
#include "orb/tcl/BrokerServiceMethods.h"

#include <string>

#include "orb/Policy.h"
#include "script/TclText.h"

// The text comes only from what policyName writes into it; its return value is not looked at, so
// an unknown policy yields a text and no error.
String policyText(int value) {
    String text;
    policyName(value, text);
    return text;
}

// Scripts pick these elements by position, so the order of the calls below is part of the
// interface. The new list has no references yet: the caller has to hand it to Tcl.
Tcl_Obj* serverRecordList(const ServerRecord& record) {
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    auto number = [list](unsigned long value) {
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
