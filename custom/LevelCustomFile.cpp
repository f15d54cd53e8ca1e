// See LevelCustomFile.h.
#include "custom/LevelCustomFile.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/FileOperations.h"
#include "foundation/MessageMark.h"
#include "foundation/TemporaryFiles.h"
#include "repository/CustomFileVersion.h"
#include "repository/CustomLevelVersion.h"

namespace {
constexpr int notCopied = 221001;
}

int readLevelCustomFile(const CustomLevelVersion& level, const String& name, const String& type,
                        const char* prefix, int customLevel,
                        const std::function<int(const PathName&)>& read) {
    const MessageMark before;
    const CustomFileVersion version = level->findCustomFileVersion(name, type);
    // A look-up the server answered with an error is no level without the
    // file: what the level holds is then unknown.
    if (before.anyErrorSince())
        return 1;
    if (version.isNil())
        return 0;
    const PathName temporary = temporaryFileName(prefix);
    int result = 0;
    if (version->downLoad(temporary, 0, "w") != 0) {
        currentExceptionHandler().add(ERROR, notCopied) << customLevel;
        result = 1;
    } else {
        result = read(temporary);
    }
    removeFile(temporary, 1);
    return result;
}
