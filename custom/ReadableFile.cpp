// See ReadableFile.h.
#include "custom/ReadableFile.h"

#include "foundation/FileStatus.h"
#include "foundation/PathName.h"

// Answers true only when the status is valid and shows an existing regular file with the owner's
// read flag set, so a directory answers false.
bool isReadableFile(const PathName& path) {
    const FileStatus status(path);
    return status.valid && status.exists && status.kind == FileStatus::regularFile &&
           status.ownerRead;
}
