// Reactor: opening and closing.
#include "orb/Reactor.h"

#include "orb/Event_Handler.h"
#include "orb/Timer_Queue.h"

namespace {
int32_t hashHandle(const int& handle) {
    return handle;
}
} // namespace

Reactor::Reactor() : handlers_(hashHandle, 2) {
    open();
}

Reactor::~Reactor() {
    close();
}

int Reactor::open() {
    restart_ = 0;
    if (timers_ == nullptr)
        timers_ = new Timer_Queue;
    return 0;
}

int Reactor::close() {
    // The table never owns its handlers: they are only forgotten.
    handlers_.clear(1);
    readSet_.count = writeSet_.count = exceptionSet_.count = 0;
    delete timers_;
    timers_ = nullptr;
    running_ = 0;
    return 0;
}
