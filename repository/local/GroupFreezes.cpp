// The snapshot of a group version and the promotion of a saved group version
// to the corporate: both freeze the working external file versions they take
// in first, so that the repository holds their contents, and unfreeze them
// again when the remote half fails.
#include "foundation/ExceptionHandler.h"
#include "orb/ORB_object.h"
#include "repository/ConfigVersion.h"
#include "repository/CorporateGroupVersion.h"
#include "repository/FileVersion.h"
#include "repository/GroupVersion.h"
#include "repository/RepositoryObject.h"
#include "repository/SavedGroup.h"
#include "repository/SavedGroupVersion.h"
#include "repository/SystemVersion.h"
#include "repository/VersionClientHalf.h"
#include "repository/local/ClientContextView.h"
#include "repository/local/LocalPaths.h"
#include "repository/local/VersionFreezes.h"

namespace {

// 1 when one of the system version's local file versions is working and
// external, 0 when none is, -1 when the list or an image could not be had.
int holdsWorkingExternal(const SystemVersion& systemVersion) {
    return forEachWorkingExternal(*systemVersion.proxy(), [](const FileVersion&) { return 1; });
}

} // namespace

SavedGroupVersion GroupVersion_proxy::snapshot(const SystemVersion& systemVersion,
                                               const ConfigVersion& context,
                                               const String& comment) {
    if (refusedAsNil(systemVersion, "systemVersion") || refusedAsNil(context, "context"))
        return SavedGroupVersion();
    const int external = holdsWorkingExternal(systemVersion);
    if (external == -1)
        return SavedGroupVersion();
    const MessageMark mark;
    const ConfigVersion undoIn = systemVersion.proxy()->currentContext();
    ORB_Sequence<FileVersion> frozen;
    if (external == 1) {
        const ORB_Sequence<RepositoryObject> selected = selectorEngine(systemVersion, context);
        auto failed = [&] {
            guardAccess();
            currentExceptionHandler().add(ERROR, 112254) << text;
            return SavedGroupVersion();
        };
        // Only what this snapshot's own steps left counts against it.
        if (mark.anyErrorSince())
            return failed();
        for (int i = 0; i < selected.count; ++i) {
            const FileVersion version{ORB_object(selected.at(i).proxy())};
            if (!version.isNil() && freezeWhenWorkingExternal(version, comment, frozen) == -1) {
                unfreezeExternalFiles(undoIn, frozen);
                return failed();
            }
        }
    }
    const SavedGroupVersion saved = snapshotStub(systemVersion, context, comment);
    if (saved.isNil() && !undoIn.isNil())
        unfreezeExternalFiles(undoIn, frozen);
    return saved;
}

CorporateGroupVersion SavedGroupVersion_proxy::toCorporate(const String& comment) {
    if (!imageLoaded(*this))
        return CorporateGroupVersion();
    const SavedGroup group = savedGroup;
    if (!group.isNil() && !imageLoaded(*group.proxy()))
        return CorporateGroupVersion();
    return toCorporate(comment, group.isNil() ? String() : group.proxy()->name);
}

CorporateGroupVersion SavedGroupVersion_proxy::toCorporate(const String& comment,
                                                           const String& name) {
    const MessageMark mark;
    const ORB_Sequence<FileVersion> versions = fileVersions();
    ORB_Sequence<FileVersion> frozen;
    // The promotion has no configuration version of its own: the undo takes
    // the client context's, as an unfreeze without one does.
    auto undo = [&] {
        if (frozen.count > 0)
            unfreezeExternalFiles(ClientContextView::current().currentConfig(), frozen);
    };
    bool failed = mark.anyErrorSince();
    for (int i = 0; i < versions.count && !failed; ++i)
        failed = !versions.at(i).isNil() &&
                 freezeWhenWorkingExternal(versions.at(i), comment, frozen) == -1;
    if (failed) {
        undo();
        guardAccess();
        currentExceptionHandler().add(ERROR, 112273) << text;
        return CorporateGroupVersion();
    }
    const CorporateGroupVersion promoted = toCorporateStub(comment, name);
    if (promoted.isNil())
        undo();
    return promoted;
}
