// `HeartBeatReceiver_tcl`, the Tcl class "HeartBeatReceiver" over the interface HeartBeatReceiver
// (superclass "ORBProcess"). A process that takes heartbeats: how often, and how many it may miss.
#pragma once

#include "orb/HeartBeatReceiver.h"
#include "orb/TclORB_Object.h"

class HeartBeatReceiver_tcl : public TclORB_Object {
public:
    HeartBeatReceiver_tcl(TclClass* cls, const ORB_object& reference)
        : TclORB_Object(cls, reference) {}
    ~HeartBeatReceiver_tcl() override;

    // The constructor callback: {"HeartBeatReceiver", "new", identifier text}.
    static TclObject* construct(TclClass* cls, int objc, Tcl_Obj* const objv[]);
    // The object's handle: 0 (nil for the nil reference), or 1 after 210037.
    static int handleFromObject(TclObject* object, HeartBeatReceiver& out);
    // The same for the object of that name (210036 when there is none).
    static int handleFromName(const char* name, HeartBeatReceiver& out);

    // The class "HeartBeatReceiver" of the current registration, or null.
    static TclClass* tclClass() { return class_; }

private:
    friend void registerHeartBeatReceiverClass();
    static TclClass* class_;
};

// Registers the class "HeartBeatReceiver" and keeps it in its slot.
void registerHeartBeatReceiverClass();
