// `DbServer_tcl`, the Tcl class "DbServer" over the interface DbServer (superclass
// "BrokerImplemServer"). A database server: no methods of
// its own; it answers those of its superclasses.
#pragma once

#include "orb/DbServer.h"
#include "orb/TclORB_Object.h"

class DbServer_tcl : public TclORB_Object {
public:
    DbServer_tcl(TclClass* cls, const ORB_object& reference) : TclORB_Object(cls, reference) {}
    ~DbServer_tcl() override;

    // The constructor callback: {"DbServer", "new", identifier text}.
    static TclObject* construct(TclClass* cls, int objc, Tcl_Obj* const objv[]);
    // The object's handle: 0 (nil for the nil reference), or 1 after 210037.
    static int handleFromObject(TclObject* object, DbServer& out);
    // The same for the object of that name (210036 when there is none).
    static int handleFromName(const char* name, DbServer& out);

    // The class "DbServer" of the current registration, or null.
    static TclClass* tclClass() { return class_; }

private:
    friend void registerDbServerClass();
    static TclClass* class_;
};

// Registers the class "DbServer" and keeps it in its slot.
void registerDbServerClass();
