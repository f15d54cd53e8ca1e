// The process-wide collector of numbered messages. The system reports
// failures without exceptions: a failing operation posts messages to the
// current handler and returns -1. A caller notes where the messages stand
// before it calls (a MessageMark), and afterwards asks whether an error came
// since, prints the new messages, leaves them for its own caller, or
// discards them back to the mark when it deals with the failure itself.
//
// Posting a message:
//     currentExceptionHandler().add(ERROR, 11006) << field << line << column;
// add returns the stored copy, so the parameters given with "<<" fill it.
#pragma once

#include "foundation/CVList.h"
#include "foundation/Message.h"

class ExceptionHandler : public CVList<Message> {
public:
    ExceptionHandler();
    ExceptionHandler(const ExceptionHandler&) = delete;
    // Releases every message it holds.
    virtual ~ExceptionHandler();

    // Holds the same messages as other (shared, not copied), and its mark.
    ExceptionHandler& operator=(const ExceptionHandler& other);

    // Holds every message of list too, in order (shared, not copied).
    void appendMessages(const CVList<Message>& list);
    // Exchanges messages and marks with other, whatever their number: a
    // set-aside that costs nothing.
    void swap(ExceptionHandler& other);

    // Prints the messages, newest first, on standard error: the severity
    // name, " [", the number in six digits, "]: " and the text; a MESSAGE is
    // its text alone. The messages stay.
    virtual void printMessages();

    // Adds a copy of a new message and returns the copy for its parameters.
    virtual Message& add(int severity, int number);
    virtual Message& add(int severity, const char* text);
    // Adds a copy of message, after the dump-on-exception check.
    virtual Message& add(const Message& message);

    // Drops a message (the first slot holding it), deleting it when no other
    // collection holds it. A message it does not hold is left alone.
    virtual void remove(Message* message);
    // Drops the message at index (0 .. count - 1; any other index stops the
    // program), deleting it when no other collection holds it.
    virtual void removeAt(int index);
    // Drops every message and sets the mark to 0.
    virtual void clear();

    // Notes the current message count as the mark and returns it.
    int setMark();
    int mark() const { return mark_; }
    // Drops the messages from index on (-1 stands for the mark).
    void discardFrom(int index);
    // True when a message at index first or later has that number.
    bool hasNumberSince(int number, int first) const;

private:
    void release(Message* message);

    int mark_ = 0;
};

// The current handler, created on first use.
ExceptionHandler& currentExceptionHandler();

// Makes the foundation's fatal errors (foundation/FatalSeam.h) post their
// message to the current handler, print every collected message and stop;
// the program's start-up does it first.
void installFatalMessages();

// Makes handler current and returns the previous one, which stays the
// caller's; no messages move between them.
ExceptionHandler* setExceptionHandler(ExceptionHandler* handler);

// Shorthand for currentExceptionHandler().add(severity, number).
inline Message& postMessage(int severity, int number) {
    return currentExceptionHandler().add(severity, number);
}
