// Temporary names and the temporary directory. The name state (counter, last
// name, chosen directory) is process-wide and never destroyed, so that it can
// serve until the very end of the process.
#include "foundation/TemporaryFiles.h"

#include "platform/CurrentDirectory.h"
#include "platform/EnvironmentVariables.h"
#include "platform/FileInfo.h"
#include "platform/FileOperations.h"
#include "platform/ProcessInfo.h"
#include "platform/TemporaryDirectory.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// Creates uniquely named temporary files and picks the directory for work files. Name making draws
// on a process-wide counter and claims each name on disk, while the pointer-returning form also
// parks the result in the shared state. The work directory is searched for separately and
// remembered there once something better than "." turns up.
struct TemporaryState {
    unsigned counter = 0;
    String lastName;
    std::optional<Location> directory;
};

TemporaryState& state() {
    static TemporaryState* s = new TemporaryState;
    return *s;
}

// Puts errno back afterwards, so that probing a candidate directory leaves no trace for the
// caller.
bool isWritableDirectory(const std::string& path) {
    const int savedErrno = errno;
    platform::FileInfo info;
    bool ok = platform::readFileInfo(path, info) == 0 &&
              info.kind == platform::FileKind::Directory && platform::isWritable(path);
    errno = savedErrno;
    return ok;
}

} // namespace

String makeTemporaryName(const char* dir, const char* prefix) {
    std::string directory =
        dir != nullptr && *dir != '\0' ? dir : platform::systemTemporaryDirectory();
    if (directory.back() != '/' && directory.back() != '\\')
        directory += '/';
    // The cut applies to a given prefix only: "report" becomes "repor", and an empty prefix stays
    // empty.
    std::string shortPrefix = prefix != nullptr ? std::string(prefix).substr(0, 5) : "bravi";
    const unsigned long pid = platform::processId();
    const int savedErrno = errno;
    for (;;) {
        // Raised before each attempt, so a name that was taken is not tried again. Process id
        // 0x1234 with counter 1 gives "00001234_1.tmp".
        ++state().counter;
        char tail[64];
        std::snprintf(tail, sizeof tail, "%08lx_%x.tmp", pid, state().counter);
        std::string name = directory + shortPrefix + tail;
        // Only EEXIST leads to another round. Any other error would probably repeat for each new
        // name, so looping on it might never end.
        if (platform::createFileExclusively(name, 0600) == 0 || errno != EEXIST) {
            errno = savedErrno;
            return String(name.c_str());
        }
    }
}

const char* temporaryName(const char* dir, const char* prefix) {
    // The new name is complete before the old text is replaced, so `dir` or `prefix` may point
    // into the previous result.
    state().lastName = makeTemporaryName(dir, prefix);
    return state().lastName.chars();
}

PathName temporaryFileName(const char* prefix) {
    return PathName(temporaryName(nullptr, prefix));
}

PathName temporaryFileName(const Location& dir, const char* prefix) {
    return PathName(temporaryName(dir.chars(), prefix));
}

Location findTemporaryDirectory() {
    // A value that is set and not empty is taken as it stands, without the writability test that
    // the later candidates must pass. An empty "TEMP" falls through to "TMPDIR".
    for (const char* name : {"TEMP", "TMPDIR"}) {
        std::optional<std::string> value = platform::environmentVariable(name);
        if (value && !value->empty())
            return Location(value->c_str());
    }
    if (isWritableDirectory("/tmp"))
        return Location("/tmp");
    std::string current;
    if (platform::currentDirectory(current) && isWritableDirectory(current))
        return Location(current.c_str());
    std::optional<std::string> home = platform::environmentVariable("K5_HOME");
    if (home && !home->empty()) {
        std::string temp = *home;
        if (temp.back() != '/')
            temp += '/';
        temp += "temp";
        if (isWritableDirectory(temp))
            return Location(temp.c_str());
    }
    return Location(".");
}

Location temporaryDirectory() {
    TemporaryState& s = state();
    // Once kept, the directory no longer follows changes to the environment.
    if (s.directory)
        return *s.directory;
    Location found = findTemporaryDirectory();
    // "." means nothing was found; the next call looks again.
    if (found != ".")
        s.directory = found;
    return found;
}
