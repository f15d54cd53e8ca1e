// The configuration table, its store rule and the configuration file format.
//
// A configuration file holds one setting per line: a name, "=", a value up to
// ";" and the access flags ("RW" when absent). A "#" or "%" in the first
// column starts a comment. Lines that do not parse are skipped, so a file
// written by a newer or older program still loads.
#include "foundation/K5Environment.h"

#include "foundation/CharacterClass.h"
#include "foundation/FileErrorPosting.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/LocalNames.h"
#include "foundation/PathName.h"
#include "platform/DirectoryLock.h"
#include "platform/FileDescriptor.h"

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

const char* accessKindText(int kind) {
    switch (kind) {
    case K5_RO:
        return "RO";
    case K5_PW:
        return "PW";
    case K5_PO:
        return "PO";
    default:
        return "RW";
    }
}

int accessKindOf(const char* text) {
    static const char* const texts[] = {"RW", "RO", "PW", "PO"};
    for (int kind = 0; kind < 4; ++kind)
        if (std::strcmp(text, texts[kind]) == 0)
            return kind;
    return K5_RW;
}

String normalizedVariableName(const String& name) {
    const char* text = name.chars();
    if (name.length() <= 3 || std::strncmp(text, "K5_", 3) != 0)
        return name;
    unsigned i = 3;
    while (i < name.length() && text[i] != '=' &&
           !isLocaleUpper(static_cast<unsigned char>(text[i])))
        ++i;
    if (i == name.length() || text[i] == '=')
        return name; // already normal: keep sharing the buffer
    String normal(name);
    for (; i < normal.length() && normal[i] != '='; ++i)
        normal[i] = static_cast<char>(toLocaleLower(static_cast<unsigned char>(normal[i])));
    return normal;
}

long K5Var::intValue() const {
    return std::atol(value.chars());
}

double K5Var::realValue() const {
    return std::atof(value.chars());
}

K5Environment::K5Environment() : HashTable(2) {}

K5Environment::K5Environment(const K5Environment& other) : HashTable(other) {
    cloneEntries(1);
}

K5Environment& K5Environment::operator=(const K5Environment& other) {
    if (this != &other) {
        clear(1);
        HashTable::operator=(other);
        cloneEntries(1);
    }
    return *this;
}

K5Environment::~K5Environment() {
    clear(1);
}

int32_t K5Environment::hash(const void* key) const {
    return hashString(static_cast<const String*>(key)->chars());
}

const void* K5Environment::key(const void* entry) const {
    return &static_cast<const K5Var*>(entry)->name;
}

bool K5Environment::equal(const void* entryKey, const void* key) const {
    return *static_cast<const String*>(entryKey) == *static_cast<const String*>(key);
}

void* K5Environment::copy(const void* entry, int) const {
    return new K5Var(*static_cast<const K5Var*>(entry));
}

void K5Environment::destroy(void* entry, int depth) const {
    if (depth > 0)
        delete static_cast<K5Var*>(entry);
}

K5Var* K5Environment::find(const String& name) const {
    String normal = normalizedVariableName(name);
    return static_cast<K5Var*>(entryAt(findSlot(&normal)));
}

K5Var* K5Environment::findForTool(const String& name, const String& tool) const {
    if (tool.length() == 0)
        return find(name);
    // A setting is read for its tool before every remote call: the name of
    // the variant is made once, not at each reading.
    thread_local struct {
        String name, tool, variant;
    } last;
    if (!(last.name == name) || !(last.tool == tool)) {
        last.variant = normalizedVariableName(name + "__" + tool);
        last.name = name;
        last.tool = tool;
    }
    if (K5Var* variant = find(last.variant))
        return variant;
    return find(name);
}

K5Var* K5Environment::put(const String& name, const String& value, int access, int fromSource, bool personal) {
    String normal = normalizedVariableName(name);
    int slot = findSlot(&normal);
    if (K5Var* var = static_cast<K5Var*>(entryAt(slot))) {
        if (var->access == K5_RO || var->access == K5_PO)
            return nullptr;
        if (var->access == K5_PW && fromSource)
            return nullptr;
        var->value = value;
        var->access = access;
        var->personal = personal;
        return var;
    }
    K5Var* var = new K5Var{normal, value, access, 0, personal};
    insertAt(slot, var);
    return var;
}

String suiteText(const K5Var& var) {
    return var.personal ? shownLocalName(var.value.chars()).shown : var.value;
}

int K5Environment::set(const String& name, const String& value, int access) {
    K5Var* var = put(name, value, access, 0);
    if (!var)
        return -1;
    var->changed = 1;
    return 0;
}

int K5Environment::setForTool(const String& name, const String& tool, const String& value,
                              int access) {
    return set(name + "__" + tool, value, access);
}

int K5Environment::setInt(const String& name, int value, int access) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return set(name, text, access);
}

int K5Environment::setIntForTool(const String& name, const String& tool, int value, int access) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return setForTool(name, tool, text, access);
}

// A configuration file is a few hundred settings; anything this large is
// not one, and reading it whole would only waste memory.
constexpr std::size_t maximumConfigurationFileSize = 16 * 1024 * 1024;

int K5Environment::save() {
    // Start from the user file as it is, so that its RO, PW and PO entries
    // keep their kinds and nothing else of it is lost; one that cannot be
    // read is not saved over. Another process saving meanwhile would lose
    // what this one read, or this one what it wrote: its directory stays
    // locked from the read to the write, where it can be locked at all; a
    // lock another process keeps for too long fails the save.
    K5UserEnvPart merged;
    const std::string file = merged.path.fullName();
    const std::string::size_type slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : file.substr(0, slash);
    const platform::DirectoryLock lock(
        folder, true, [&folder] { file_errors::tellStillWaitingForLock(folder.c_str()); });
    if (lock.error() == EWOULDBLOCK)
        file_errors::postLockNotTaken(folder.c_str());
    if (lock.error() != 0) {
        errno = lock.error();
        return -1;
    }
    if (merged.readFile(merged.path) != 0 && errno != ENOENT)
        return -1;
    K5EnvIter it(*this);
    for (K5Var* var = it.first(); var; var = it.next())
        if (var->changed == 1)
            merged.put(var->name, var->value, K5_RW, 1);
    return merged.write(merged.path);
}

// Line grammar:
//  1. white space, then the name: one or more letters, digits or "_";
//  2. white space, "=", white space;
//  3. the value, up to the first ";" (taken exactly, white space before the
//     ";" kept) or the end of the line (trailing white space removed);
//  4. after a ";", white space, then the flags: the following run of letters,
//     "RW" when there is none.
int K5Environment::parseLine(const char* line, String& name, String& value, String& flags) {
    const char* p = line;
    while (isLocaleSpace(static_cast<unsigned char>(*p)))
        ++p;
    const char* start = p;
    while (isLocaleAlnum(static_cast<unsigned char>(*p)) || *p == '_')
        ++p;
    if (p == start)
        return -1;
    String parsedName(start, static_cast<int>(p - start));
    while (isLocaleSpace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p != '=')
        return -1;
    ++p;
    while (isLocaleSpace(static_cast<unsigned char>(*p)))
        ++p;
    start = p;
    const char* end = std::strchr(p, ';');
    String parsedFlags("RW");
    if (end) {
        p = end + 1;
        while (isLocaleSpace(static_cast<unsigned char>(*p)))
            ++p;
        const char* flagsStart = p;
        while (isLocaleAlpha(static_cast<unsigned char>(*p)))
            ++p;
        if (p > flagsStart)
            parsedFlags = String(flagsStart, static_cast<int>(p - flagsStart));
    } else {
        end = start + std::strlen(start);
        while (end > start && isLocaleSpace(static_cast<unsigned char>(end[-1])))
            --end;
    }
    name = parsedName;
    value = String(start, static_cast<int>(end - start));
    flags = parsedFlags;
    return 0;
}

int K5Environment::readFile(const PathName& path) {
    std::string bytes;
    if (const int cause = platform::readWholeFile(path.fullName(), bytes, maximumConfigurationFileSize)) {
        errno = cause;
        return -1;
    }
    // Editors on other systems begin a text file with the UTF-8 byte-order
    // mark; it belongs to no setting, and the first name would not parse.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(byteOrderMark))
        bytes.erase(0, byteOrderMark.size());
    if (bytes.empty())
        return 0;
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "r");
    if (!file)
        return -1;
    // Whole lines, however long: a long value must never be split into a
    // second setting.
    String line, name, value, flags;
    for (;;) {
        int more = line.readLine(file);
        if (more < 0 && line.length() == 0)
            break;
        const char* text = line.chars();
        if (text[0] != '#' && text[0] != '%' && parseLine(text, name, value, flags) == 0 &&
            name.length() > 3 && std::strncmp(name.chars(), "K5_", 3) == 0)
            put(name, value, accessKindOf(flags.chars()), 1);
        if (more < 0)
            break;
    }
    std::fclose(file);
    return 0;
}

K5EnvIter::K5EnvIter(const K5Environment& environment) : HashTableIter(environment) {}
