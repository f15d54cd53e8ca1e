// Event_Handler: what the reactor dispatches events to. Every event answers
// -1 unless a handler says otherwise; the client registers no handlers, so
// nothing here is ever called by this program.
#pragma once

class TimeInterval;

class Event_Handler {
public:
    virtual ~Event_Handler() = default;

    virtual int handleInput(int /*handle*/) { return -1; }
    virtual int handleOutput(int /*handle*/) { return -1; }
    virtual int handleException(int /*handle*/) { return -1; }
    virtual int handleTimeout(const TimeInterval& /*now*/, const void* /*argument*/) { return -1; }
    virtual int handleClose(int /*handle*/, int /*events*/) { return -1; }
    virtual int handleSignal(int /*signal*/) { return -1; }
    virtual int getHandle() const { return -1; }
    virtual int setHandle(int /*handle*/) { return -1; }
};
