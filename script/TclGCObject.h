// `TclGCObject`, an object whose lifetime the garbage collector decides:
// scripts cannot delete it, and it is destroyed once no variable, word in
// progress, result or reachable object's contents names it. Its names are
// generated: "@", the class name, a hexadecimal counter shared by all
// classes, and "&". The class "GCObject" makes plain ones; "List",
// "Dictionary", text sections and the wrappers of remote objects derive
// from it.
#pragma once

#include "foundation/String.h"
#include "script/TclObject.h"

class TclGCObject : public TclObject {
public:
    // Named by generateName(class name).
    explicit TclGCObject(TclClass* cls);
    // Named as given (wrappers of remote objects pass makeNameFrom).
    TclGCObject(TclClass* cls, const char* name);
    ~TclGCObject() override;

    bool isCollectable() const override { return true; }

    // "@" + text + the next value of the counter in hexadecimal + "&". The
    // counter starts at 0 and counts up before each use.
    static String generateName(const char* text);
    // "@" + text + "&".
    static String makeNameFrom(const char* text);
};

// Registers the class "GCObject" (superclass "Object").
void registerGCObjectClass();
