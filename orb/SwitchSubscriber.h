// SwitchSubscriber: told when the request queue has replaced a server
// connection after a probe, so that it can renew what it holds from that
// server (the client context is one).
//
// Every live switch subscriber is in the process-wide list, in order of
// construction; the list does not own them.
#pragma once

#include "foundation/CVList.h"

class ServerConnection;

class SwitchSubscriber {
public:
    // Appends itself to the list.
    SwitchSubscriber();
    SwitchSubscriber(const SwitchSubscriber&) = delete;
    SwitchSubscriber& operator=(const SwitchSubscriber&) = delete;
    // Removes its first occurrence from the list.
    virtual ~SwitchSubscriber();

    virtual void serverSwitched(ServerConnection* connection) = 0;
};

// The live switch subscribers, oldest first.
CVList<SwitchSubscriber>& switchSubscribers();
