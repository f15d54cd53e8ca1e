// The client context's custom files: where a customization file is for the
// current position or for one level, whether it exists, bringing it to a
// local file and reading its text. See ClientContext.h.
#include "context/ClientContext.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/FileOperations.h"
#include "foundation/K5_PathName.h"
#include "foundation/TemporaryFiles.h"
#include "repository/ConfigVersion.h"
#include "repository/CustomFileVersion.h"
#include "repository/CustomLevelVersion.h"
#include "repository/PhaseVersion.h"
#include "repository/Project.h"
#include "repository/SystemVersion.h"

#include <optional>

namespace {

// The installed file a location word names, searched under every root; none
// for a word outside the table.
std::optional<K5_PathName> installedFile(const String& location, const String& name,
                                         const String& type) {
    // An absent file and an unknown word are different results: "etc" with a missing file gives a
    // name whose found flag is unset, while "docs" gives no name at all. The callers post 115021
    // only for the second.
    if (location == "bin")
        return K5_BinName(name, type);
    if (location == "bitmaps")
        return K5_BmName(name, type);
    if (location == "etc")
        return K5_EtcName(name, type);
    if (location == "reports")
        return K5_RepName(name, type);
    if (location == "tcl")
        return K5_TclName(name, type);
    if (location == "templates")
        return K5_TplName(name, type);
    return std::nullopt;
}

void postUnknownLocation(const String& location, const String& name, const String& type) {
    // Posts only; the caller picks the result, -1 for a download and 0 for an existence test.
    currentExceptionHandler().add(ERROR, 115021) << location << name << type;
}

// Answers -1 itself, so that callers can post the message and fail in one expression.
int notBrought(const String& name, const String& type) {
    currentExceptionHandler().add(ERROR, 115022) << name << type;
    return -1;
}

int bring(const CustomFileVersion& version, const String& name, const String& type,
          const PathName& path) {
    // Any nonzero download result becomes -1 with 115022, so callers see just two outcomes.
    return version->downLoad(path, 0, "w") == 0 ? 0 : notBrought(name, type);
}

// Brings a file to a new temporary file and reads it; the temporary file is
// removed on every path, since making its name creates it.
template <class Bring>
int readThroughTemporary(String& text, Bring bringTo, const String& name, const String& type) {
    // The file is read only after bringTo succeeded, so a failed fetch leaves text as it was. A
    // read that fails is reported like a failed copy, and the removal comes after both because
    // reading still needs the file.
    const PathName temporary = temporaryFileName();
    int result = bringTo(temporary);
    if (result == 0 && readFileText(temporary, text) != 0)
        result = notBrought(name, type);
    removeFile(temporary, 1, 1);
    return result;
}

} // namespace

CustomFileVersion ClientContext::findCustomFileVersion(const String& name,
                                                       const String& type) const {
    // Each level asks its own object. Phase and system searches also pass the current
    // configuration, whereas project and configuration pass a nil one. Levels 0 and 1 have no
    // versions to search and give nil, which sends downLoadCustomFile on to the installed files.
    switch (currentLevel()) {
    case 2:
        return levels_.project->searchCustomFileVersion(name, type, ConfigVersion());
    case 3:
        return levels_.configVersion->searchCustomFileVersion(name, type, ConfigVersion());
    case 4:
        return levels_.phaseVersion->searchCustomFileVersion(name, type, levels_.configVersion);
    case 5:
    case 6:
        // At the file level the search is made from the system above it, so 5 and 6 give the same
        // answer.
        return levels_.systemVersion->searchCustomFileVersion(name, type, levels_.configVersion);
    default:
        return CustomFileVersion();
    }
}

int ClientContext::downLoadCustomFile(const String& name, const String& type,
                                      const String& location, const PathName& path) const {
    const CustomFileVersion found = findCustomFileVersion(name, type);
    // A version that is found settles the matter: if bringing it fails, the installed file is not
    // tried in its place.
    if (!found.isNil())
        return bring(found, name, type, path);
    if (downLoadCustomFileAt(0, name, type, location, path) == 0)
        return 0;
    // Added on top of what the installed search posted: an unknown location leaves 115021 and then
    // 115020, a merely missing file 115020 alone.
    currentExceptionHandler().add(ERROR, 115020) << name << type;
    return -1;
}

int ClientContext::downLoadCustomFileAt(int level, const String& name, const String& type,
                                        const String& location, const PathName& path) const {
    // From 2 up only that one level is searched, with no fallback, and location is ignored. Levels
    // 0 and 1 both mean the installation.
    if (level >= 2) {
        const CustomLevelVersion at = customLevelAt(level);
        if (at.isNil())
            return -1;
        const CustomFileVersion found = at->findCustomFileVersion(name, type);
        // Absence gives -1 with no message posted here, unlike a failed transfer, which posts
        // 115022.
        return found.isNil() ? -1 : bring(found, name, type, path);
    }
    const std::optional<K5_PathName> installed = installedFile(location, name, type);
    if (!installed) {
        postUnknownLocation(location, name, type);
        return -1;
    }
    if (!installed->found)
        return -1;
    return copyFileInPlace(*installed, path) == 0 ? 0 : notBrought(name, type);
}

int ClientContext::getCustomFileContents(const String& name, const String& type,
                                         const String& location, String& text) const {
    // The lambda captures by reference, which holds because readThroughTemporary calls it before
    // returning.
    return readThroughTemporary(
        text, [&](const PathName& to) { return downLoadCustomFile(name, type, location, to); },
        name, type);
}

int ClientContext::getCustomFileContentsAt(int level, const String& name, const String& type,
                                           const String& location, String& text) const {
    return readThroughTemporary(
        text,
        [&](const PathName& to) { return downLoadCustomFileAt(level, name, type, location, to); },
        name, type);
}

int ClientContext::customFileExists(const String& name, const String& type, const String& location,
                                    int withInstallation) const {
    // A version found this way answers 1 before location is looked at, so a wrong location word
    // goes unreported in that case.
    if (!findCustomFileVersion(name, type).isNil())
        return 1;
    return withInstallation ? customFileExistsAt(0, name, type, location) : 0;
}

int ClientContext::customFileExistsAt(int level, const String& name, const String& type,
                                      const String& location) const {
    if (level >= 2) {
        const CustomLevelVersion at = customLevelAt(level);
        // The nil test must come first, since the second half calls through the handle.
        return !at.isNil() && !at->findCustomFileVersion(name, type).isNil() ? 1 : 0;
    }
    const std::optional<K5_PathName> installed = installedFile(location, name, type);
    if (!installed) {
        postUnknownLocation(location, name, type);
        // Answers 0 as for a missing file, but the posted 115021 sets the two apart.
        return 0;
    }
    return installed->found ? 1 : 0;
}
