// The message collector, the current handler, and the connection of the
// strings' fatal errors to it, which the program makes at start-up.
#include "foundation/ExceptionHandler.h"

#include "foundation/ConsoleText.h"
#include "foundation/DumpOnException.h"
#include "foundation/FatalSeam.h"

#include <iomanip>
#include <iostream>
#include <utility>

namespace {
// Collects messages in lists of reference-counted objects and prints them to the log stream.
// Adding a message runs the dump-on-exception check, then stores a clone holding one reference.
// Handlers can share a message by raising its count, and release() deletes it when the last holder
// lets go. The fatal hook posts to the process-wide current handler, prints everything and stops.
ExceptionHandler* current = nullptr;

// The fatal errors of strings and of memory: post, print all, stop.
void postFatalAndStop(int number, const char* parameter, const char* secondParameter) {
    ExceptionHandler& handler = currentExceptionHandler();
    // Number 10000 takes no parameters but gets 11001 as a second message, which prints above it
    // because printing runs newest first.
    if (number == 10000) {
        handler.add(FATAL, 10000);
        handler.add(ERROR, 11001);
    } else {
        Message& message = handler.add(FATAL, number);
        if (parameter != nullptr) {
            message << parameter;
        }
        if (secondParameter != nullptr) {
            message << secondParameter;
        }
    }
    // On the console whatever the handler is: a handler that puts its
    // messages into a Tcl result would lose them, since nothing runs after.
    handler.ExceptionHandler::printMessages();
    stopImmediately();
}
} // namespace

void installFatalMessages() {
    setFatalHandler(postFatalAndStop);
}

ExceptionHandler& currentExceptionHandler() {
    if (current == nullptr) {
        current = new ExceptionHandler();
    }
    return *current;
}

// Ownership does not change here. The result may be null, and passing null makes the next
// currentExceptionHandler() call create a fresh handler.
ExceptionHandler* setExceptionHandler(ExceptionHandler* handler) {
    ExceptionHandler* previous = current;
    current = handler;
    return previous;
}

ExceptionHandler::ExceptionHandler() : CVList<Message>(0, -1) {}

ExceptionHandler::~ExceptionHandler() {
    ExceptionHandler::clear();
}

ExceptionHandler& ExceptionHandler::operator=(const ExceptionHandler& other) {
    if (this != &other) {
        clear();
        appendMessages(other);
        mark_ = other.mark_;
    }
    return *this;
}

void ExceptionHandler::appendMessages(const CVList<Message>& list) {
    // Appending a list to itself would never end, since count() grows with each step.
    if (&list == this) {
        return;
    }
    for (int i = 0; i < list.count(); ++i) {
        Message* message = list[i];
        message->refCount_ += 1;
        append(message);
    }
}

void ExceptionHandler::swap(ExceptionHandler& other) {
    std::swap(items_, other.items_);
    std::swap(capacity_, other.capacity_);
    std::swap(count_, other.count_);
    std::swap(growth_, other.growth_);
    // No reference counts change, because each list's references move along with its array.
    std::swap(mark_, other.mark_);
}

void ExceptionHandler::printMessages() {
    std::cout.flush();
    for (int i = count() - 1; i >= 0; --i) {
        const Message* message = (*this)[i];
        if (message->severity() != MESSAGE) {
            // The fill character persists on the stream, unlike the width, so it is put back
            // afterwards. Number 11001 prints as 011001.
            char fill = std::clog.fill('0');
            std::clog << severityName(message->severity()) << " [" << std::setw(6)
                      << message->number();
            std::clog.fill(fill);
            std::clog << "]: ";
        }
        std::clog << consoleText(message->textTemplate()) << std::endl;
    }
}

Message& ExceptionHandler::add(int severity, int number) {
    return add(Message(severity, number));
}

Message& ExceptionHandler::add(int severity, const char* text) {
    return add(Message(severity, text));
}

Message& ExceptionHandler::add(const Message& message) {
    // Runs before the caller can add parameters through the returned reference, so the check sees
    // the message without them.
    checkDumpOnException(message);
    Message* stored = message.clone();
    stored->refCount_ += 1;
    append(stored);
    return *stored;
}

void ExceptionHandler::release(Message* message) {
    // Tests the count before the decrement: 1 deletes the message, 2 leaves it with one holder.
    if (message->refCount_-- == 1) {
        delete message;
    }
}

void ExceptionHandler::remove(Message* message) {
    for (int i = 0; i < count(); ++i) {
        if ((*this)[i] == message) {
            // The base version is named because this class's removeAt() would release the
            // reference a second time.
            CVList<Message>::removeAt(i);
            release(message);
            return;
        }
    }
}

void ExceptionHandler::removeAt(int index) {
    Message* message = (*this)[index];
    CVList<Message>::removeAt(index);
    release(message);
}

void ExceptionHandler::clear() {
    // Going backwards keeps the remaining indexes valid while elements are removed.
    for (int i = count() - 1; i >= 0; --i) {
        removeAt(i);
    }
    mark_ = 0;
}

int ExceptionHandler::setMark() {
    mark_ = count();
    return mark_;
}

void ExceptionHandler::discardFrom(int index) {
    // With a mark of 2 and five messages, -1 removes indexes 4, 3 and 2 and keeps the first two.
    if (index == -1) {
        index = mark_;
    }
    for (int i = count() - 1; i >= index && i >= 0; --i) {
        removeAt(i);
    }
}

bool ExceptionHandler::hasNumberSince(int number, int first) const {
    for (int i = count() - 1; i >= first && i >= 0; --i) {
        if ((*this)[i]->number() == number) {
            return true;
        }
    }
    return false;
}
