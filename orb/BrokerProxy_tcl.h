// `BrokerProxy_tcl`, the Tcl class "BrokerProxy" over the interface BrokerProxy (superclass
// "BrokerImplemServer"). The broker's administration: its
// implementations, its parameters, its log and shutting the broker down.
#pragma once

#include "orb/BrokerProxy.h"
#include "orb/TclORB_Object.h"

class BrokerProxy_tcl : public TclORB_Object {
public:
    BrokerProxy_tcl(TclClass* cls, const ORB_object& reference) : TclORB_Object(cls, reference) {}
    ~BrokerProxy_tcl() override;

    // The constructor callback: {"BrokerProxy", "new", identifier text}.
    static TclObject* construct(TclClass* cls, int objc, Tcl_Obj* const objv[]);
    // The object's handle: 0 (nil for the nil reference), or 1 after 210037.
    static int handleFromObject(TclObject* object, BrokerProxy& out);
    // The same for the object of that name (210036 when there is none).
    static int handleFromName(const char* name, BrokerProxy& out);

    // The class "BrokerProxy" of the current registration, or null.
    static TclClass* tclClass() { return class_; }

private:
    friend void registerBrokerProxyClass();
    static TclClass* class_;
};

// Registers the class "BrokerProxy" and keeps it in its slot.
void registerBrokerProxyClass();
