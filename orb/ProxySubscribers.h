// ProxySubscribers: the subscriber list of one proxy, newest first.
//
// Nearly every proxy has one subscriber only, the connection that serves
// it, so that one is held in place; the list is made once a second one
// comes, and then holds them all.
#pragma once

#include "foundation/CVList.h"

class Subscriber;

class ProxySubscribers {
public:
    int count() const { return single_ != nullptr ? 1 : list_.count(); }
    bool isEmpty() const { return count() == 0; }
    // Checked against 0..count-1 as a list's index.
    Subscriber* operator[](int index) const {
        if (single_ == nullptr)
            return list_[index];
        if (index != 0)
            FlexibleArray::indexError();
        return single_;
    }
    Subscriber* last() const { return single_ != nullptr ? single_ : list_.last(); }
    bool contains(const Subscriber* subscriber) const {
        return single_ != nullptr ? single_ == subscriber : list_.contains(subscriber);
    }

    void insertFirst(Subscriber* subscriber) {
        if (single_ == nullptr && list_.isEmpty()) {
            single_ = subscriber;
            return;
        }
        if (single_ != nullptr) {
            list_.append(single_);
            single_ = nullptr;
        }
        list_.insertAt(0, subscriber);
    }
    // The first place holding the subscriber, if any.
    void remove(const Subscriber* subscriber) {
        if (single_ == nullptr)
            list_.remove(subscriber);
        else if (single_ == subscriber)
            single_ = nullptr;
    }

private:
    // The only subscriber while the list was never needed; null once it is.
    Subscriber* single_ = nullptr;
    CVList<Subscriber> list_;
};
