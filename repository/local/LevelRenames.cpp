// The renames of a configuration and of a project, which besides the remote
// rename move the local directories that were derived from the old name and
// let the client context follow. A rename whose local part fails is taken
// back in the repository, so that names and directories stay in step.
#include <vector>

#include "foundation/ExceptionHandler.h"
#include "foundation/FileOperations.h"
#include "foundation/LocalNames.h"
#include "repository/Config.h"
#include "repository/ConfigVersion.h"
#include "repository/Corporate.h"
#include "repository/Project.h"
#include "repository/VersionClientHalf.h"
#include "repository/local/ClientContextView.h"
#include "repository/local/LocalPaths.h"

namespace {

// The context moves to the same levels again, so that its level names
// follow a rename at or above `level`; 0 when its path does not reach it.
int refreshContext(int level) {
    ClientContextView& context = ClientContextView::current();
    if (context.currentLevel() < level)
        return 0;
    return context.refreshLevels();
}

// Takes the rename back with a second remote rename: 0 after ERROR 112276
// with the level's text as it is now and the name asked for; -1 when the
// repository would not take it back, after its messages and ERROR 112281
// with the old name, the name asked for and the name the level keeps.
template <class P> int restoreName(P& level, const String& oldName, const String& newName) {
    const int back = level.nameStub(oldName);
    level.guardAccess();
    if (back == -1) {
        currentExceptionHandler().add(ERROR, 112281) << oldName << newName << level.name_;
        return -1;
    }
    currentExceptionHandler().add(ERROR, 112276) << level.text << newName;
    return 0;
}

// The same as the failure of the rename: -1 either way.
template <class P> int restored(P& level, const String& oldName, const String& newName) {
    restoreName(level, oldName, newName);
    return -1;
}

// The remote rename and the client context's refresh when its path reaches
// `contextLevel`: 0 to go on with the old name in `oldName`, else -1 (after
// the rename was taken back when only the refresh failed). A level whose
// image cannot be had, or an empty name, is not sent; a refusal that the
// server gives no reason for gets ERROR 112280 (the level, the name).
template <class P>
int renamedRemotely(P& level, const String& newName, int contextLevel, String& oldName) {
    if (!imageLoaded(level))
        return -1;
    if (newName.length() == 0) {
        currentExceptionHandler().add(ERROR, 112279) << level.text;
        return -1;
    }
    // The name becomes part of local directory names: one the locale cannot
    // hold is refused before the server is asked.
    String local;
    if (!localNameOf(sanitisedName(newName), local))
        return -1;
    oldName = level.name_;
    const MessageMark mark;
    if (level.nameStub(newName) == -1) {
        if (!mark.anyErrorSince())
            currentExceptionHandler().add(ERROR, 112280) << level.text << newName;
        return -1;
    }
    if (refreshContext(contextLevel) == -1)
        return restored(level, oldName, newName);
    return 0;
}

// The directory of the parent level the image names, below which the
// renamed level's directories lie; false after messages since the mark or
// for a nil parent.
template <class H>
bool parentDirectory(const H& parentLevel, const MessageMark& mark, Location& directory) {
    if (mark.anyErrorSince() || parentLevel.isNil())
        return false;
    directory = parentLevel->path();
    return !mark.anyErrorSince();
}

// The directory that `name` gives below `parent`, once the name is checked
// to be a single directory name; false after 112290.
bool below(const Location& parent, const String& name, Location& directory) {
    String own;
    if (singleLocalName(sanitisedName(name), own) < 0)
        return false;
    directory = parent + Location(own);
    return true;
}

struct Move {
    Location from;
    Location to;
};

// Moves an existing directory, announcing the move on standard output
// first: 1 when moved, 0 when there is nothing to move, -1 when the move
// failed (its messages tell).
int moveDirectory(const Location& from, const Location& to) {
    if (fileExists(from) == 0)
        return 0;
    Message& announcement = infoMessage(112091);
    announcement << shownLocalName(from.chars()) << shownLocalName(to.chars());
    announcement.print();
    return renameDirectory(from, to) < 0 ? -1 : 1;
}

} // namespace

int Config_proxy::name(const String& newName) {
    String oldName;
    if (renamedRemotely(*this, newName, 3, oldName) == -1)
        return -1;

    const MessageMark mark;
    guardAccess();
    Location parent;
    if (!parentDirectory(project, mark, parent))
        return restored(*this, oldName, newName);

    std::vector<Move> moves;
    const ORB_Sequence<ConfigVersion> versions = configVersions();
    for (int i = 0; i < versions.count; ++i) {
        if (versions.at(i).isNil())
            continue;
        ConfigVersion_proxy& version = *versions.at(i).proxy();
        // A directory named by the property does not follow the name.
        if (fileSystemPathOf(version).length() > 0)
            continue;
        version.guardAccess();
        const String suffix = String("_") + versionText(version.versionNumber);
        Move move;
        if (!below(parent, oldName + suffix, move.from) ||
            !below(parent, newName + suffix, move.to))
            continue;
        // A failed move leaves its messages; the others are still made.
        if (moveDirectory(move.from, move.to) == 1)
            moves.push_back(move);
    }
    if (!mark.anyErrorSince())
        return 0;
    // The moves are taken back only once the name is: the directories stay
    // on the name the repository holds, where the paths look for them.
    if (restoreName(*this, oldName, newName) == 0)
        for (const Move& move : moves)
            renameDirectory(move.to, move.from);
    return -1;
}

int Project_proxy::name(const String& newName) {
    String oldName;
    if (renamedRemotely(*this, newName, 2, oldName) == -1)
        return -1;

    const MessageMark mark;
    // A directory named by the property does not follow the name; a lookup
    // that fails leaves unknown whether the directory must move.
    const String fileSystemPath = fileSystemPathOf(*this);
    if (mark.anyErrorSince())
        return restored(*this, oldName, newName);
    if (fileSystemPath.length() > 0)
        return 0;
    guardAccess();
    Location parent, from, to;
    if (!parentDirectory(corporate, mark, parent) || !below(parent, oldName, from) ||
        !below(parent, newName, to) || moveDirectory(from, to) == -1)
        return restored(*this, oldName, newName);
    return 0;
}
