// The client halves of configuration and phase versions: before the remote
// half of a freeze, derive, copy, select or deselect of a working version,
// the working external file versions of the levels concerned are frozen, so
// that the repository holds their contents; when the remote half fails they
// are unfrozen again. A version that is not working goes to its remote half
// at once, and so does a removal.
//
// Every operation is one row of what it freezes (its targets), the comment
// the freezes carry, where the undo unfreezes and what a failed freeze
// reports; frozenFirst runs the row.
#include <functional>
#include <vector>

#include "foundation/ExceptionHandler.h"
#include "repository/ConfigVersion.h"
#include "repository/File.h"
#include "repository/FileVersion.h"
#include "repository/Phase.h"
#include "repository/PhaseVersion.h"
#include "repository/System.h"
#include "repository/SystemVersion.h"
#include "repository/VersionClientHalf.h"
#include "repository/local/LocalPaths.h"
#include "repository/local/VersionFreezes.h"

namespace {

using Walk = std::function<int(const String& comment, ORB_Sequence<FileVersion>& frozen)>;

// What one operation freezes first, worked out once the version is known to
// be working.
struct Targets {
    // Each freezes into the one list; none: the remote half alone.
    std::vector<Walk> walks;
    String comment;
    // The configuration version the undo unfreezes in after a failed
    // remote half, asked for only then.
    std::function<ConfigVersion()> undoIn;
    // An argument was refused or an image or list could not be had: the
    // failure result, nothing further sent.
    bool refused = false;
};

template <class H> Walk walkOf(const H& level) {
    return [level](const String& comment, ORB_Sequence<FileVersion>& frozen) {
        return level.proxy()->freezeExternalFiles(comment, frozen);
    };
}

template <class H> std::function<ConfigVersion()> contextOf(const H& version) {
    return [version] { return version.proxy()->currentContext(); };
}

std::function<ConfigVersion()> itself(const ConfigVersion& version) {
    return [version] { return version; };
}

// 1 when the version exists and is working, 0 when not, -1 when its image
// could not be had.
template <class H> int working(const H& version) {
    if (version.isNil())
        return 0;
    if (!imageLoaded(*version.proxy()))
        return -1;
    return version.proxy()->status == Version::working ? 1 : 0;
}

bool failed(int result) {
    return result == -1;
}
template <class H> bool failed(const H& result) {
    return result.isNil();
}

Message& post(int number) {
    return currentExceptionHandler().add(ERROR, number);
}

// The common pattern: not working, the remote half; working, the targets
// frozen first (a failed freeze reports and fails without the remote half),
// then the remote half, and after its failure the undo.
template <class R, class Remote, class Plan, class Report>
R frozenFirst(Version_proxy& version, R failure, Remote remote, Plan plan, Report reportFailed) {
    return clientHalf(version, failure, remote, [&] {
        const Targets targets = plan();
        if (targets.refused)
            return failure;
        if (targets.walks.empty())
            return remote();
        ORB_Sequence<FileVersion> frozen;
        for (const Walk& walk : targets.walks) {
            if (walk(targets.comment, frozen) == -1) {
                reportFailed();
                return failure;
            }
        }
        R result = remote();
        if (failed(result))
            unfreezeExternalFiles(targets.undoIn(), frozen);
        return result;
    });
}

// The targets of a whole level with the caller's comments.
template <class H>
Targets wholeLevel(const H& level, const String& comment, std::function<ConfigVersion()> undoIn) {
    Targets targets;
    targets.walks.push_back(walkOf(level));
    targets.comment = comment;
    targets.undoIn = std::move(undoIn);
    return targets;
}

// The version that `find` gives for `source` (the owner's version of the
// phase or system of source) is a target when it exists and is working:
// adds its walk, or sets refused when an image or the lookup failed.
template <class H, class Find>
void addWhenWorking(Targets& targets, const MessageMark& mark, const H& source, Find find) {
    if (!imageLoaded(*source.proxy())) {
        targets.refused = true;
        return;
    }
    const auto found = find(source);
    const int status = mark.anyErrorSince() ? -1 : working(found);
    if (status == -1)
        targets.refused = true;
    else if (status == 1)
        targets.walks.push_back(walkOf(found));
}

// The owner's version of the phase (the system) of a version whose image
// is loaded.
PhaseVersion phaseVersionIn(ConfigVersion_proxy& owner, const PhaseVersion& version) {
    return owner.findPhaseVersion(version.proxy()->phase);
}

SystemVersion systemVersionIn(PhaseVersion_proxy& owner, const SystemVersion& version) {
    return owner.findSystemVersion(version.proxy()->system);
}

// The targets of an operation on one version of a level below `owner`:
// owner's version of the same phase or system. With `itselfFrozen` the
// version itself is frozen instead, provided owner's version is a target.
template <class H, class Find>
Targets oneVersion(const char* parameter, const H& version, int comment, bool itselfFrozen,
                   Find find) {
    Targets targets;
    if (refusedAsNil(version, parameter)) {
        targets.refused = true;
        return targets;
    }
    const MessageMark mark;
    H target;
    addWhenWorking(targets, mark, version, [&](const H& v) { return target = find(v); });
    if (itselfFrozen && !targets.walks.empty())
        targets.walks = {walkOf(version)};
    targets.comment = freezeComment(comment);
    targets.undoIn = contextOf(itselfFrozen ? version : target);
    return targets;
}

// The targets of a copy from `other`: owner's version of the level of each
// of other's versions, every one found and working.
template <class H, class List, class Find>
Targets everyCounterpart(const char* parameter, const H& other, List list, Find find,
                         std::function<ConfigVersion()> undoIn) {
    Targets targets;
    if (refusedAsNil(other, parameter)) {
        targets.refused = true;
        return targets;
    }
    const MessageMark mark;
    const auto versions = list(other);
    if (mark.anyErrorSince())
        targets.refused = true;
    for (int i = 0; i < versions.count && !targets.refused; ++i)
        if (!versions.at(i).isNil())
            addWhenWorking(targets, mark, versions.at(i), find);
    targets.comment = freezeComment(copyFreezeComment);
    targets.undoIn = std::move(undoIn);
    return targets;
}

// The system version and configuration version the remote half of a phase
// version's derive or copy needs, refused as it would refuse them.
bool refusedPair(const SystemVersion& version, const ConfigVersion& configVersion) {
    return refusedAsNil(version, "version") || refusedAsNil(configVersion, "configVersion");
}

// Copies the contents of every working external file version of `source`
// into its counterpart in `copy`, found by the qualified name of its file
// and the file's type; a version without one is skipped. 0, or -1 when a
// copy failed or what it needs could not be had.
int copyContents(const SystemVersion& source, const SystemVersion& copy) {
    return forEachWorkingExternal(*source.proxy(), [&](const FileVersion& version) {
        const MessageMark mark;
        File_proxy& file = *version.proxy()->file.proxy();
        const FileVersion counterpart =
            copy.proxy()->findFileVersion(file.qualifiedName('/'), file.type);
        if (mark.anyErrorSince())
            return -1;
        return counterpart.isNil() ? 0 : counterpart.proxy()->copy(version) == -1 ? -1 : 0;
    });
}

} // namespace

// --- Configuration versions ------------------------------------------------------

ConfigVersion ConfigVersion_proxy::derive() {
    const ConfigVersion self(this);
    return frozenFirst(
        *this, ConfigVersion(), [&] { return deriveStub(); },
        [&] { return wholeLevel(self, freezeComment(deriveFreezeComment), itself(self)); },
        [&] { post(112138) << text; });
}

int ConfigVersion_proxy::copy(const ConfigVersion& other) {
    const ConfigVersion self(this);
    return frozenFirst(
        *this, -1, [&] { return copyStub(other); },
        [&] {
            return everyCounterpart(
                "other", other, [](const ConfigVersion& v) { return v.proxy()->phaseVersions(); },
                [&](const PhaseVersion& v) { return phaseVersionIn(*this, v); }, itself(self));
        },
        [&] { postNotFrozen(112132, other, text); });
}

int ConfigVersion_proxy::freeze(const String& comments) {
    const ConfigVersion self(this);
    return frozenFirst(
        *this, -1, [&] { return freezeStub(comments); },
        [&] { return wholeLevel(self, comments, itself(self)); },
        [&] { post(112145) << text; });
}

PhaseVersion ConfigVersion_proxy::derive(const PhaseVersion& version) {
    const ConfigVersion self(this);
    PhaseVersion target;
    return frozenFirst(
        *this, PhaseVersion(), [&] { return deriveStub(version); },
        [&] {
            Targets targets = oneVersion(
                "version", version, deriveFreezeComment, false,
                [&](const PhaseVersion& v) { return target = phaseVersionIn(*this, v); });
            targets.undoIn = itself(self);
            return targets;
        },
        [&] { postNotFrozen(112137, target, text); });
}

int ConfigVersion_proxy::select(const PhaseVersion& version, LinkObject::LinkStatus status) {
    return frozenFirst(
        *this, -1, [&] { return selectStub(version, status); },
        [&] {
            return oneVersion(
                "version", version, copyFreezeComment, false,
                [&](const PhaseVersion& v) { return phaseVersionIn(*this, v); });
        },
        [&] { postNotFrozen(112163, version, text); });
}

int ConfigVersion_proxy::deselect(const PhaseVersion& version) {
    return frozenFirst(
        *this, -1, [&] { return deselectStub(version); },
        [&] {
            return oneVersion(
                "version", version, copyFreezeComment, true,
                [&](const PhaseVersion& v) { return phaseVersionIn(*this, v); });
        },
        [&] { postNotFrozen(112139, version, text); });
}

int ConfigVersion_proxy::remove(const PhaseVersion& version) {
    // A removal has no local work, whatever the status.
    return removeStub(version);
}

// --- Phase versions ----------------------------------------------------------------

int PhaseVersion_proxy::copy(const PhaseVersion& other) {
    const PhaseVersion self(this);
    return frozenFirst(
        *this, -1, [&] { return copyStub(other); },
        [&] {
            return everyCounterpart(
                "other", other, [](const PhaseVersion& v) { return v.proxy()->systemVersions(); },
                [&](const SystemVersion& v) { return systemVersionIn(*this, v); },
                contextOf(self));
        },
        [&] { postNotFrozen(112132, other, text); });
}

int PhaseVersion_proxy::freeze(const String& comments) {
    const PhaseVersion self(this);
    return frozenFirst(
        *this, -1, [&] { return freezeStub(comments); },
        [&] { return wholeLevel(self, comments, contextOf(self)); },
        [&] { post(112145) << text; });
}

SystemVersion PhaseVersion_proxy::derive(const SystemVersion& version,
                                         const ConfigVersion& configVersion) {
    return frozenFirst(
        *this, SystemVersion(), [&] { return deriveStub(version, configVersion); },
        [&] {
            if (refusedPair(version, configVersion)) {
                Targets refused;
                refused.refused = true;
                return refused;
            }
            return oneVersion(
                "version", version, deriveFreezeComment, false,
                [&](const SystemVersion& v) { return systemVersionIn(*this, v); });
        },
        [&] { postNotFrozen(112137, version, text); });
}

SystemVersion PhaseVersion_proxy::copy(const SystemVersion& version,
                                       const ConfigVersion& configVersion) {
    const auto remote = [&] { return copyStub(version, configVersion); };
    return clientHalf(*this, SystemVersion(), remote, [&] {
        if (refusedPair(version, configVersion))
            return SystemVersion();
        const MessageMark mark;
        if (!imageLoaded(*version.proxy()))
            return SystemVersion();
        const SystemVersion target = systemVersionIn(*this, version);
        const int status = mark.anyErrorSince() ? -1 : working(target);
        if (status == -1)
            return SystemVersion();
        // A frozen version of that system is replaced by the copy as it stands.
        if (!target.isNil() && status == 0)
            return remote();
        ORB_Sequence<FileVersion> frozen;
        if (status == 1 &&
            target.proxy()->freezeExternalFiles(freezeComment(copyFreezeComment), frozen) == -1) {
            postNotFrozen(112132, version, text);
            return SystemVersion();
        }
        const SystemVersion made = remote();
        if (made.isNil()) {
            if (status == 1)
                unfreezeExternalFiles(target.proxy()->currentContext(), frozen);
            return made;
        }
        // The copy stays in the repository when its contents could not follow.
        if (copyContents(version, made) == -1) {
            postNotFrozen(112132, version, text);
            return SystemVersion();
        }
        return made;
    });
}

int PhaseVersion_proxy::select(const SystemVersion& version, LinkObject::LinkStatus status) {
    return frozenFirst(
        *this, -1, [&] { return selectStub(version, status); },
        [&] {
            return oneVersion(
                "version", version, copyFreezeComment, false,
                [&](const SystemVersion& v) { return systemVersionIn(*this, v); });
        },
        [&] { postNotFrozen(112163, version, text); });
}

int PhaseVersion_proxy::deselect(const SystemVersion& version) {
    return frozenFirst(
        *this, -1, [&] { return deselectStub(version); },
        [&] {
            return oneVersion(
                "version", version, copyFreezeComment, true,
                [&](const SystemVersion& v) { return systemVersionIn(*this, v); });
        },
        [&] { postNotFrozen(112139, version, text); });
}

int PhaseVersion_proxy::remove(const SystemVersion& version) {
    // A removal has no local work, whatever the status.
    return removeStub(version);
}
