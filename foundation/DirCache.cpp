// The directory cache over the hashing engine. Keys are the `Location` texts
// of the cached contents.
#include "foundation/DirCache.h"

#include "foundation/FileErrorPosting.h"
#include "foundation/MessageMark.h"
#include "foundation/PathText.h"

// Maps each directory to its contents, read on first request. Both existence tests go through
// contents(), which finds a slot for the location and fills it on a miss, so a later test of the
// same directory costs only a lookup. The overridden table hooks decide which locations count as
// the same and when contents are deleted.
DirCache::DirCache() : HashTable(2) {}

DirCache::~DirCache() {
    // Depth 1 makes destroy() delete the contents. It must run here, while this class's override
    // is still in force.
    clear(1);
}

// Must ignore case just as equal() does, or equal locations could land in different slots.
int32_t DirCache::hash(const void* key) const {
    return hashIgnoringCase(static_cast<const Location*>(key)->chars());
}

const void* DirCache::key(const void* entry) const {
    return &static_cast<const LocationContents*>(entry)->location();
}

bool DirCache::equal(const void* entryKey, const void* key) const {
    return equalIgnoringCase(static_cast<const Location*>(entryKey)->chars(),
                             static_cast<const Location*>(key)->chars());
}

void* DirCache::copy(const void* entry, int) const {
    return const_cast<void*>(entry);
}

void DirCache::destroy(void* entry, int depth) const {
    if (depth > 0)
        delete static_cast<LocationContents*>(entry);
}

LocationContents& DirCache::contents(const Location& location) {
    int slot = findSlot(&location);
    if (void* entry = entryAt(slot))
        return *static_cast<LocationContents*>(entry);
    const MessageMark mark;
    auto* read = new LocationContents(location);
    mark.discard();
    // Uses the slot found before the read, so nothing may enter this table in between.
    insertAt(slot, read);
    return *read;
}

bool DirCache::exists(const char* path, String* found) {
    String text(path);
    String dir = directoryOf(text);
    const DirEntry* entry = contents(Location(dir)).find(lastComponent(text).chars());
    if (entry == nullptr)
        return false;
    // For "lib/a.txt" cut is 3, so "lib/" is kept and the disk name appended.
    if (found != nullptr) {
        // The path with its last component replaced by the name on disk.
        int cut = lastSeparator(text);
        *found = cut < 0 ? String(*entry) : String(text.chars(), cut + 1) + *entry;
    }
    return true;
}

bool DirCache::exists(const PathName& path, PathName* found) {
    const DirEntry* entry = contents(path.dir()).find(path.fileName().chars());
    if (entry == nullptr)
        return false;
    if (found != nullptr) {
        PathName onDisk(entry->chars());
        *found = PathName(path.dir(), onDisk.base(), onDisk.ext());
    }
    return true;
}
