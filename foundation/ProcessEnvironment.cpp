// The copy of the process environment: an array of heap texts "name=value",
// ended by a null pointer, made from the operating system's block at the first
// set, lookup or removal. The array grows and shrinks by one slot per change;
// environments are small and change rarely.
#include "foundation/ProcessEnvironment.h"

#include "foundation/CVList.h"
#include "platform/EnvironmentVariables.h"

#include <cstring>
#include <string>

void EnvironSubscriber::changed(const char*) {}
void EnvironSubscriber::removed(const char*) {}

namespace {

char** entries = nullptr;
// Entries plus one for the terminating null; 0 until the copy exists.
int entryCount = 0;

CVList<EnvironSubscriber>& environSubscribers() {
    static CVList<EnvironSubscriber>* list = new CVList<EnvironSubscriber>(0, -1);
    return *list;
}

char* duplicate(const char* text) {
    size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

bool isMarkerEntry(const char* entry) {
    size_t n = sizeof(environmentMarkerName) - 1;
    return std::strncmp(entry, environmentMarkerName, n) == 0 && entry[n] == '=';
}

void initProcessEnvironment() {
    if (entryCount != 0)
        return;
    char** block = platform::environmentEntries();
    int n = 0;
    while (block[n])
        ++n;
    entries = new char*[n + 1];
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        // Entries beginning with "=" are another system's per-drive
        // directories; the marker is our own and never part of the copy.
        if (block[i][0] == '=' || isMarkerEntry(block[i]))
            continue;
        entries[kept++] = duplicate(block[i]);
    }
    entries[kept] = nullptr;
    entryCount = kept + 1;
}

// The index of the entry "name=...", or -1.
int findEntry(const char* name) {
    size_t n = std::strlen(name);
    for (int i = 0; entries[i]; ++i)
        if (std::strncmp(entries[i], name, n) == 0 && entries[i][n] == '=')
            return i;
    return -1;
}

template <typename Notify> void notifySubscribers(Notify notify) {
    // By index and re-reading the count: a subscriber may unsubscribe itself.
    CVList<EnvironSubscriber>& list = environSubscribers();
    for (int i = 0; i < list.count(); ++i)
        notify(list[i]);
}

} // namespace

void setProcessEnvironment(const char* name, const char* value) {
    if (!name || !*name || std::strchr(name, '='))
        return;
    if (!value)
        value = "";
    // The caller's texts may lie inside the copy, which changes below.
    std::string nameCopy(name), valueCopy(value);
    name = nameCopy.c_str();
    value = valueCopy.c_str();
    initProcessEnvironment();
    platform::setEnvironmentVariable(name, value);
    int i = findEntry(name);
    size_t nameLength = std::strlen(name);
    if (i < 0) {
        if (entryCount == 1)
            platform::unsetEnvironmentVariable(environmentMarkerName);
        char** grown = new char*[entryCount + 1];
        std::memcpy(grown, entries, sizeof(char*) * (entryCount - 1));
        i = entryCount - 1;
        grown[i] = nullptr;
        grown[i + 1] = nullptr;
        delete[] entries;
        entries = grown;
        ++entryCount;
    } else {
        if (std::strcmp(entries[i] + nameLength + 1, value) == 0)
            return;
        delete[] entries[i];
    }
    size_t valueLength = std::strlen(value);
    char* entry = new char[nameLength + 1 + valueLength + 1];
    std::memcpy(entry, name, nameLength);
    entry[nameLength] = '=';
    std::memcpy(entry + nameLength + 1, value, valueLength + 1);
    entries[i] = entry;
    notifySubscribers([name](EnvironSubscriber* s) { s->changed(name); });
}

const char* lookupProcessEnvironment(const char* name) {
    if (!name)
        return nullptr;
    initProcessEnvironment();
    int i = findEntry(name);
    return i < 0 ? nullptr : entries[i] + std::strlen(name) + 1;
}

void unsetProcessEnvironment(const char* name) {
    if (!name)
        return;
    std::string nameCopy(name);
    name = nameCopy.c_str();
    initProcessEnvironment();
    int i = findEntry(name);
    if (i < 0)
        return;
    if (entryCount == 2)
        platform::setEnvironmentVariable(environmentMarkerName, "1");
    platform::unsetEnvironmentVariable(name);
    delete[] entries[i];
    std::memmove(entries + i, entries + i + 1, sizeof(char*) * (entryCount - 1 - i));
    --entryCount;
    notifySubscribers([name](EnvironSubscriber* s) { s->removed(name); });
}

void subscribeEnvironment(EnvironSubscriber* subscriber) {
    environSubscribers().append(subscriber);
}

void unsubscribeEnvironment(EnvironSubscriber* subscriber) {
    environSubscribers().remove(subscriber);
}

const char* EnvironIter::first() {
    initProcessEnvironment();
    index = 0;
    return entries[0];
}

const char* EnvironIter::next() {
    initProcessEnvironment();
    if (entries[index])
        ++index;
    return entries[index];
}
