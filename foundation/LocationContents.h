// The names in one directory, read once and then answered without further
// file-system calls: in reading order, and in a table keyed without regard to
// case, so that names written in another case (as scripts and stored data of
// the original platform do) are still found. Lookups answer the name as it
// is on the disk, which is the one that opens on a case-sensitive system.
#pragma once

#include "foundation/CVList.h"
#include "foundation/Dictionary.h"
#include "foundation/DirEntry.h"
#include "foundation/Location.h"

class PathName;

class LocationContents {
public:
    // Reads the directory. When it cannot be opened the system error is
    // posted and the contents stay empty.
    explicit LocationContents(const Location& location);
    LocationContents(const LocationContents&) = delete;
    LocationContents& operator=(const LocationContents&) = delete;
    ~LocationContents();

    const Location& location() const { return location_; }
    // The names in reading order (or sorted, after `sort`).
    const CVList<DirEntry>& list() const { return list_; }

    // Whether the directory holds the last component of `path`.
    bool hasEntry(const char* path) const;
    // Whether the directory holds the file name of `path`.
    bool hasFile(const PathName& path) const;
    // The entry named `name` without regard to case, as it is on disk; null
    // when there is none.
    const DirEntry* find(const char* name) const;

    // Sorts `list` by the bytes of the names.
    void sort();

private:
    Location location_;
    // Each name mapped to itself, keyed without regard to case; the table
    // owns the entries it holds.
    Dictionary<DirEntry, DirEntry> names_;
    CVList<DirEntry> list_;
};

// Whether two texts are equal without regard to case (Windows-1252 classes).
bool equalIgnoringCase(const char* a, const char* b);
// The string hash of the lower-cased text.
int32_t hashIgnoringCase(const char* text);
