// The file of a FileArg is a C library stream: it is written line by line as
// texts arrive, and read back with the string line reader. It is no output
// completed beside its target before it takes the target's place: each text
// is to be in the file once appended, and the file is mostly a new
// temporary one that replaces nothing.
#include "foundation/FileArg.h"

#include "foundation/FileErrorPosting.h"
#include "foundation/TemporaryFiles.h"
#include "platform/FileOperations.h"

#include <cerrno>

FileArg::FileArg() : CVList<String>(0, -1) {
    openNew(true);
}

FileArg::FileArg(const PathName& path, int mode) : CVList<String>(0, -1), name_(path) {
    if (mode == reading)
        load();
    else if (mode == writing)
        openNew(false);
    else
        state_ = mode;
}

FileArg::~FileArg() {
    switch (state_) {
    case reading:
        discard();
        break;
    case writing:
        if (count() > 0)
            closeFile();
        else
            discard();
        break;
    default:
        break;
    }
    deleteAll();
}

void FileArg::openNew(bool temporary) {
    if (temporary)
        name_ = temporaryFileName(static_cast<const char*>(nullptr));
    file_ = std::fopen(name_.fullName(), "w");
    if (file_ == nullptr) {
        state_ = failed;
        file_errors::postSystemError(errno);
        file_errors::postError(10202, name_.fullName());
        return;
    }
    state_ = writing;
}

void FileArg::load() {
    file_ = std::fopen(name_.fullName(), "r");
    if (file_ == nullptr) {
        state_ = failed;
        file_errors::postSystemError(errno);
        file_errors::postError(10201, name_.fullName());
        return;
    }
    state_ = reading;
    String line;
    // A last line without a line end is not taken: the writer ends every
    // line, so such a line is one cut off.
    while (line.readLine(file_) == 0) {
        if (line.length() != 0)
            CVList<String>::append(new String(line));
    }
}

void FileArg::closeFile() {
    if (file_ != nullptr && std::fclose(file_) != 0)
        file_errors::postSystemError(errno);
    file_ = nullptr;
}

void FileArg::discard() {
    if (state_ == reading || state_ == writing) {
        closeFile();
        if (platform::removeFile(name_.fullName()) != 0)
            file_errors::postSystemError(errno);
        state_ = closed;
    }
    deleteAll();
}

void FileArg::append(const String& text) {
    if (state_ == reading) {
        discard();
        openNew(true);
    } else if (state_ == closed || state_ == failed) {
        openNew(true);
    }
    if (state_ != writing)
        return;
    CVList<String>::append(new String(text));
    std::fprintf(file_, "%s\n", text.chars());
}

const PathName& FileArg::path() {
    if (state_ == reading || state_ == writing) {
        closeFile();
        state_ = closed;
    } else if (state_ == closed) {
        openNew(true);
        if (state_ == writing) {
            closeFile();
            state_ = closed;
        }
    }
    return name_;
}
