// `ORBClient_tcl`, the Tcl class "ORBClient" over the interface ORBClient (superclass
// "ORBProcess"). A client process as a server sees it:
// its command line, read and set, and the server it is attached to.
#pragma once

#include "orb/ORBClient.h"
#include "orb/TclORB_Object.h"

class ORBClient_tcl : public TclORB_Object {
public:
    ORBClient_tcl(TclClass* cls, const ORB_object& reference) : TclORB_Object(cls, reference) {}
    ~ORBClient_tcl() override;

    // The constructor callback: {"ORBClient", "new", identifier text}.
    static TclObject* construct(TclClass* cls, int objc, Tcl_Obj* const objv[]);
    // The object's handle: 0 (nil for the nil reference), or 1 after 210037.
    static int handleFromObject(TclObject* object, ORBClient& out);
    // The same for the object of that name (210036 when there is none).
    static int handleFromName(const char* name, ORBClient& out);

    // The class "ORBClient" of the current registration, or null.
    static TclClass* tclClass() { return class_; }

private:
    friend void registerORBClientClass();
    static TclClass* class_;
};

// Registers the class "ORBClient" and keeps it in its slot.
void registerORBClientClass();
