// The local work that follows a renaming of the references to an item: the
// directories and files named after the item are moved to the names of its
// successor. What reads the repository's list of replaced items lives with
// the records of that list; the client context's following of a replaced
// current system or file version is context/RenamedContext.h.
#pragma once

#include "foundation/String.h"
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

// Moves the directory of every system version that decomposes `newItem` in
// the phase version, and the file of every such external file version, from
// the names `oldItem` gave them to their own; levels whose "fileSystemPath"
// is set stay. A missing old directory or file is passed over. 0 (also for a
// nil phase version); the first failure ends the walk with 112275 and -1,
// and nothing moved before it is moved back.
int renameDecompositionPaths(const PhaseVersion& phaseVersion, const Item& oldItem,
                             const Item& newItem, const ConfigVersion& context);
