// Timer_Queue: the reactor's timers, ordered by expiry. The client sets no
// timers; the queue exists because the reactor owns one, and it releases the
// timers it holds when it goes.
#pragma once

#include "foundation/CVList.h"
#include "orb/TimeInterval.h"

class Event_Handler;

class Timer_Queue {
public:
    struct Timer {
        Event_Handler* handler;
        const void* argument;
        TimeInterval expiry;
        TimeInterval interval;
    };

    Timer_Queue() = default;
    ~Timer_Queue() { timers_.deleteAll(); }
    Timer_Queue(const Timer_Queue&) = delete;
    Timer_Queue& operator=(const Timer_Queue&) = delete;

    bool isEmpty() const { return timers_.count() == 0; }

private:
    CVList<Timer> timers_;
};
