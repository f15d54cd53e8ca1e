// `K5Login`: who runs the program and where that user's home is, for
// scripts. The Tcl class "K5Login" (plain objects of class "Object") comes
// with the three commands "K5Login::getUserName", "K5Login::getRealName"
// and "K5Login::getHomeDir", which take no arguments. The answers are the
// process's user information, read once per process.
#pragma once

#include "foundation/RTTI.h"
#include "foundation/String.h"

class TclClass;

class K5Login : public virtual RTTI {
public:
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<K5Login, RTTI>(this, type);
    }

    static String getHomeDir();
    static String getRealName();
    static String getUserName();

    // The Tcl class "K5Login" of the current interpreter, null before it is
    // registered.
    static TclClass* tclClass;
};

// Registers the class "K5Login" (superclass "Object") and its three
// commands.
void registerK5LoginClass();
