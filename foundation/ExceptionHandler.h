// Stand-in for the exception handler until the message module is merged.
#pragma once

#include "foundation/CVList.h"
#include "foundation/Message.h"

class ExceptionHandler : public CVList<Message> {
public:
    virtual ~ExceptionHandler() { clear(); }
    virtual Message& add(int severity, int number) { return add(Message(severity, number)); }
    virtual Message& add(int severity, const char* text) { return add(Message(severity, text)); }
    virtual Message& add(const Message& message) {
        Message* copy = message.clone();
        append(copy);
        return *copy;
    }
    virtual void clear() {
        deleteAll();
        mark_ = 0;
    }
    int setMark() { return mark_ = count(); }
    int mark() const { return mark_; }
    void discardFrom(int index) {
        if (index < 0)
            index = mark_;
        while (count() > index)
            deleteLast();
    }

private:
    int mark_ = 0;
};

ExceptionHandler& currentExceptionHandler();
