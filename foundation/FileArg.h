// A list of texts mirrored in a file, one text per line, for handing a long
// argument list to another program: what is appended is written at once, and
// the file's path is what is passed on. It can also read such a file back; a
// file read this way is consumed (removed) when the list goes.
#pragma once

#include "foundation/CVList.h"
#include "foundation/PathName.h"
#include "foundation/String.h"

#include <cstdio>

class FileArg : public CVList<String> {
public:
    enum State {
        reading = 0, // the file was opened for reading and its lines loaded
        writing = 1, // the file is open for writing
        closed = 2,  // no file is open; the file, if any, stays on disk
        failed = 3,  // the file could not be opened
    };

    // An empty list writing into a new temporary file.
    FileArg();
    // Mode 0 reads the file `path` (each line a text, empty lines skipped);
    // mode 1 creates it for writing; any other mode opens nothing and is
    // kept as the state.
    FileArg(const PathName& path, int mode);
    FileArg(const FileArg&) = delete;
    FileArg& operator=(const FileArg&) = delete;
    // A file read is closed and removed; a file written stays when it holds
    // texts and is removed when it is empty. Then the texts are deleted.
    ~FileArg();

    // Appends `text` to the list and writes it as one line. A list that was
    // read, or whose file is closed or failed, starts a new temporary file
    // first (the texts read are dropped and their file removed).
    void append(const String& text);

    // Ends the writing and answers the file's path. Called again, it makes
    // another, empty temporary file and answers that.
    const PathName& path();

    int state() const { return state_; }

private:
    void openNew(bool temporary);
    void load();
    void discard();
    void closeFile();

    PathName name_;
    std::FILE* file_ = nullptr;
    int state_ = closed;
};
