// `BrokerImplem_tcl`, the Tcl class "BrokerImplem" over the interface BrokerImplem (superclass
// "TclORB_Object"). One implementation as a broker knows
// it: its names and ids, policy, program, host, servers and parameters.
#pragma once

#include "orb/BrokerImplem.h"
#include "orb/TclORB_Object.h"

class BrokerImplem_tcl : public TclORB_Object {
public:
    BrokerImplem_tcl(TclClass* cls, const ORB_object& reference) : TclORB_Object(cls, reference) {}
    ~BrokerImplem_tcl() override;

    // The constructor callback: {"BrokerImplem", "new", identifier text}.
    static TclObject* construct(TclClass* cls, int objc, Tcl_Obj* const objv[]);
    // The object's handle: 0 (nil for the nil reference), or 1 after 210037.
    static int handleFromObject(TclObject* object, BrokerImplem& out);
    // The same for the object of that name (210036 when there is none).
    static int handleFromName(const char* name, BrokerImplem& out);

    // The class "BrokerImplem" of the current registration, or null.
    static TclClass* tclClass() { return class_; }

private:
    friend void registerBrokerImplemClass();
    static TclClass* class_;
};

// Registers the class "BrokerImplem" and keeps it in its slot.
void registerBrokerImplemClass();
