/*
 * Output is written to a temporary file in the target's own directory, and commit() renames it
 * over the target, so the target's name never refers to a half-written file. When the directory or
 * the temporary file is not there, the stream stays closed and commit() returns false. Destruction
 * without a successful commit removes the temporary file.
 */
#include "foundation/OutputBeside.h"

#include "foundation/TemporaryFiles.h"

#include <cstdio>
#include <sys/stat.h>

OutputBeside::OutputBeside(const std::string& path) : target(path) {
    const std::string::size_type slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : path.substr(0, slash);
    struct stat info;
    if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    temporary = makeTemporaryName(dir.c_str(), "out").chars();
    struct stat made;
    if (stat(temporary.c_str(), &made) != 0) {
        temporary.clear();
        return;
    }
    stream.open(temporary, std::ios::out | std::ios::trunc | std::ios::binary);
}

OutputBeside::~OutputBeside() {
    if (stream.is_open())
        stream.close();
    if (!committed && !temporary.empty())
        std::remove(temporary.c_str());
}

bool OutputBeside::commit() {
    if (!stream.is_open())
        return false;
    // Closing flushes the buffer, so a full disk may show only now; fail() has to be asked
    // afterwards.
    stream.close();
    if (stream.fail())
        return false;
    struct stat info;
    mode_t mode;
    if (stat(target.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is put back at once; a mask of 022 gives
        // a new target mode 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    chmod(temporary.c_str(), mode);
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
        return false;
    committed = true;
    return true;
}
