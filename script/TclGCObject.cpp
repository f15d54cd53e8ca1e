// Collectable objects and the class "GCObject".
#include "script/TclGCObject.h"

#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclText.h"

#include <cstdio>

// Gives collectable objects their names and registers the class that makes plain ones. One counter
// serves every class, so a number is not reused under another class name until the unsigned
// counter wraps.
TclGCObject::TclGCObject(TclClass* cls) : TclObject(cls, generateName(cls->name()).chars()) {}

TclGCObject::TclGCObject(TclClass* cls, const char* name) : TclObject(cls, name) {}

// Derived destructors have already run by now, so virtual calls on this object no longer reach
// their overrides.
TclGCObject::~TclGCObject() {
    runDestructor(this);
}

String TclGCObject::generateName(const char* text) {
    static unsigned counter = 0;
    char number[16];
    // Counting before use makes the first number 1; the 26th object, if a List, is "@List1a&".
    std::snprintf(number, sizeof number, "%x&", ++counter);
    return String("@") + text + number;
}

String TclGCObject::makeNameFrom(const char* text) {
    return String("@") + text + "&";
}

// Exactly {class, "new"}; any other count posts 210049 (class name).
static TclObject* gcObjectFactory(TclClass* cls, int objc, Tcl_Obj* const[]) {
    if (objc != 2) {
        (TclError(210049) << tclToShown(cls->name())).report();
        // The factory answers a pointer, so null stands for the failure and report()'s code is
        // dropped.
        return nullptr;
    }
    return new TclGCObject(cls);
}

void registerGCObjectClass() {
    static const char* const supers[] = {"Object", nullptr};
    static const TclMethodEntry noMethods[] = {{nullptr, nullptr}};
    new TclClass("GCObject", gcObjectFactory, supers, noMethods);
}
