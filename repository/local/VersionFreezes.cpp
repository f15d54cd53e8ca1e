// The freezes that come before a remote version operation: the walkers that
// freeze the working external file versions below a configuration, phase or
// system version into one list, and the undo over that list.
//
// A walker that fails undoes the whole list it was given, in its own
// context, before it answers; the walker above it then undoes the same list
// again in its context and finds nothing left frozen. An image that cannot be
// had, or a list that comes back with messages, fails the walk: reading an
// unknown status as "not working" would let the version operation go on with
// contents that were never uploaded.
#include "repository/local/VersionFreezes.h"

#include <functional>

#include "foundation/ExceptionHandler.h"
#include "foundation/Message.h"
#include "orb/ORB_object.h"
#include "repository/ConfigVersion.h"
#include "repository/ExternalFileVersion.h"
#include "repository/File.h"
#include "repository/FileVersion.h"
#include "repository/PhaseVersion.h"
#include "repository/SystemVersion.h"
#include "repository/VersionClientHalf.h"
#include "repository/local/LocalPaths.h"

int unfreezeExternalFiles(const ConfigVersion& configVersion, ORB_Sequence<FileVersion>& frozen) {
    int result = 0;
    for (int i = 0; i < frozen.count; ++i) {
        const FileVersion version = frozen.at(i);
        if (version.isNil())
            continue;
        const ExternalFileVersion external{ORB_object(version.proxy())};
        if (external.isNil())
            continue;
        ExternalFileVersion_proxy& self = *external.proxy();
        if (!imageLoaded(self)) {
            result = -1;
            continue;
        }
        if (self.status != Version::frozen || self.unfreezeIn(configVersion) == 0)
            continue;
        // A refusal of the unfreeze itself says nothing of the version: the
        // script must learn which one keeps a frozen file.
        self.guardAccess();
        currentExceptionHandler().add(ERROR, 112167) << self.text;
        frozen.at(i, 0) = FileVersion();
        result = -1;
    }
    return result;
}

String freezeComment(int number) {
    return Message(MESSAGE, number).text();
}

int workingExternal(const FileVersion& version) {
    FileVersion_proxy& fileVersion = *version.proxy();
    if (!imageLoaded(fileVersion))
        return -1;
    if (fileVersion.status != Version::working)
        return 0;
    const File file = fileVersion.file;
    if (file.isNil())
        return 0;
    if (!imageLoaded(*file.proxy()))
        return -1;
    return file.proxy()->isExternal() ? 1 : 0;
}

int freezeWhenWorkingExternal(const FileVersion& version, const String& comment,
                              ORB_Sequence<FileVersion>& frozen) {
    const int external = workingExternal(version);
    if (external != 1)
        return external;
    const int done = version.proxy()->freeze(comment);
    frozen.at(frozen.count, 1) = version;
    return done == -1 ? -1 : 0;
}

int forEachWorkingExternal(SystemVersion_proxy& systemVersion,
                           const std::function<int(const FileVersion&)>& each) {
    const MessageMark mark;
    const ORB_Sequence<FileVersion> versions = systemVersion.localFileVersions();
    if (mark.anyErrorSince())
        return -1;
    for (int i = 0; i < versions.count; ++i) {
        if (versions.at(i).isNil())
            continue;
        const int external = workingExternal(versions.at(i));
        const int done = external == 1 ? each(versions.at(i)) : external;
        if (done != 0)
            return done;
    }
    return 0;
}

namespace {

// A walk below a level: `each` over what `list` gives, in order, until one
// fails, which undoes the whole list in `context`. Without a context there
// is nothing to freeze in.
template <class List, class Each>
int walkBelow(const ConfigVersion& context, ORB_Sequence<FileVersion>& frozen, List list,
              Each each) {
    if (context.isNil())
        return 0;
    const MessageMark mark;
    const auto versions = list();
    if (mark.anyErrorSince())
        return -1;
    for (int i = 0; i < versions.count; ++i) {
        if (!versions.at(i).isNil() && each(versions.at(i)) == -1) {
            unfreezeExternalFiles(context, frozen);
            return -1;
        }
    }
    return 0;
}

// The current context of a version; false when asking for it failed.
bool contextOf(Version_proxy& version, ConfigVersion& context) {
    const MessageMark mark;
    context = version.currentContext();
    return !mark.anyErrorSince();
}

} // namespace

int SystemVersion_proxy::freezeExternalFiles(const String& comment,
                                             ORB_Sequence<FileVersion>& frozen) {
    ConfigVersion context;
    if (!contextOf(*this, context))
        return -1;
    // Only the list of local file versions: the versions that are not working
    // and external are passed over as freezeWhenWorkingExternal does.
    return walkBelow(
        context, frozen, [&] { return localFileVersions(); },
        [&](const FileVersion& version) {
            return freezeWhenWorkingExternal(version, comment, frozen);
        });
}

int PhaseVersion_proxy::freezeExternalFiles(const String& comment,
                                            ORB_Sequence<FileVersion>& frozen) {
    ConfigVersion context;
    if (!contextOf(*this, context))
        return -1;
    return walkBelow(
        context, frozen, [&] { return systemVersions(); },
        [&](const SystemVersion& version) {
            return version.proxy()->freezeExternalFiles(comment, frozen);
        });
}

int ConfigVersion_proxy::freezeExternalFiles(const String& comment,
                                             ORB_Sequence<FileVersion>& frozen) {
    return walkBelow(
        ConfigVersion(this), frozen, [&] { return phaseVersions(); },
        [&](const PhaseVersion& version) {
            return version.proxy()->freezeExternalFiles(comment, frozen);
        });
}
