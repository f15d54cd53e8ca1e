// The dump-on-exception list, a debugging aid: a file of message numbers
// (each optionally with a text) read at the first message the process adds
// to any handler; adding a message that matches an entry aborts the program
// on the spot, so that a debugger or a core dump shows who posted it.
#pragma once

#include "foundation/CVList.h"
#include "foundation/Message.h"
#include "foundation/String.h"

class DumpOnException {
public:
    // An entry for number (and text, empty for any text); it enters the list.
    DumpOnException(int number, const String& text);
    // Leaves the list.
    ~DumpOnException();
    DumpOnException(const DumpOnException&) = delete;
    DumpOnException& operator=(const DumpOnException&) = delete;

    // True for a message of the entry's number whose text, as stored when it
    // was added, is the entry's text (any text when the entry has none).
    bool matches(const Message& message) const;

    int number() const { return number_; }
    const String& text() const { return text_; }

private:
    int number_;
    String text_;
};

// Every entry, in the order read.
CVList<DumpOnException>& dumpOnExceptionList();

// The file the list is read from. A process-wide setting; empty (the
// default) means the file named by "K5_debug_dumponfile" in the process
// configuration, and no list when that is not set either.
// Setting it drops the entries read so far, and the list is read again from
// the new file at the next message added.
void setDumpOnExceptionFile(const String& path);
const String& dumpOnExceptionFile();

// Reads the list at most once per setting of the file; messages posted while
// reading it (a missing file, a bad record) are discarded, and no entry stops
// the program for them.
void loadDumpOnException();

// Aborts the program when message matches an entry of the list.
void checkDumpOnException(const Message& message);
