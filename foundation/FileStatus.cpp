// Status through the platform's file facility: an existence test first, then
// the status itself, following symbolic links as opening the file would.
#include "foundation/FileStatus.h"

#include "foundation/FileErrorPosting.h"
#include "foundation/Location.h"
#include "foundation/PathName.h"
#include "platform/FileInfo.h"

#include <cerrno>
#include <optional>
#include <string>

FileStatus::FileStatus(const char* path) {
    gather(path != nullptr ? path : "");
}

FileStatus::FileStatus(const Location& location) {
    gather(location.chars());
}

FileStatus::FileStatus(const PathName& path) {
    gather(path.fullName());
}

void FileStatus::gather(const char* path) {
    switch (platform::filePresence(path)) {
    case platform::Presence::Missing:
        valid = 1;
        return;
    case platform::Presence::Unknown:
        // The test itself failed (a loop of links, a name too long): nothing
        // is known, and saying "missing" would be a guess.
        file_errors::postSystemError(errno);
        file_errors::postError(11015, path);
        return;
    case platform::Presence::Present:
        break;
    }
    exists = 1;
    platform::FileInfo info;
    if (platform::readFileInfo(path, info) != 0) {
        file_errors::postSystemError(errno);
        file_errors::postError(11015, path);
        return;
    }
    valid = 1;
    switch (info.kind) {
    case platform::FileKind::Regular:
        kind = regularFile;
        size = info.size;
        break;
    case platform::FileKind::Directory:
        kind = directory;
        break;
    default:
        kind = otherKind;
        break;
    }
    mode = static_cast<int>(info.mode);
    modified.set(static_cast<std::time_t>(info.modified));
    owner = fileOwnerName(path);
    ownerRead = (mode & 0400) != 0;
    ownerWrite = (mode & 0200) != 0;
    ownerExecute = (mode & 0100) != 0;
    groupRead = (mode & 040) != 0;
    groupWrite = (mode & 020) != 0;
    groupExecute = (mode & 010) != 0;
    otherRead = (mode & 04) != 0;
    otherWrite = (mode & 02) != 0;
    otherExecute = (mode & 01) != 0;
}

String fileOwnerName(const char* path) {
    std::optional<std::string> name = platform::fileOwnerName(path != nullptr ? path : "");
    if (!name)
        return String();
    String owner(name->c_str());
    owner.toLower();
    return owner;
}
