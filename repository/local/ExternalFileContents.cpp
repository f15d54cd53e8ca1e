// The client halves of an external file version, which keep its local file
// (the working file) and the repository's copy of its contents in step: the
// file's path, freezing with its upload, unfreezing, copies from another
// version, bringing the file up to date, the explicit transfers, and the
// removal of the file with the version.
//
// A half reads its failures as the messages added since its own mark, and
// also as a path that came back empty: a working version without a context
// has no place for its file, and the empty path name would name the current
// directory, which no half may upload, make writable or remove.
#include "repository/local/ExternalFileContents.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/FileOperations.h"
#include "foundation/FileStatus.h"
#include "foundation/LocalNames.h"
#include "orb/ORB_object.h"
#include "repository/ConfigVersion.h"
#include "repository/ExternalFileVersion.h"
#include "repository/File.h"
#include "repository/PropertyValue.h"
#include "repository/System.h"
#include "repository/SystemVersion.h"
#include "repository/local/ClientContextView.h"
#include "repository/local/LocalPaths.h"

namespace {

const char* const uploadReason = "uploading working contents";

Message& post(int number) {
    return currentExceptionHandler().add(ERROR, number);
}

int fail(int number, const String& text) {
    post(number) << text;
    return -1;
}

// Loads the image when it is not there; false when it could not be had,
// whose messages then tell the caller.
bool imageLoaded(ORB_proxy& object) {
    object.guardAccess();
    return object.state() == ORB_proxy::loaded;
}

bool frozenOrReused(int status) {
    return status == Version::frozen || status == Version::reused;
}

// Splits a file name at its last ".".
PathName inDirectory(const Location& dir, const String& fileName) {
    const int dot = fileName.lastIndexOf('.');
    if (dot < 0)
        return PathName(dir, fileName, String());
    return PathName(dir, String(fileName.chars(), dot), String(fileName.chars() + dot + 1));
}

// The file's place from the version's "fileSystemPath" value (not empty)
// and the system version's directory: an absolute directory stands alone, a
// relative one is appended, a bare file name lies in the directory itself.
// A file name that is no single name, or a relative directory that climbs
// above the system version's, is refused (112290), and a value the locale
// cannot hold by the conversion's message: false.
bool placedByValue(const String& stored, const Location& systemDirectory, PathName& path) {
    String value;
    if (!localNameOf(stored, value))
        return false;
    const PathName split(value.chars());
    const String fileName = split.fileName();
    if (checkSingleName(fileName) < 0)
        return false;
    const Location& dir = split.dir();
    if (!dir.isRelative()) {
        path = inDirectory(dir, fileName);
        return true;
    }
    if (dir == ".") {
        path = inDirectory(systemDirectory, value);
        return true;
    }
    // The whole value climbs as far as its directory does: its file name is
    // a single name.
    if (checkStaysBelowBase(Location(value)) < 0)
        return false;
    path = inDirectory(systemDirectory + dir, fileName);
    return true;
}

// The file's place from its own name and type, in the locale's encoding.
bool placedByName(File_proxy& file, const Location& systemDirectory, PathName& path) {
    String name;
    String type;
    if (!localNameOf(sanitisedName(file.name), name) || !localNameOf(file.type, type))
        return false;
    const PathName named(systemDirectory, name, type);
    if (checkSingleName(named.fileName()) < 0)
        return false;
    path = named;
    return true;
}

// Unfreezes the version in the configuration version that `chosen` gives,
// asked for only once the version may be unfrozen, so that a refusal never
// sets up the client context.
template <class Choose> int unfreezeVersion(ExternalFileVersion_proxy& version, Choose chosen) {
    const String& text = version.text;
    if (!imageLoaded(version))
        return -1;
    if (version.status != Version::frozen) {
        post(112176) << text;
        return fail(112166, text);
    }
    if (version.inCorporate) {
        post(112274);
        return fail(112166, text);
    }
    const MessageMark mark;
    const LocalFile local = localFile(version, chosen(), mark);
    if (!local.found || makeDirectoryOf(local.path) == -1)
        return fail(112166, text);
    if (local.exists) {
        if (makeWritable(local.path) == -1)
            return fail(112166, text);
    } else if (version.downLoad(local.path, transferMode(ExternalFileVersion(&version)), "w") ==
               -1) {
        return fail(112166, text);
    }
    return version.unfreezeStub() == -1 ? -1 : 0;
}

} // namespace

bool isEmpty(const PathName& path) {
    return path.base().length() == 0 && path.ext().length() == 0;
}

// The path of the version in `configVersion` and the file's status there.
LocalFile localFile(ExternalFileVersion_proxy& version, const ConfigVersion& configVersion,
                    const MessageMark& mark) {
    LocalFile file;
    file.path = version.path(configVersion);
    if (mark.anyErrorSince() || isEmpty(file.path))
        return file;
    const FileStatus status(file.path);
    file.exists = status.exists;
    file.ownerWrite = status.ownerWrite;
    file.found = status.valid && !mark.anyErrorSince();
    return file;
}

// The same in the version's current context.
LocalFile workingFile(ExternalFileVersion_proxy& version, const MessageMark& mark) {
    return localFile(version, version.currentContext(), mark);
}

// Creates the directory of the file with any missing parents.
int makeDirectoryOf(const PathName& path) {
    return fileExists(path.dir()) == 1 ? 0 : makeDirectories(path.dir());
}

RemoteFile::FileTransferMode transferMode(const ExternalFileVersion& version) {
    ExternalFileVersion_proxy& self = *version.proxy();
    self.guardAccess();
    const File file = self.file;
    if (file.isNil())
        return RemoteFile::text;
    file.proxy()->guardAccess();
    return file.proxy()->fileClass == File::externalBinary ? RemoteFile::binary : RemoteFile::text;
}

PathName ExternalFileVersion_proxy::path(const ConfigVersion& configVersion) {
    const MessageMark mark;
    if (!imageLoaded(*this))
        return PathName();
    ConfigVersion chosen = configVersion;
    if (chosen.isNil()) {
        if (status == Version::working) {
            const MessageMark context;
            chosen = currentContext();
            if (context.anyErrorSince() || chosen.isNil())
                return PathName();
        } else {
            ClientContextView& client = ClientContextView::current();
            if (client.currentLevel() < 3) {
                post(112200);
                post(112201) << text;
                return PathName();
            }
            chosen = client.currentConfig();
        }
    }
    const String own = text;
    auto failed = [&] {
        post(112201) << own;
        return PathName();
    };
    if (mark.anyErrorSince() || chosen.isNil())
        return failed();
    const System ofVersion = system;
    if (ofVersion.isNil())
        return failed();
    const SystemVersion systemVersion = ofVersion.proxy()->selectedVersion(chosen);
    if (mark.anyErrorSince())
        return failed();
    if (systemVersion.isNil()) {
        ofVersion.proxy()->guardAccess();
        chosen.proxy()->guardAccess();
        post(112264) << ofVersion.proxy()->text << chosen.proxy()->text;
        return failed();
    }
    const Location systemDirectory = systemVersion.proxy()->path(chosen);
    if (mark.anyErrorSince())
        return failed();
    const String value = getPropertyValue(fileSystemPathProperty);
    if (mark.anyErrorSince())
        return failed();
    PathName placed;
    if (value.length() > 0) {
        if (!placedByValue(value, systemDirectory, placed))
            return failed();
        return placed;
    }
    const File named = file;
    if (named.isNil() || !imageLoaded(*named.proxy()) ||
        !placedByName(*named.proxy(), systemDirectory, placed))
        return failed();
    return placed;
}

int ExternalFileVersion_proxy::upLoadWorkingContents() {
    if (!imageLoaded(*this))
        return -1;
    if (status != Version::working)
        return fail(112175, text);
    const MessageMark mark;
    const LocalFile local = workingFile(*this, mark);
    if (!local.found)
        return fail(112277, text);
    if (!local.exists)
        return 0;
    if (lockForWrite(uploadReason) == -1)
        return fail(112277, text);
    const int mode = transferMode(ExternalFileVersion(this));
    if (upLoad(local.path, mode, "r") == -1) {
        post(112277) << text;
        unlock();
        return -1;
    }
    unlock();
    return 0;
}

int ExternalFileVersion_proxy::freeze(const String& comments) {
    if (!imageLoaded(*this))
        return -1;
    if (status != Version::working) {
        post(112175) << text;
        return fail(112145, text);
    }
    const MessageMark mark;
    const LocalFile local = workingFile(*this, mark);
    if (!local.found)
        return fail(112145, text);
    if (local.exists && upLoadWorkingContents() == -1)
        return fail(112145, text);
    if (freezeStub(comments) == -1)
        return -1;
    if (local.exists && (touchFile(local.path) == -1 || makeReadOnly(local.path) == -1))
        return fail(112145, text);
    return 0;
}

int ExternalFileVersion_proxy::unfreeze() {
    return unfreezeVersion(*this, [] { return ClientContextView::current().currentConfig(); });
}

int ExternalFileVersion_proxy::unfreezeIn(const ConfigVersion& configVersion) {
    return unfreezeVersion(*this, [&] { return configVersion; });
}

int ExternalFileVersion_proxy::downLoadFrozenContents(const PathName& target) {
    if (!imageLoaded(*this))
        return -1;
    if (status != Version::frozen)
        return fail(112176, text);
    if (downLoad(target, transferMode(ExternalFileVersion(this)), "w") == -1)
        return fail(112218, text);
    return 0;
}

int ExternalFileVersion_proxy::synchWithFileSystem(const ConfigVersion& configVersion) {
    const MessageMark mark;
    if (!imageLoaded(*this))
        return -1;
    const PathName path = this->path(configVersion);
    if (mark.anyErrorSince() || isEmpty(path) || makeDirectoryOf(path) == -1)
        return fail(112142, text);
    const FileStatus file(path);
    if (mark.anyErrorSince())
        return fail(112142, text);
    // The repository keeps its update time in whole seconds, as the file's
    // status does.
    if (file.exists &&
        (!frozenOrReused(status) || updateTime.seconds() <= file.modified.seconds()))
        return 0;
    if (file.exists && !file.ownerWrite && makeWritable(path) == -1)
        return fail(112142, text);
    if (downLoad(path, transferMode(ExternalFileVersion(this)), "w") == -1)
        return fail(112142, text);
    if (frozenOrReused(status) && makeReadOnly(path) == -1)
        return fail(112142, text);
    return 0;
}

int ExternalFileVersion_proxy::copy(const FileVersion& other) {
    if (other.isNil()) {
        post(120039) << "other";
        return -1;
    }
    FileVersion_proxy& source = *other.proxy();
    if (!imageLoaded(source))
        return -1;
    const File sourceFile = source.file;
    if (sourceFile.isNil() || !sourceFile.proxy()->isExternal()) {
        guardAccess();
        post(112199) << source.text << text;
        return -1;
    }
    if (!imageLoaded(*this))
        return -1;
    if (status != Version::working)
        return fail(112175, text);
    auto failed = [&] {
        post(112132) << source.text << text;
        return -1;
    };
    const MessageMark mark;
    // A source whose file is external but that is no external file version
    // has no contents to give.
    const ExternalFileVersion external{ORB_object(&source)};
    if (external.isNil())
        return failed();
    const LocalFile target = workingFile(*this, mark);
    if (!target.found || makeDirectoryOf(target.path) == -1)
        return failed();

    const PropertyValue saved = findProperty(fileSystemPathProperty);
    String savedValue;
    if (!saved.isNil()) {
        saved.proxy()->guardAccess();
        savedValue = saved.proxy()->value;
    }
    if (mark.anyErrorSince())
        return failed();
    if (copyStub(other) == -1)
        return -1;
    // The repository's copy brings the source's "fileSystemPath" along. A
    // value this version had is put back; one it did not have is emptied, or
    // this version's path would name the source's file and its next freeze
    // would upload the source's contents.
    if (!saved.isNil()) {
        if (setProperty(fileSystemPathProperty, savedValue) == -1)
            return failed();
    } else {
        const String brought = fileSystemPathOf(*this);
        if (mark.anyErrorSince() ||
            (brought.length() > 0 && setProperty(fileSystemPathProperty, String()) == -1))
            return failed();
    }

    const bool activated = source.status == Version::backGround;
    if (activated && source.activate() == -1)
        return failed();
    source.guardAccess();
    if (target.exists && makeWritable(target.path) == -1)
        return failed();
    if (!frozenOrReused(source.status)) {
        const PathName from = external.proxy()->path(external.proxy()->currentContext());
        if (mark.anyErrorSince() || isEmpty(from) || copyFileInPlace(from, target.path) == -1)
            return failed();
    } else if (external.proxy()->downLoad(target.path, transferMode(external), "w") == -1) {
        return failed();
    }
    if (activated && source.deactivate() == -1)
        return failed();
    return 0;
}

int ExternalFileVersion_proxy::destroy() {
    // Nothing is left to destroy.
    if (state() == destroyed)
        return 0;
    if (!imageLoaded(*this))
        return -1;
    const MessageMark mark;
    const LocalFile local = workingFile(*this, mark);
    if (!local.found)
        return fail(112140, text);
    if (destroyStub() == -1)
        return -1;
    if (local.exists && (makeWritable(local.path) == -1 || removeFile(local.path) == -1))
        return fail(112140, text);
    return 0;
}
