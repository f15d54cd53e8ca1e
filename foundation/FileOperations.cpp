// The file helpers over the platform's file facilities and the C library's
// streams. errno is saved right after each failing call and handed to the
// system error message explicitly, so that work done in between (building
// path texts) cannot change what is reported.
#include "foundation/FileOperations.h"

#include "foundation/FileErrorPosting.h"
#include "foundation/FileStatus.h"
#include "foundation/Location.h"
#include "foundation/MessageMark.h"
#include "foundation/PathName.h"
#include "foundation/PathText.h"
#include "foundation/TemporaryFiles.h"
#include "platform/Directories.h"
#include "platform/FileDescriptor.h"
#include "platform/FileInfo.h"
#include "platform/FileOperations.h"
#include "platform/FileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using file_errors::postError;
using file_errors::postSystemError;

namespace {

// Posts the system error for the current errno, then ERROR `number`.
void failWith(int number, const char* first, const char* second = nullptr) {
    postSystemError(errno);
    if (second != nullptr)
        postError(number, first, second);
    else
        postError(number, first);
}

String lowerCased(const String& text) {
    String lower(text);
    lower.toLower();
    return lower;
}

bool isDirectory(const char* path) {
    const int savedErrno = errno;
    platform::FileInfo info;
    bool result =
        platform::readFileInfo(path, info) == 0 && info.kind == platform::FileKind::Directory;
    errno = savedErrno;
    return result;
}

// What `lstat` says is at `path`, without following a final symbolic link;
// nothing when there is nothing.
bool entryKind(const char* path, platform::FileKind& kind) {
    const int savedErrno = errno;
    platform::FileInfo info;
    bool found = platform::readFileInfo(path, info, false) == 0;
    errno = savedErrno;
    kind = info.kind;
    return found;
}

// Whether the failure errno holds means that nothing is at `path`. "Not a
// directory" means that only when a component on the way is a file, not
// when `path` itself is one; errno is kept for the report.
bool nothingAt(const char* path) {
    if (!platform::isNoSuchFileError(errno))
        return false;
    platform::FileKind kind;
    return !entryKind(path, kind);
}

int modeOf(const char* path, int missingNumber) {
    FileStatus status(path);
    if (!status.valid)
        return -1;
    if (!status.exists) {
        postError(missingNumber, path);
        return -1;
    }
    return status.mode;
}

int changeModeOf(const char* path, int mode) {
    if (platform::changeMode(path, static_cast<unsigned>(mode)) != 0) {
        failWith(11016, path);
        return -1;
    }
    return 0;
}

int makeReadOnlyPath(const char* path, int missingNumber) {
    int mode = modeOf(path, missingNumber);
    if (mode < 0)
        return -1;
    return changeModeOf(path, mode & ~0222);
}

int makeWritablePath(const char* path, int missingNumber) {
    int mode = modeOf(path, missingNumber);
    if (mode < 0)
        return -1;
    return changeModeOf(path, mode | 0600);
}

// Makes the entry at `path` writable before its removal. Only an entry that
// is really there and is no symbolic link is changed: a link's mode is its
// target's, which may lie anywhere, and a missing entry leaves the removal to
// report it.
int prepareRemoval(const char* path, int missingNumber, int force) {
    platform::FileKind kind;
    if (!entryKind(path, kind) || kind == platform::FileKind::SymbolicLink)
        return 0;
    const MessageMark mark;
    if (makeWritablePath(path, missingNumber) == 0)
        return 0;
    if (!force)
        return -1;
    mark.discard();
    return 0;
}

enum class RemovalKind { file, directory };

int removeEntry(const char* path, RemovalKind what, int missingIsOk, int force,
                int makeWritableFirst) {
    const int missingNumber = what == RemovalKind::file ? 11013 : 11014;
    if (makeWritableFirst && prepareRemoval(path, missingNumber, force) != 0)
        return -1;
    int rc =
        what == RemovalKind::file ? platform::removeFile(path) : platform::removeDirectory(path);
    if (rc == 0 || force || (missingIsOk && nothingAt(path)))
        return 0;
    failWith(what == RemovalKind::file ? 11027 : 11024, path);
    return -1;
}

int removeTree(const std::string& dir, int missingIsOk, int force, int makeWritableFirst) {
    platform::FileKind kind;
    if (entryKind(dir.c_str(), kind) && kind == platform::FileKind::SymbolicLink) {
        // A link named as the tree is removed as the link; what it points to
        // is outside the tree.
        return removeEntry(dir.c_str(), RemovalKind::file, missingIsOk, force, 0);
    }
    if (makeWritableFirst && prepareRemoval(dir.c_str(), 11014, force) != 0)
        return -1;
    std::vector<std::string> names;
    if (platform::listDirectoryNames(dir, names) != 0) {
        if (force || (missingIsOk && nothingAt(dir.c_str())))
            return 0;
        failWith(11026, dir.c_str());
        return -1;
    }
    for (const std::string& name : names) {
        std::string entry = dir;
        if (entry.empty() || entry.back() != '/')
            entry += '/';
        entry += name;
        platform::FileInfo info;
        if (platform::readFileInfo(entry, info, false) != 0) {
            if (force)
                break;
            failWith(11015, entry.c_str());
            return -1;
        }
        int rc = info.kind == platform::FileKind::Directory
                     ? removeTree(entry, missingIsOk, force, makeWritableFirst)
                     : removeEntry(entry.c_str(), RemovalKind::file, missingIsOk, force,
                                   makeWritableFirst);
        if (rc != 0)
            return -1;
    }
    return removeEntry(dir.c_str(), RemovalKind::directory, missingIsOk, force, makeWritableFirst);
}

bool sameFile(const char* a, const char* b) {
    const int savedErrno = errno;
    platform::FileInfo first;
    platform::FileInfo second;
    bool same = platform::readFileInfo(a, first) == 0 && platform::readFileInfo(b, second) == 0 &&
                first.device == second.device && first.inode == second.inode;
    errno = savedErrno;
    return same;
}

} // namespace

int fileExists(const char* path) {
    switch (platform::filePresence(path != nullptr ? path : "")) {
    case platform::Presence::Present:
        return 1;
    case platform::Presence::Missing:
        return 0;
    case platform::Presence::Unknown:
        break;
    }
    postSystemError(errno);
    return -1;
}

int fileExists(const String& path) {
    return fileExists(path.chars());
}

int touchFile(const PathName& path) {
    if (platform::touchFile(path.fullName()) != 0) {
        failWith(11034, path.fullName());
        return -1;
    }
    return 0;
}

int makeDirectory(const Location& location) {
    if (platform::makeDirectory(location.chars()) != 0) {
        failWith(11022, location.chars());
        return -1;
    }
    return 0;
}

int makeDirectories(const String& path) {
    String parent = directoryOf(path);
    // The top is reached when a path is its own directory ("/", ".").
    if (lowerCased(path) == lowerCased(parent))
        return 0;
    int result = 0;
    if (makeDirectories(parent) != 0) {
        result = -1;
    } else if (isDirectory(path.chars())) {
        return 0;
    } else if (!platform::isWritable(parent.chars())) {
        failWith(11023, parent.chars());
        result = -1;
    } else {
        result = makeDirectory(Location(path));
    }
    if (result != 0)
        postError(11022, path.chars());
    return result;
}

int fileMode(const Location& location) {
    return modeOf(location.chars(), 11014);
}

int fileMode(const PathName& path) {
    return modeOf(path.fullName(), 11013);
}

int changeMode(const Location& location, int mode) {
    return changeModeOf(location.chars(), mode);
}

int changeMode(const PathName& path, int mode) {
    return changeModeOf(path.fullName(), mode);
}

int makeReadOnly(const Location& location) {
    return makeReadOnlyPath(location.chars(), 11014);
}

int makeReadOnly(const PathName& path) {
    return makeReadOnlyPath(path.fullName(), 11013);
}

int makeWritable(const Location& location) {
    return makeWritablePath(location.chars(), 11014);
}

int makeWritable(const PathName& path) {
    return makeWritablePath(path.fullName(), 11013);
}

namespace {

// Copies blocks of 4096 bytes until a read returns nothing or a write fails.
// False when a failure was posted.
bool copyBlocks(std::FILE* source, int target, const char* fromText, const char* toText) {
    char block[4096];
    for (;;) {
        size_t n = std::fread(block, 1, sizeof block, source);
        if (n == 0) {
            if (std::ferror(source)) {
                failWith(11019, fromText);
                return false;
            }
            return true;
        }
        if (platform::writeFile(target, block, n) < 0) {
            failWith(11020, toText);
            return false;
        }
    }
}

// The copy behind copyFile and copyFileInPlace. The target is written as
// every output is (platform/FileReplacement.h), so the source is read whole
// before the copy takes the target's place, and a copy onto the source
// itself would leave it as it was.
int copyOver(const PathName& from, const PathName& to, bool refuseItself) {
    const String fromText(from.fullName());
    const String toText(to.fullName());
    std::FILE* source = std::fopen(fromText.chars(), "rb");
    if (source == nullptr) {
        failWith(11017, fromText.chars());
        postError(11029, fromText.chars(), toText.chars());
        return -1;
    }
    platform::BesideFile target;
    bool failed = false;
    if (refuseItself && sameFile(fromText.chars(), toText.chars())) {
        postSystemError(EINVAL);
        postError(11018, toText.chars());
        failed = true;
    } else if (target.open(toText.chars(), 0666) != 0) {
        failWith(11018, toText.chars());
        failed = true;
    } else {
        failed = !copyBlocks(source, target.descriptor(), fromText.chars(), toText.chars());
    }
    std::fclose(source);
    // Putting the copy in place is the target's close.
    if (!failed && target.commit() != 0) {
        failWith(11021, toText.chars());
        failed = true;
    }
    if (failed) {
        postError(11029, fromText.chars(), toText.chars());
        return -1;
    }
    return 0;
}

} // namespace

int copyFile(const PathName& from, const PathName& to) {
    // A script that names one file as both has mistaken one of them.
    return copyOver(from, to, true);
}

int copyFileInPlace(const PathName& from, const PathName& to) {
    return copyOver(from, to, false);
}

int copyFileToLocation(const PathName& from, const Location& dir) {
    return copyFile(from, PathName(dir, from.base(), from.ext()));
}

int renameFile(const PathName& from, const PathName& to) {
    const String fromText(from.fullName());
    const String toText(to.fullName());
    if (platform::renameWithoutReplacing(fromText.chars(), toText.chars()) != 0) {
        failWith(11028, fromText.chars(), toText.chars());
        return -1;
    }
    return 0;
}

int renameDirectory(const Location& from, const Location& to) {
    if (platform::renameWithoutReplacing(from.chars(), to.chars()) != 0) {
        failWith(11025, from.chars(), to.chars());
        return -1;
    }
    return 0;
}

int removeFile(const PathName& path, int missingIsOk, int force, int makeWritableFirst) {
    return removeEntry(path.fullName(), RemovalKind::file, missingIsOk, force, makeWritableFirst);
}

int removeDirectory(const Location& location, int missingIsOk, int force, int makeWritableFirst) {
    return removeEntry(location.chars(), RemovalKind::directory, missingIsOk, force,
                       makeWritableFirst);
}

int removeDirectoryTree(const Location& location, int missingIsOk, int force,
                        int makeWritableFirst) {
    return removeTree(location.chars(), missingIsOk, force, makeWritableFirst);
}

int readFileText(const PathName& path, String& text) {
    text = emptyString;
    std::FILE* file = std::fopen(path.fullName(), "r");
    if (file == nullptr) {
        failWith(11017, path.fullName());
        return -1;
    }
    char piece[2048];
    while (std::fgets(piece, sizeof piece, file) != nullptr)
        text += piece;
    int result = 0;
    if (std::ferror(file)) {
        failWith(11019, path.fullName());
        result = -1;
    }
    std::fclose(file);
    return result;
}

int writeFileText(const PathName& path, const String& text) {
    platform::BesideFile file;
    if (file.open(path.fullName(), 0666) != 0) {
        failWith(11018, path.fullName());
        return -1;
    }
    if (platform::writeFile(file.descriptor(), text.chars(), text.length()) < 0) {
        failWith(11020, path.fullName());
        return -1;
    }
    // Putting the text in place is the file's close.
    if (file.commit() != 0) {
        failWith(11021, path.fullName());
        postError(11020, path.fullName());
        return -1;
    }
    return 0;
}

// Emptying a file writes no byte that a failure could cut short, and it
// empties the file under each of its names, as an open for writing does.
int checkCreate(const PathName& path) {
    std::FILE* file = std::fopen(path.fullName(), "w");
    if (file == nullptr) {
        failWith(11018, path.fullName());
        return -1;
    }
    if (std::fclose(file) != 0) {
        failWith(11021, path.fullName());
        return -1;
    }
    return 0;
}

PathName createTemporaryFile() {
    PathName path = temporaryFileName(static_cast<const char*>(nullptr));
    if (checkCreate(path) != 0)
        return PathName();
    return path;
}

String fileOwner(const char* path) {
    FileStatus status(path);
    if (!status.valid)
        return emptyString;
    if (!status.exists) {
        postError(11013, path);
        return emptyString;
    }
    return status.owner;
}
