// The process-wide list of switch subscribers.
//
// The list is made on first use and destroyed at exit; a subscriber that
// outlives it (one destroyed by another static's destructor) finds it gone
// and has nothing to leave.
#include "orb/SwitchSubscriber.h"

namespace {

bool listAlive = false;

struct SwitchList {
    SwitchList() { listAlive = true; }
    ~SwitchList() { listAlive = false; }
    CVList<SwitchSubscriber> list{0, -1};
};

} // namespace

CVList<SwitchSubscriber>& switchSubscribers() {
    static SwitchList subscribers;
    return subscribers.list;
}

SwitchSubscriber::SwitchSubscriber() {
    switchSubscribers().append(this);
}

SwitchSubscriber::~SwitchSubscriber() {
    if (listAlive)
        switchSubscribers().remove(this);
}
