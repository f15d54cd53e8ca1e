/*
 * Fills the part from a custom file fetched through a temporary copy, and ties the variables to
 * the level object they were read for. A refresh compares proxies, not contents.
 */
#include "context/K5LevelEnvPart.h"

#include "context/ClientContext.h"
#include "foundation/FileOperations.h"
#include "foundation/PathName.h"
#include "foundation/TemporaryFiles.h"

K5LevelEnvPart::K5LevelEnvPart(int32_t level) : level(level) {}

int K5LevelEnvPart::load() {
    clear(1);
    if (levelObject.isNil())
        return 0;
    // Making the name creates the file, so it is removed on every path.
    const PathName temporary = temporaryFileName("k5env");
    int result =
        ClientContext::global()->downLoadCustomFileAt(level, "k5env", "k5env", "etc", temporary);
    if (result == 0)
        result = readFile(temporary);
    removeFile(temporary, 1, 1);
    return result;
}

int K5LevelEnvPart::refresh() {
    const CustomLevelVersion current = ClientContext::global()->customLevelAt(level);
    if (current.proxy() == levelObject.proxy())
        return 0;
    // Set before load, which tests it; a failed load is therefore not repeated until the object
    // changes.
    levelObject = current;
    load();
    return 1;
}
