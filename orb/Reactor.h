// Reactor: the event dispatcher under the ORB scheduler.
//
// The client needs only its life: it is made with the broker administration
// and destroyed with it, and the scheduler's single-socket wait does the
// waiting. Its state is the handler table (handle to Event_Handler), the
// three handle sets of at most 64 handles each, the restart flag and the
// timer queue; registration and dispatching are left out because no caller
// exists for them.
#pragma once

#include "foundation/Dictionary.h"

class Event_Handler;
class Timer_Queue;

class Reactor {
public:
    static constexpr int maxHandles = 64;

    struct HandleSet {
        int count = 0;
        int handles[maxHandles] = {};
    };

    // Empty handler table and handle sets, then opened.
    Reactor();
    // Closed, then the handler table goes.
    virtual ~Reactor();
    Reactor(const Reactor&) = delete;
    Reactor& operator=(const Reactor&) = delete;

    // Clears the restart flag and makes the timer queue: 0.
    int open();
    // Forgets every handler with all its events and deletes the timer
    // queue: 0.
    int close();

    int handlerCount() const { return static_cast<int>(handlers_.count()); }
    bool isOpen() const { return timers_ != nullptr; }

private:
    Dictionary<int, Event_Handler> handlers_;
    HandleSet readSet_;
    HandleSet writeSet_;
    HandleSet exceptionSet_;
    int restart_ = 0;
    Timer_Queue* timers_ = nullptr;
    int running_ = 0;
};
