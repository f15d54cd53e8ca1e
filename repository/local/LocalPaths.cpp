// Names and directories of repository levels on the local disk, and the mark
// of a client half. The checks keep what the repository stores (names that
// any client may set, "fileSystemPath" values) from pointing a directory
// outside the tree it belongs to.
#include "repository/local/LocalPaths.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/LocalNames.h"
#include "foundation/StringUtilities.h"
#include "foundation/VersionNumber.h"
#include "repository/File.h"
#include "repository/FileVersion.h"
#include "repository/PropertyObject.h"
#include "repository/PropertyValue.h"

#include <cstring>

const char* const fileSystemPathProperty = "fileSystemPath";

namespace {

// A repository name or value that would leave its base directory.
const int leavesBase = 112290;

int refuse(const String& nameOrValue) {
    currentExceptionHandler().add(ERROR, leavesBase) << nameOrValue;
    return -1;
}

} // namespace

String sanitisedName(const String& name) {
    return replaceCharacters(name, " \t\n", '_');
}

String versionText(const VersionNumber& version) {
    return replaceCharacters(version.text(), ".", '_');
}

int checkSingleName(const String& name) {
    // An empty name would stand for the directory it is appended to, like ".".
    if (name == "" || name == "." || name == ".." || name.indexOf('/') >= 0 ||
        name.indexOf('\\') >= 0)
        return refuse(name);
    return 0;
}

int singleLocalName(const String& name, String& local) {
    if (checkSingleName(name) < 0 || !localNameOf(name, local))
        return -1;
    return 0;
}

int checkStaysBelowBase(const Location& value) {
    if (!value.isRelative())
        return 0;
    // Depth below the base after each component; "" and "." stay in place.
    int depth = 0;
    const char* p = value.chars();
    while (*p != '\0') {
        const char* end = std::strchr(p, '/');
        const size_t n = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
        if (n == 2 && p[0] == '.' && p[1] == '.') {
            if (--depth < 0)
                return refuse(value);
        } else if (!(n == 0 || (n == 1 && p[0] == '.'))) {
            ++depth;
        }
        p += n;
        if (*p == '/')
            ++p;
    }
    return 0;
}

String fileSystemPathOf(PropertyObject_proxy& object) {
    const PropertyValue property = object.findProperty(fileSystemPathProperty);
    if (property.isNil())
        return String();
    PropertyValue_proxy& value = *property.proxy();
    value.guardAccess();
    return value.value;
}

int levelDirectory(const Location& parent, const String& fileSystemPath, const String* ownName,
                   Location& directory) {
    if (fileSystemPath.length() > 0) {
        if (fileSystemPath == ".") {
            directory = parent;
            return 0;
        }
        String local;
        if (!localNameOf(fileSystemPath, local))
            return -1;
        const Location value(local);
        if (!value.isRelative()) {
            directory = value;
            return 0;
        }
        if (checkStaysBelowBase(value) < 0)
            return -1;
        directory = parent + value;
        return 0;
    }
    if (ownName == nullptr) {
        directory = parent;
        return 0;
    }
    String own;
    if (singleLocalName(*ownName, own) < 0)
        return -1;
    directory = parent + Location(own);
    return 0;
}

File externalFileOf(const FileVersion& version) {
    if (version.isNil())
        return File();
    version.proxy()->guardAccess();
    const File file = version.proxy()->file;
    return !file.isNil() && file.proxy()->isExternal() ? file : File();
}
