/*
 * Remembers a message count of the current handler and treats the messages from that index on as
 * posted since. The handler is fetched anew on each call, so a mark is meaningful only for the
 * handler it was taken from.
 */
#include "foundation/MessageMark.h"

#include "foundation/ExceptionHandler.h"

MessageMark::MessageMark() : index_(currentExceptionHandler().count()) {}

void MessageMark::set() {
    index_ = currentExceptionHandler().count();
}

bool MessageMark::anyMessageSince() const {
    return currentExceptionHandler().count() > index_;
}

bool MessageMark::anyErrorSince(int module) const {
    const ExceptionHandler& handler = currentExceptionHandler();
    for (int i = index_ < 0 ? 0 : index_; i < handler.count(); ++i) {
        const Message* message = handler[i];
        // A SYSERR carries the bare system number, so error 2 counts as module 0 and is missed
        // when another module is given.
        if (message->severity() >= ERROR && (module == 0 || message->number() / 1000 == module))
            return true;
    }
    return false;
}

bool MessageMark::postedSince(int number) const {
    return currentExceptionHandler().hasNumberSince(number, index_);
}

void MessageMark::discard() const {
    currentExceptionHandler().discardFrom(index_);
}

void MessageMark::discardBut(int kept) const {
    ExceptionHandler& handler = currentExceptionHandler();
    // Goes backwards, so that a removal shifts only messages already checked.
    for (int i = handler.count() - 1; i >= index_ && i >= 0; --i)
        if (handler[i]->number() != kept)
            handler.removeAt(i);
}
