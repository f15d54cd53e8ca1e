// `RenamedContext`: the client context's current system and file version
// before a renaming of the references to an item, with the item and type by
// which their successors are found afterwards, so that the context can
// follow them.
#pragma once

#include "context/LevelPath.h"
#include "foundation/String.h"
#include "repository/FileVersion_handle.h"
#include "repository/Item_handle.h"
#include "repository/SystemVersion_handle.h"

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
