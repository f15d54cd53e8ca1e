// `ORBProcess_tcl`, the Tcl class "ORBProcess" over the interface ORBProcess (superclass
// "TclORB_Object"). Every process of the broker world
// answers its host, owner and process id.
#pragma once

#include "orb/ORBProcess.h"
#include "orb/TclORB_Object.h"

class ORBProcess_tcl : public TclORB_Object {
public:
    ORBProcess_tcl(TclClass* cls, const ORB_object& reference) : TclORB_Object(cls, reference) {}
    ~ORBProcess_tcl() override;

    // The constructor callback: {"ORBProcess", "new", identifier text}.
    static TclObject* construct(TclClass* cls, int objc, Tcl_Obj* const objv[]);
    // The object's handle: 0 (nil for the nil reference), or 1 after 210037.
    static int handleFromObject(TclObject* object, ORBProcess& out);
    // The same for the object of that name (210036 when there is none).
    static int handleFromName(const char* name, ORBProcess& out);

    // The class "ORBProcess" of the current registration, or null.
    static TclClass* tclClass() { return class_; }

private:
    friend void registerORBProcessClass();
    static TclClass* class_;
};

// Registers the class "ORBProcess" and keeps it in its slot.
void registerORBProcessClass();
