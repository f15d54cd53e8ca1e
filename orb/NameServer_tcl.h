// `NameServer_tcl`, the Tcl class "NameServer" over the interface NameServer (superclass
// "BrokerImplemServer"). The name server: the server
// definitions, the brokers of every host and the objects it knows.
#pragma once

#include "orb/NameServer.h"
#include "orb/TclORB_Object.h"

class NameServer_tcl : public TclORB_Object {
public:
    NameServer_tcl(TclClass* cls, const ORB_object& reference) : TclORB_Object(cls, reference) {}
    ~NameServer_tcl() override;

    // The constructor callback: {"NameServer", "new", identifier text}.
    static TclObject* construct(TclClass* cls, int objc, Tcl_Obj* const objv[]);
    // The object's handle: 0 (nil for the nil reference), or 1 after 210037.
    static int handleFromObject(TclObject* object, NameServer& out);
    // The same for the object of that name (210036 when there is none).
    static int handleFromName(const char* name, NameServer& out);

    // The class "NameServer" of the current registration, or null.
    static TclClass* tclClass() { return class_; }

private:
    friend void registerNameServerClass();
    static TclClass* class_;
};

// Registers the class "NameServer" and keeps it in its slot.
void registerNameServerClass();
