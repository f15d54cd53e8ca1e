// Copies of a set of file versions into a system version. The repository
// copies the whole set in one call, each file version as the text of its
// copy specification tells; the client only finds those texts, and then
// copies the local files of the external file versions of the set.
#include "repository/local/FileVersionSetCopies.h"

#include "foundation/CustomInputFile.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/FileOperations.h"
#include "foundation/TemporaryFiles.h"
#include "orb/RemoteFile.h"
#include "repository/ConfigVersion.h"
#include "repository/CustomFileVersion.h"
#include "repository/File.h"
#include "repository/FileVersion.h"
#include "repository/System.h"
#include "repository/SystemVersion.h"
#include "repository/VersionClientHalf.h"
#include "repository/local/ClientContextView.h"
#include "repository/local/LocalPaths.h"

namespace {

const char* const copySpecsName = "copyspecs";
const char* const specificationType = "gdr";

// Brings the custom file (name, type) into `path`: the repository's file of
// the source system version, else the client context's copy when the
// installation's etc directory has the file. False when neither brought it.
bool fetchCustomFile(const String& name, const String& type, const SystemVersion& source,
                     const ConfigVersion& configVersion, const PathName& path) {
    const CustomFileVersion found =
        source.proxy()->searchCustomFileVersion(name, type, configVersion);
    if (!found.isNil())
        return found.proxy()->downLoad(path, RemoteFile::text, "w") == 0;
    ClientContextView& context = ClientContextView::current();
    if (context.customFileExistsAt(0, name, type, "etc") == 0)
        return false;
    return context.downLoadCustomFile(name, type, "etc", path) == 0;
}

// The selected version, in the configuration version, of the system of the
// set's first file version; nil when that system has none (or there is no
// system to ask).
SystemVersion sourceOf(const FileVersion& first, const ConfigVersion& configVersion) {
    if (first.isNil())
        return SystemVersion();
    first.proxy()->guardAccess();
    const System system = first.proxy()->system;
    if (system.isNil())
        return SystemVersion();
    return system.proxy()->selectedVersion(configVersion);
}

// The texts of the messages about the set's objects; loads the image first
// (a failed load leaves its messages).
template <class H> String textOf(const H& handle) {
    if (handle.isNil())
        return String();
    handle.proxy()->guardAccess();
    return handle.proxy()->text;
}

// The source system version of the set, or nil after ERROR 112303 ("?",
// this system version) and 112208 (the first file version, the
// configuration version).
SystemVersion knownSource(SystemVersion_proxy& self, const ORB_Sequence<FileVersion>& fileVers,
                          const ConfigVersion& configVersion) {
    const SystemVersion source = sourceOf(fileVers.at(0), configVersion);
    if (source.isNil()) {
        self.guardAccess();
        currentExceptionHandler().add(ERROR, 112303) << "?" << self.text;
        currentExceptionHandler().add(ERROR, 112208)
            << textOf(fileVers.at(0)) << textOf(configVersion);
    }
    return source;
}

int notFoundAt(SystemVersion_proxy& self, const SystemVersion& source) {
    self.guardAccess();
    currentExceptionHandler().add(ERROR, 112303) << textOf(source) << self.text;
    return -1;
}

// ERROR 120011 naming the argument; -1.
int refused(const char* argument) {
    currentExceptionHandler().add(ERROR, 120011) << argument;
    return -1;
}

// The checks every list form makes before it asks anything: a non-empty set,
// a list of specifications of one element or one per file version, a
// configuration version. 0, or -1 after 120011.
int refusedArguments(const ORB_Sequence<FileVersion>& fileVers, int specifications,
                     const char* specificationsName, const ConfigVersion& configVersion) {
    if (fileVers.count == 0)
        return refused("version");
    if (specificationsName != nullptr &&
        (specifications == 0 || (specifications != 1 && specifications != fileVers.count)))
        return refused(specificationsName);
    if (configVersion.isNil())
        return refused("configVersion");
    return 0;
}

// Every member is a file version whose image, and its file's, can be had;
// checked before anything else is asked for the set, so that a member the
// server no longer knows stops the copy before it goes out. 0, or -1 after
// the load's messages (120011 "version" for a nil member) and 112303 ("?",
// this system version).
int unreadableMember(SystemVersion_proxy& self, const ORB_Sequence<FileVersion>& fileVers) {
    for (int i = 0; i < fileVers.count; ++i) {
        const FileVersion& version = fileVers.at(i);
        if (version.isNil())
            return refused("version");
        bool readable = imageLoaded(*version.proxy());
        if (readable) {
            const File file = version.proxy()->file;
            readable = !file.isNil() && imageLoaded(*file.proxy());
        }
        if (!readable) {
            self.guardAccess();
            currentExceptionHandler().add(ERROR, 112303) << "?" << self.text;
            return -1;
        }
    }
    return 0;
}

template <class T> void appendTo(ORB_Sequence<T>& list, const T& element) {
    list.at(list.count, 1) = element;
}

} // namespace

int findCopySpecName(const String& fileType, PathName& specName, const SystemVersion& source,
                     const ConfigVersion& configVersion) {
    const PathName temporary = temporaryFileName();
    if (!fetchCustomFile(copySpecsName, copySpecsName, source, configVersion, temporary)) {
        removeFile(temporary, 1);
        currentExceptionHandler().add(ERROR, 115022) << copySpecsName << copySpecsName;
        return -1;
    }
    // The reading stops at the record that answers. A record met before it
    // that cannot be read answers nothing, for the record it hides might be
    // the one that names this type's specification.
    String defaultName, matchName;
    bool matched = false;
    const MessageMark reading;
    {
        CustomInputFile in(temporary.fullName());
        while (in.good() && !matched) {
            String key, name;
            in >> key >> name >> CustomInput::endRecord;
            if (in.fail())
                continue;
            if (key == "*") {
                defaultName = name;
            } else if (key == fileType) {
                matchName = name;
                matched = true;
            }
        }
        in.close();
    }
    // The reader tells of a refused record by its messages alone.
    const bool refused = reading.anyErrorSince();
    // The file was there a moment ago: its loss is reported.
    removeFile(temporary, matched && !refused ? 0 : 1);
    if (refused) {
        currentExceptionHandler().add(ERROR, 112305) << copySpecsName << copySpecsName;
        return -1;
    }
    if (!matched && defaultName.length() == 0) {
        currentExceptionHandler().add(ERROR, 112301) << "for type " << fileType;
        return -1;
    }
    specName = PathName((matched ? matchName : defaultName).chars());
    return 0;
}

int readCopySpec(const PathName& specName, String& text, const SystemVersion& source,
                 const ConfigVersion& configVersion) {
    const PathName temporary = temporaryFileName();
    const String name = specName.fileName();
    if (!fetchCustomFile(name, specificationType, source, configVersion, temporary)) {
        removeFile(temporary, 1);
        currentExceptionHandler().add(ERROR, 112301) << name << specificationType;
        return -1;
    }
    if (readFileText(temporary, text) == -1) {
        currentExceptionHandler().add(ERROR, 115022) << name << specificationType;
        removeFile(temporary, 1);
        return -1;
    }
    removeFile(temporary);
    return 0;
}

int SystemVersion_proxy::copy(const ORB_Sequence<FileVersion>& fileVers,
                              ORB_Sequence<FileVersion>& copied,
                              const ConfigVersion& configVersion) {
    ORB_Sequence<PathName> names;
    appendTo(names, PathName("default"));
    return copy(fileVers, names, SystemVersion::abort, copied, configVersion);
}

int SystemVersion_proxy::copy(const ORB_Sequence<FileVersion>& fileVers,
                              const SystemVersion::Conflict& atConflict,
                              ORB_Sequence<FileVersion>& copied,
                              const ConfigVersion& configVersion) {
    if (refusedArguments(fileVers, 0, nullptr, configVersion) == -1 ||
        unreadableMember(*this, fileVers) == -1)
        return -1;
    ORB_Sequence<PathName> names;
    for (int i = 0; i < fileVers.count; ++i) {
        const FileVersion& version = fileVers.at(i);
        String type;
        if (!version.isNil()) {
            version.proxy()->guardAccess();
            const File file = version.proxy()->file;
            if (!file.isNil()) {
                file.proxy()->guardAccess();
                type = file.proxy()->type;
            }
        }
        const SystemVersion source = knownSource(*this, fileVers, configVersion);
        if (source.isNil())
            return -1;
        PathName name;
        if (findCopySpecName(type, name, source, configVersion) == -1)
            return notFoundAt(*this, source);
        appendTo(names, name);
    }
    return copy(fileVers, names, atConflict, copied, configVersion);
}

int SystemVersion_proxy::copy(const ORB_Sequence<FileVersion>& fileVers,
                              const ORB_Sequence<PathName>& configFiles,
                              const SystemVersion::Conflict& atConflict,
                              ORB_Sequence<FileVersion>& copied,
                              const ConfigVersion& configVersion) {
    if (refusedArguments(fileVers, configFiles.count, "configFiles", configVersion) == -1 ||
        unreadableMember(*this, fileVers) == -1)
        return -1;
    ORB_Sequence<String> texts;
    for (int i = 0; i < configFiles.count; ++i) {
        const SystemVersion source = knownSource(*this, fileVers, configVersion);
        if (source.isNil())
            return -1;
        String text;
        if (readCopySpec(configFiles.at(i), text, source, configVersion) == -1)
            return notFoundAt(*this, source);
        appendTo(texts, text);
    }
    return copy(fileVers, texts, atConflict, copied, configVersion);
}

int SystemVersion_proxy::copy(const ORB_Sequence<FileVersion>& fileVers,
                              const ORB_Sequence<String>& configSpecs,
                              const SystemVersion::Conflict& atConflict,
                              ORB_Sequence<FileVersion>& copied,
                              const ConfigVersion& configVersion) {
    if (refusedArguments(fileVers, configSpecs.count, "configSpecs", configVersion) == -1 ||
        unreadableMember(*this, fileVers) == -1)
        return -1;
    const int result = copyStub(fileVers, configSpecs, atConflict, copied, configVersion);
    if (result != 0)
        return result;
    for (int i = 0; i < fileVers.count; ++i) {
        const FileVersion& version = fileVers.at(i);
        if (externalFileOf(version).isNil())
            continue;
        // A failed local copy leaves its messages and a nil element.
        appendTo(copied, copy(version, configVersion));
    }
    return 0;
}
