// The local work that follows a renaming of the references to an item: the
// directories and files named after the item are moved to the names of its
// successor, and the client context follows a current system or file
// version that the renaming replaced. What reads the repository's list of
// replaced items lives with the records of that list.
#pragma once

#include "foundation/String.h"
#include "context/LevelPath.h"
#include "repository/ConfigVersion_handle.h"
#include "repository/FileVersion_handle.h"
#include "repository/Item_handle.h"
#include "repository/PhaseVersion_handle.h"
#include "repository/SystemVersion_handle.h"

class ItemFinder_proxy;

// The phase version whose directories a renaming through `finder` moves: the
// finder itself, or the selected version in `context` of the phase of a
// system version or a diagram (nil when the phase has none). 0 with it in
// `phaseVersion`; -1 after ERROR "Could not find phase version of %." (the
// finder's identifier text) for any other finder.
int renamingPhaseVersion(ItemFinder_proxy& finder, const ConfigVersion& context,
                         PhaseVersion& phaseVersion);

// ERROR 112275 (the item's text, the new name, the context's text); -1.
int renameFailed(const Item& ref, const String& newName, const ConfigVersion& context);

// The client context's current system and file version before a renaming,
// with the item and type by which their successors are found afterwards.
class RenamedContext {
public:
    // Keeps the global context's level ids and current levels.
    RenamedContext();

    // The items the current system and file belong to; nil without one.
    const Item& systemItem() const { return systemItem_; }
    const Item& fileItem() const { return fileItem_; }

    // Moves the context to the system and file versions of the successors
    // (nil: not replaced) of those items, where the new versions exist; the
    // move's own result is not looked at.
    void follow(const Item& newSystemItem, const Item& newFileItem);

private:
    LevelPath ids_;
    SystemVersion system_;
    String systemType_;
    Item systemItem_;
    FileVersion file_;
    String fileType_;
    Item fileItem_;
};

// Moves the directory of every system version that decomposes `newItem` in
// the phase version, and the file of every such external file version, from
// the names `oldItem` gave them to their own; levels whose "fileSystemPath"
// is set stay. A missing old directory or file is passed over. 0 (also for a
// nil phase version); the first failure ends the walk with 112275 and -1,
// and nothing moved before it is moved back.
int renameDecompositionPaths(const PhaseVersion& phaseVersion, const Item& oldItem,
                             const Item& newItem, const ConfigVersion& context);
