// The local work that follows a renaming of the references to an item.
#include "repository/local/ItemRenames.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/FileOperations.h"
#include "foundation/FileStatus.h"
#include "repository/ConfigVersion.h"
#include "repository/Diagram.h"
#include "repository/ExternalFileVersion.h"
#include "repository/File.h"
#include "repository/FileVersion.h"
#include "repository/Item.h"
#include "repository/ItemFinder.h"
#include "repository/Phase.h"
#include "repository/PhaseVersion.h"
#include "repository/System.h"
#include "repository/SystemVersion.h"
#include "repository/local/LocalPaths.h"

namespace {

// A nil handle gives an empty text, so a message can still be written when one of its objects is
// missing. The image is loaded before the field is read.
template <class H> String textOf(const H& handle) {
    if (handle.isNil())
        return String();
    handle.proxy()->guardAccess();
    return handle.proxy()->text;
}

// A nil phase gives a nil phase version and leaves no message; the caller takes that as "no
// directories to move", not as a failure.
PhaseVersion selectedIn(const Phase& phase, const ConfigVersion& context) {
    return phase.isNil() ? PhaseVersion() : phase.proxy()->selectedVersion(context);
}

// Moves what exists at `from` to `to`, never over an existing target: 0 when
// moved or when there is nothing to move, -1 after the messages of the status
// or of the move.
template <class P, class Move>
int moveExisting(const P& from, const P& to, const MessageMark& mark, Move move) {
    // The mark is the caller's, so an error left earlier in the walk also stops the move here. It
    // is tested before `exists`, since a status that could not be had must not pass for a missing
    // source.
    const FileStatus status(from);
    if (mark.anyErrorSince())
        return -1;
    if (!status.exists)
        return 0;
    return move(from, to);
}

} // namespace

int renamingPhaseVersion(ItemFinder_proxy& finder, const ConfigVersion& context,
                         PhaseVersion& phaseVersion) {
    if (auto* own = dynamic_cast<PhaseVersion_proxy*>(&finder)) {
        phaseVersion = PhaseVersion(own);
    } else if (auto* system = dynamic_cast<SystemVersion_proxy*>(&finder)) {
        system->guardAccess();
        // The result is still 0 when this is nil; renameDecompositionPaths then returns 0 at once.
        phaseVersion = selectedIn(system->phase, context);
    } else if (auto* diagram = dynamic_cast<Diagram_proxy*>(&finder)) {
        diagram->guardAccess();
        phaseVersion = selectedIn(diagram->phase, context);
    } else {
        currentExceptionHandler().add(ERROR, 112320) << finder.obid().text();
        return -1;
    }
    return 0;
}

int renameFailed(const Item& ref, const String& newName, const ConfigVersion& context) {
    currentExceptionHandler().add(ERROR, 112275) << textOf(ref) << newName << textOf(context);
    return -1;
}

int renameDecompositionPaths(const PhaseVersion& phaseVersion, const Item& oldItem,
                             const Item& newItem, const ConfigVersion& context) {
    // One mark serves the whole walk. A `path` that fails answers "." and tells of it by its
    // messages alone, so the mark is tested after each one, before its answer is used in a move.
    const MessageMark mark;
    if (phaseVersion.isNil())
        return 0;
    // Both items must be non-nil: their proxies are used without a test, here and below.
    const auto failed = [&] {
        newItem.proxy()->guardAccess();
        return renameFailed(oldItem, newItem.proxy()->name, context);
    };
    ORB_Sequence<SystemVersion> systems;
    ORB_Sequence<FileVersion> files;
    const ORB_Sequence<String> noTypes;
    if (newItem.proxy()->getDecompositions(phaseVersion, SystemVersion(),
                                           Item::DecompositionFlags(Item::decompSystems |
                                                                    Item::decompFiles),
                                           noTypes, systems, files) == -1)
        return failed();
    oldItem.proxy()->guardAccess();
    String oldName;
    // The old name is joined to directories: it must not lead out of them.
    if (mark.anyErrorSince() ||
        singleLocalName(sanitisedName(oldItem.proxy()->name), oldName) == -1)
        return failed();

    for (int i = 0; i < systems.count; ++i) {
        const SystemVersion& system = systems.at(i);
        if (system.isNil() || fileSystemPathOf(*system.proxy()).length() > 0)
            continue;
        // With an old name "pump" and a new one "valve", the directory "pump" below the phase
        // version's directory goes to the system version's own path, which ends in the system's
        // present name.
        const Location from = phaseVersion.proxy()->path(context) + Location(oldName);
        if (mark.anyErrorSince())
            return failed();
        const Location to = system.proxy()->path(context);
        if (mark.anyErrorSince() || moveExisting(from, to, mark, renameDirectory) == -1)
            return failed();
    }

    for (int i = 0; i < files.count; ++i) {
        const FileVersion& version = files.at(i);
        const File file = externalFileOf(version);
        if (file.isNil())
            continue;
        const ExternalFileVersion external(dynamic_cast<ExternalFileVersion_proxy*>(version.proxy()));
        if (external.isNil() || fileSystemPathOf(*external.proxy()).length() > 0)
            continue;
        const System owner = version.proxy()->system;
        const SystemVersion system =
            owner.isNil() ? SystemVersion() : owner.proxy()->selectedVersion(context);
        // Tested before the nil test below, so that a failed selection is reported rather than
        // passed over as a system with no selected version. It also catches a failed property
        // lookup above.
        if (mark.anyErrorSince())
            return failed();
        if (system.isNil())
            continue;
        // The systems must be moved first: this path starts from the system version's present
        // directory, so a file that came along with its directory is found there, still under the
        // old item's name.
        const PathName from(system.proxy()->path(context), oldName, file.proxy()->type);
        if (mark.anyErrorSince())
            return failed();
        const PathName to = external.proxy()->path(context);
        if (mark.anyErrorSince() || moveExisting(from, to, mark, renameFile) == -1)
            return failed();
    }
    return 0;
}
