// The client halves of a system version's operations that move local files:
// the copy of another system version and the freeze, which freeze working
// external file versions first and undo that after a failed remote half;
// the derive, copy, selection, deselection and removal of an external file
// version, which upload, copy, download, protect or delete its local file
// around the remote half; and the upload of every working file.
//
// Without local work (a file that is not external, or a system version that
// is not working where the status counts) each is its remote half with the
// same arguments. After a failed local step the repository keeps what the
// remote half did: only freezes are undone.
#include "foundation/ExceptionHandler.h"
#include "foundation/FileOperations.h"
#include "orb/ORB_object.h"
#include "repository/ConfigVersion.h"
#include "repository/ExternalFileVersion.h"
#include "repository/File.h"
#include "repository/FileVersion.h"
#include "repository/SystemVersion.h"
#include "repository/VersionClientHalf.h"
#include "repository/local/ExternalFileContents.h"
#include "repository/local/LocalPaths.h"
#include "repository/local/VersionFreezes.h"

#include <cstring>

namespace {

Message& post(int number) {
    return currentExceptionHandler().add(ERROR, number);
}

// How a half of a file-version change goes on: at once when the file is not
// external or, when the status counts, this version is not working; local
// work otherwise; none when an image it decides by could not be had.
ClientHalfStep fileVersionStep(SystemVersion_proxy& self, const FileVersion& version,
                               bool statusCounts) {
    ClientHalfStep byStatus = ClientHalfStep::local;
    if (statusCounts && (byStatus = clientHalfStep(self)) == ClientHalfStep::none)
        return ClientHalfStep::none;
    FileVersion_proxy& fileVersion = *version.proxy();
    if (!imageLoaded(fileVersion))
        return ClientHalfStep::none;
    const File file = fileVersion.file;
    if (file.isNil())
        return ClientHalfStep::remote;
    if (!imageLoaded(*file.proxy()))
        return ClientHalfStep::none;
    return file.proxy()->isExternal() ? byStatus : ClientHalfStep::remote;
}

// The half of a file-version change: remote() without local work, else
// local() with the version as an external file version. A version whose file
// is external but that is no external file version has no local file to
// work on: `number` with its text and this version's, and the failure result
// before anything is sent.
template <class R, class Remote, class Local>
R fileVersionHalf(SystemVersion_proxy& self, const FileVersion& version, bool statusCounts,
                  int number, R failure, Remote remote, Local local) {
    return takeClientHalfStep(fileVersionStep(self, version, statusCounts), failure, remote, [&] {
        const ExternalFileVersion external{ORB_object(version.proxy())};
        if (external.isNil()) {
            self.guardAccess();
            post(number) << version.proxy()->text << self.text;
            return failure;
        }
        return local(*external.proxy());
    });
}

bool frozenOrReused(int status) {
    return status == Version::frozen || status == Version::reused;
}

// Freezes the version with `comment` when it is working: 1 when frozen, 0
// when left alone, -1 when its image could not be had or the freeze failed.
int freezeWhenWorking(const FileVersion& version, const String& comment) {
    if (!imageLoaded(*version.proxy()))
        return -1;
    if (version.proxy()->status != Version::working)
        return 0;
    return version.proxy()->freeze(comment) == -1 ? -1 : 1;
}

// Removes the local file, write-protected or not; its absence is an error.
int removeLocalFile(const PathName& path) {
    return makeWritable(path) == -1 || removeFile(path) == -1 ? -1 : 0;
}

} // namespace

int SystemVersion_proxy::copy(const SystemVersion& other, const ConfigVersion& configTo) {
    return clientHalf(*this, -1, [&] { return copyStub(other, configTo); }, [&] {
        if (refusedAsNil(other, "other") || refusedAsNil(configTo, "configTo"))
            return -1;
        const MessageMark mark;
        const ConfigVersion context = currentContext();
        const String comment = freezeComment(copyFreezeComment);
        ORB_Sequence<FileVersion> frozen;
        auto failed = [&] {
            postNotFrozen(112132, other, text);
            unfreezeExternalFiles(context, frozen);
            return -1;
        };
        const ORB_Sequence<FileVersion> versions = other.proxy()->localFileVersions();
        if (mark.anyErrorSince())
            return failed();
        for (int i = 0; i < versions.count; ++i) {
            const FileVersion& version = versions.at(i);
            if (version.isNil())
                continue;
            if (!imageLoaded(*version.proxy()))
                return failed();
            const FileVersion mine = findFileVersion(version.proxy()->file);
            if (mark.anyErrorSince())
                return failed();
            if (mine.isNil())
                continue;
            // Every class is frozen; only the external ones are undone, also
            // one whose freeze failed after its remote half: the undo goes by
            // the status.
            const int done = freezeWhenWorking(mine, comment);
            if (done != 0)
                frozen.at(frozen.count, 1) = mine;
            if (done == -1)
                return failed();
        }
        if (copyStub(other, configTo) == -1) {
            unfreezeExternalFiles(context, frozen);
            return -1;
        }
        return 0;
    });
}

int SystemVersion_proxy::freeze(const String& comments) {
    return clientHalf(*this, -1, [&] { return freezeStub(comments); }, [&] {
        ORB_Sequence<FileVersion> frozen;
        if (freezeExternalFiles(comments, frozen) == -1) {
            currentExceptionHandler().add(ERROR, 112145) << text;
            return -1;
        }
        if (freezeStub(comments) == -1) {
            unfreezeExternalFiles(currentContext(), frozen);
            return -1;
        }
        return 0;
    });
}

FileVersion SystemVersion_proxy::derive(const FileVersion& version,
                                        const ConfigVersion& configVersion) {
    if (refusedAsNil(version, "version") || refusedAsNil(configVersion, "configVersion"))
        return FileVersion();
    return fileVersionHalf(
        *this, version, true, 112138, FileVersion(),
        [&] { return deriveStub(version, configVersion); },
        [&](ExternalFileVersion_proxy& external) {
            const String& own = external.text;
            auto failed = [&] {
                post(112138) << own;
                return FileVersion();
            };
            const MessageMark mark;
            const LocalFile local = localFile(external, currentContext(), mark);
            if (!local.found)
                return failed();
            if (external.status == Version::working && local.exists &&
                external.upLoadWorkingContents() == -1)
                return failed();
            const FileVersion made = deriveStub(FileVersion(&external), configVersion);
            if (made.isNil())
                return made;
            // The old file is the new working version's file now.
            if (local.exists && imageLoaded(*made.proxy()) &&
                made.proxy()->status == Version::working && makeWritable(local.path) == -1)
                return failed();
            return made;
        });
}

FileVersion SystemVersion_proxy::copy(const FileVersion& version,
                                      const ConfigVersion& configVersion) {
    if (refusedAsNil(version, "version", 120011) ||
        refusedAsNil(configVersion, "configVersion", 120011))
        return FileVersion();
    return fileVersionHalf(
        *this, version, true, 112132, FileVersion(),
        [&] { return copyStub(version, configVersion); },
        [&](ExternalFileVersion_proxy& external) {
            auto failed = [&] {
                post(112132) << external.text << text;
                return FileVersion();
            };
            const MessageMark mark;
            const PathName from = external.path(configVersion);
            if (mark.anyErrorSince() || isEmpty(from))
                return failed();
            const FileVersion made = copyStub(FileVersion(&external), configVersion);
            const ExternalFileVersion copied{ORB_object(made.proxy())};
            if (copied.isNil())
                return FileVersion();
            if (copied.proxy() == &external)
                return FileVersion(copied.proxy());
            const PathName to = copied.proxy()->path(ConfigVersion());
            if (mark.anyErrorSince() || isEmpty(to))
                return failed();
            // Paths that differ only in case are different files here.
            if (std::strcmp(from.fullName(), to.fullName()) == 0)
                return FileVersion(copied.proxy());
            if (makeDirectoryOf(to) == -1)
                return failed();
            external.guardAccess();
            const int status = external.status;
            const int moved =
                frozenOrReused(status) || status == Version::backGround
                    ? copied.proxy()->downLoad(to, transferMode(copied), "w")
                    : copyFileInPlace(from, to);
            if (moved == -1)
                return failed();
            return FileVersion(copied.proxy());
        });
}

int SystemVersion_proxy::select(const FileVersion& version, LinkObject::LinkStatus status) {
    if (refusedAsNil(version, "version", 120011))
        return -1;
    return fileVersionHalf(
        *this, version, true, 112163, -1, [&] { return selectStub(version, status); },
        [&](ExternalFileVersion_proxy& external) {
            auto failed = [&] {
                post(112163) << external.text << text;
                return -1;
            };
            const MessageMark mark;
            const FileVersion current = findFileVersion(external.file);
            if (mark.anyErrorSince() ||
                (!current.isNil() &&
                 freezeWhenWorking(current, freezeComment(copyFreezeComment)) == -1))
                return failed();
            const LocalFile local = localFile(external, ConfigVersion(), mark);
            if (!local.found)
                return failed();
            if (selectStub(FileVersion(&external), status) == -1)
                return -1;
            if (makeDirectoryOf(local.path) == -1)
                return failed();
            if (local.exists && !local.ownerWrite && makeWritable(local.path) == -1)
                return failed();
            const ExternalFileVersion selected(&external);
            if (external.downLoad(local.path, transferMode(selected), "w") == -1)
                return failed();
            external.guardAccess();
            if (frozenOrReused(external.status) && makeReadOnly(local.path) == -1)
                return failed();
            return 0;
        });
}

int SystemVersion_proxy::deselect(const FileVersion& version) {
    if (refusedAsNil(version, "version", 120011))
        return -1;
    return fileVersionHalf(
        *this, version, true, 112139, -1, [&] { return deselectStub(version); },
        [&](ExternalFileVersion_proxy& external) {
            auto failed = [&] {
                post(112139) << external.text << text;
                return -1;
            };
            const MessageMark mark;
            const LocalFile local = localFile(external, ConfigVersion(), mark);
            if (!local.found)
                return failed();
            if (external.status == Version::working && local.exists &&
                external.upLoadWorkingContents() == -1)
                return failed();
            if (deselectStub(FileVersion(&external)) == -1)
                return -1;
            if (local.exists && removeLocalFile(local.path) == -1)
                return failed();
            return 0;
        });
}

int SystemVersion_proxy::remove(const FileVersion& version) {
    if (refusedAsNil(version, "version", 120011))
        return -1;
    // The local file goes with an external version whatever the status.
    return fileVersionHalf(
        *this, version, false, 112155, -1, [&] { return removeStub(version); },
        [&](ExternalFileVersion_proxy& external) {
            guardAccess();
            auto failed = [&] {
                post(112155) << external.text << text;
                return -1;
            };
            const MessageMark mark;
            const LocalFile local = localFile(external, ConfigVersion(), mark);
            if (!local.found)
                return failed();
            if (removeStub(FileVersion(&external)) == -1)
                return failed();
            if (local.exists && removeLocalFile(local.path) == -1)
                return failed();
            return 0;
        });
}

int SystemVersion_proxy::upLoadWorkingFiles() {
    return forEachWorkingExternal(*this, [](const FileVersion& version) {
        const ExternalFileVersion external{ORB_object(version.proxy())};
        if (external.isNil()) {
            post(112277) << version.proxy()->text;
            return -1;
        }
        return external.proxy()->upLoadWorkingContents() == -1 ? -1 : 0;
    });
}
