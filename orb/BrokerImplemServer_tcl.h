// `BrokerImplemServer_tcl`, the Tcl class "BrokerImplemServer" over the interface
// BrokerImplemServer (superclass "HeartBeatReceiver"). A running server: its name, implementation,
// port, clients, times, load and parameters, its broker, and shutting it down.
#pragma once

#include "orb/BrokerImplemServer.h"
#include "orb/TclORB_Object.h"

class BrokerImplemServer_tcl : public TclORB_Object {
public:
    BrokerImplemServer_tcl(TclClass* cls, const ORB_object& reference)
        : TclORB_Object(cls, reference) {}
    ~BrokerImplemServer_tcl() override;

    // The constructor callback: {"BrokerImplemServer", "new", identifier text}.
    static TclObject* construct(TclClass* cls, int objc, Tcl_Obj* const objv[]);
    // The object's handle: 0 (nil for the nil reference), or 1 after 210037.
    static int handleFromObject(TclObject* object, BrokerImplemServer& out);
    // The same for the object of that name (210036 when there is none).
    static int handleFromName(const char* name, BrokerImplemServer& out);

    // The class "BrokerImplemServer" of the current registration, or null.
    static TclClass* tclClass() { return class_; }

private:
    friend void registerBrokerImplemServerClass();
    static TclClass* class_;
};

// Registers the class "BrokerImplemServer" and keeps it in its slot.
void registerBrokerImplemServerClass();
