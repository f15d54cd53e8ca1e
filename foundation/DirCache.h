// One `LocationContents` per directory, read on first request and kept for
// the life of the cache, so that repeated existence tests against the same
// directories (installation files searched over several roots) read each
// directory once. Never refreshed: names created after a directory was read
// are not seen, and a directory that could not be read stays cached empty.
#pragma once

#include "foundation/HashTable.h"
#include "foundation/Location.h"
#include "foundation/LocationContents.h"
#include "foundation/PathName.h"
#include "foundation/String.h"

class DirCache : public HashTable {
public:
    DirCache();
    DirCache(const DirCache&) = delete;
    DirCache& operator=(const DirCache&) = delete;
    ~DirCache() override;

    // The contents of `location`, read and cached on first request; the
    // messages of a failed read are discarded.
    LocationContents& contents(const Location& location);

    // Whether the last component of `path` is in its directory, without
    // regard to case. With `found`, a hit also stores the path with the
    // name as it is on the disk.
    bool exists(const char* path, String* found = nullptr);
    // Whether the file name of `path` is in its directory; with `found` a
    // hit stores the path name with the file name as it is on the disk.
    bool exists(const PathName& path, PathName* found = nullptr);

    // Entries are `LocationContents`, keyed by their location text without
    // regard to case.
    int32_t hash(const void* key) const override;
    const void* key(const void* entry) const override;
    bool equal(const void* entryKey, const void* key) const override;
    void* copy(const void* entry, int depth) const override;
    void destroy(void* entry, int depth) const override;
};
