// Reading a directory through the platform's listing, once per object.
#include "foundation/LocationContents.h"

#include "foundation/CharacterClass.h"
#include "foundation/FileErrorPosting.h"
#include "foundation/PathName.h"
#include "foundation/PathText.h"
#include "platform/Directories.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

bool equalIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int ca = toLocaleLower(static_cast<unsigned char>(*a));
        int cb = toLocaleLower(static_cast<unsigned char>(*b));
        if (ca != cb)
            return false;
        if (*a == '\0')
            return true;
    }
}

int32_t hashIgnoringCase(const char* text) {
    String lower(text);
    lower.toLower();
    return hashString(lower);
}

namespace {

int32_t hashEntry(const DirEntry& entry) {
    return hashIgnoringCase(entry.chars());
}

bool sameEntry(const DirEntry& a, const DirEntry& b) {
    return equalIgnoringCase(a.chars(), b.chars());
}

} // namespace

LocationContents::LocationContents(const Location& location)
    : location_(location), names_(hashEntry, 2, sameEntry), list_(0, -1) {
    std::vector<std::string> names;
    if (platform::listDirectoryNames(location_.chars(), names) != 0) {
        file_errors::postSystemError(errno);
        return;
    }
    for (const std::string& name : names) {
        auto* entry = new DirEntry(name.c_str());
        // Of two names that differ only in case the table keeps the first;
        // the list has both.
        if (!names_.contains(*entry))
            names_.put(*entry, entry);
        list_.append(entry);
    }
}

LocationContents::~LocationContents() {
    // The list may also hold names that differ from a tabled one only in
    // case; those are its own.
    for (int i = 0; i < list_.count(); ++i) {
        DirEntry* entry = list_[i];
        if (names_.find(*entry) != entry)
            delete entry;
    }
    list_.clear();
    names_.clear(2);
}

const DirEntry* LocationContents::find(const char* name) const {
    const DirEntry* found = names_.find(DirEntry(name));
    if (found != nullptr && std::strcmp(found->chars(), name) != 0) {
        // Another case matched; a name in exactly this case, which Linux
        // allows beside it, is the better answer.
        for (int i = 0; i < list_.count(); ++i)
            if (std::strcmp(list_[i]->chars(), name) == 0)
                return list_[i];
    }
    return found;
}

bool LocationContents::hasEntry(const char* path) const {
    return find(lastComponent(String(path)).chars()) != nullptr;
}

bool LocationContents::hasFile(const PathName& path) const {
    return find(path.fileName().chars()) != nullptr;
}

namespace {

int compareNames(const DirEntry* a, const DirEntry* b) {
    if (a->buffer() == b->buffer())
        return 0;
    return std::strcmp(a->chars(), b->chars());
}

} // namespace

void LocationContents::sort() {
    list_.sort(compareNames);
}
