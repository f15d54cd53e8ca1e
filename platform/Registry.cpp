// The file-backed registry store: see Registry.h.
//
// A root's file is text, one line per key and per value, in the order the
// keys were created:
//     # ziDirid registry: HKEY_CURRENT_USER
//     key ""
//     value "" 1 "text of the root's default value"
//     key "Software\\Acme"
//     value "Count" 4 "\x2a\x00\x00\x00"
// Values belong to the key line above them. Quoted texts escape "\" and
// '"' with a backslash and every control byte as "\x" and two hexadecimal
// digits; other bytes (the system's Windows-1252 text) stand as they are.
// The reader takes nothing on trust: anything but a regular file, a file
// larger than the store allows, a line of any other shape, an unknown escape
// or a type number beyond 32 bits makes the file unreadable (EUCLEAN), and
// such a file is never replaced.
#include "platform/Registry.h"

#include "platform/DirectoryLock.h"
#include "platform/EnvironmentVariables.h"
#include "platform/FileDescriptor.h"
#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

const char* const rootNames[] = {
    "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA",
};

// A store file is a handful of settings; anything this large is not one of
// ours, and reading it whole would only waste memory.
constexpr std::size_t maximumFileSize = 16 * 1024 * 1024;

std::string overriddenDirectory;

struct Key {
    std::string path;
    std::vector<std::pair<std::string, RegistryValue>> values;
};

// One root's keys; the first is always the root itself (path "").
struct Hive {
    std::vector<Key> keys{Key{}};
};

char folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (folded(a[i]) != folded(b[i])) {
            return false;
        }
    }
    return true;
}

// A key path is empty (the root) or names separated by single "\".
bool isValidPath(const std::string& path) {
    if (path.empty()) {
        return true;
    }
    if (path.front() == '\\' || path.back() == '\\') {
        return false;
    }
    return path.find("\\\\") == std::string::npos;
}

Key* findKeyIn(Hive& hive, const std::string& path) {
    for (Key& key : hive.keys) {
        if (sameName(key.path, path)) {
            return &key;
        }
    }
    return nullptr;
}

bool hasSubKeys(const Hive& hive, const std::string& path) {
    for (const Key& key : hive.keys) {
        if (key.path.size() > path.size() + 1 && key.path[path.size()] == '\\' &&
            sameName(key.path.substr(0, path.size()), path)) {
            return true;
        }
    }
    return false;
}

// Adds the key and its missing ancestors; false when it was there already.
bool addKeyWithAncestors(Hive& hive, const std::string& path) {
    if (findKeyIn(hive, path) != nullptr) {
        return false;
    }
    std::size_t end = 0;
    while ((end = path.find('\\', end)) != std::string::npos) {
        std::string ancestor = path.substr(0, end);
        if (findKeyIn(hive, ancestor) == nullptr) {
            hive.keys.push_back(Key{ancestor, {}});
        }
        ++end;
    }
    hive.keys.push_back(Key{path, {}});
    return true;
}

std::string fileOf(const std::string& directory, RegistryRoot root) {
    return directory + "/" + registryRootName(root);
}

// --- Writing ---

void appendQuoted(std::string& out, const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string format(const Hive& hive, RegistryRoot root) {
    std::string out = "# ziDirid registry: ";
    out += registryRootName(root);
    out += '\n';
    for (const Key& key : hive.keys) {
        out += "key ";
        appendQuoted(out, key.path);
        out += '\n';
        for (const auto& [name, value] : key.values) {
            out += "value ";
            appendQuoted(out, name);
            out += ' ';
            out += std::to_string(value.type);
            out += ' ';
            appendQuoted(out, value.data);
            out += '\n';
        }
    }
    return out;
}

// --- Reading ---

// Reads one line of the store file; every step checks what is left.
class LineReader {
public:
    LineReader(const char* begin, const char* end) : at_(begin), end_(end) {}

    bool atEnd() const { return at_ == end_; }
    bool consume(const char* word) {
        std::size_t n = std::strlen(word);
        if (static_cast<std::size_t>(end_ - at_) < n || std::memcmp(at_, word, n) != 0) {
            return false;
        }
        at_ += n;
        return true;
    }
    bool quoted(std::string& text) {
        text.clear();
        if (!consume("\"")) {
            return false;
        }
        while (at_ != end_) {
            char c = *at_++;
            if (c == '"') {
                return true;
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            if (at_ == end_) {
                return false;
            }
            char escaped = *at_++;
            if (escaped == '"' || escaped == '\\') {
                text += escaped;
            } else if (escaped == 'x' && end_ - at_ >= 2 && hexDigit(at_[0]) >= 0 &&
                       hexDigit(at_[1]) >= 0) {
                text += static_cast<char>(hexDigit(at_[0]) * 16 + hexDigit(at_[1]));
                at_ += 2;
            } else {
                return false;
            }
        }
        return false;
    }
    bool number(std::uint32_t& value) {
        std::uint64_t n = 0;
        const char* start = at_;
        while (at_ != end_ && *at_ >= '0' && *at_ <= '9') {
            n = n * 10 + static_cast<unsigned>(*at_++ - '0');
            if (n > 0xffffffffu) {
                return false;
            }
        }
        value = static_cast<std::uint32_t>(n);
        return at_ != start;
    }

private:
    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }

    const char* at_;
    const char* end_;
};

bool parseLine(LineReader& line, Hive& hive, Key*& current) {
    std::string text;
    if (line.consume("key ")) {
        if (!line.quoted(text) || !line.atEnd() || !isValidPath(text)) {
            return false;
        }
        addKeyWithAncestors(hive, text);
        current = findKeyIn(hive, text);
        return true;
    }
    RegistryValue value;
    if (!line.consume("value ") || !line.quoted(text) || !line.consume(" ") ||
        !line.number(value.type) || !line.consume(" ") || !line.quoted(value.data) ||
        !line.atEnd()) {
        return false;
    }
    for (auto& entry : current->values) {
        if (sameName(entry.first, text)) {
            entry.second = std::move(value);
            return true;
        }
    }
    current->values.emplace_back(std::move(text), std::move(value));
    return true;
}

int parse(const std::string& bytes, Hive& hive) {
    Key* current = &hive.keys.front();
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        const char* begin = bytes.data() + start;
        std::size_t length = end - start;
        start = end + 1;
        if (length == 0 || *begin == '#') {
            continue;
        }
        LineReader line(begin, begin + length);
        if (!parseLine(line, hive, current)) {
            return EUCLEAN;
        }
    }
    return 0;
}

int readWhole(const std::string& file, std::string& bytes) {
    // The store's files are its own: a pipe or a device in their place is
    // none of them, though other readers take one.
    struct stat status;
    if (stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return EUCLEAN;
    }
    const int cause = readWholeFile(file, bytes, maximumFileSize);
    return cause == EISDIR || cause == EINVAL || cause == EFBIG ? EUCLEAN : cause;
}

// A root without a file has only its empty root key.
int load(const std::string& directory, RegistryRoot root, Hive& hive) {
    std::string bytes;
    int cause = readWhole(fileOf(directory, root), bytes);
    if (cause == ENOENT) {
        return 0;
    }
    if (cause != 0) {
        return cause;
    }
    return parse(bytes, hive);
}

int save(const std::string& directory, RegistryRoot root, const Hive& hive) {
    if (replaceFileContents(fileOf(directory, root), format(hive, root), 0600) != 0) {
        return errno;
    }
    return 0;
}

// --- The directory and its lock ---

int makeDirectories(const std::string& directory) {
    for (std::size_t end = 1; end <= directory.size(); ++end) {
        if (end != directory.size() && directory[end] != '/') {
            continue;
        }
        std::string part = directory.substr(0, end);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return errno;
        }
    }
    return 0;
}

// One root's keys, loaded under the store's lock (exclusive to change them),
// which is held while the object lives. A shared look at a store without a
// directory finds only the root.
class LockedHive {
public:
    LockedHive(const std::string& directory, RegistryRoot root, bool exclusive,
               const std::function<void()>& stillWaiting)
        : lock_(directory, exclusive, stillWaiting) {
        if (lock_.error() == ENOENT && !exclusive) {
            return;
        }
        error_ = lock_.error() != 0 ? lock_.error() : load(directory, root, hive);
    }

    // 0, or why the keys could not be loaded.
    int error() const { return error_; }

    // The key at path: 0 with `found` set, else error() or ENOENT.
    int find(const std::string& path, Key*& found) {
        if (error_ != 0) {
            return error_;
        }
        found = findKeyIn(hive, path);
        return found != nullptr ? 0 : ENOENT;
    }

    Hive hive;

private:
    DirectoryLock lock_;
    int error_ = 0;
};

} // namespace

std::string RegistryStore::fileOf(RegistryRoot root) const {
    return platform::fileOf(directory_, root);
}

const char* registryRootName(RegistryRoot root) {
    return rootNames[static_cast<int>(root)];
}

bool findRegistryRoot(const char* name, RegistryRoot& root) {
    for (int i = 0; i < static_cast<int>(sizeof rootNames / sizeof rootNames[0]); ++i) {
        if (std::strcmp(name, rootNames[i]) == 0) {
            root = static_cast<RegistryRoot>(i);
            return true;
        }
    }
    return false;
}

RegistryStore::RegistryStore(std::string directory) : directory_(std::move(directory)) {}

int RegistryStore::createKey(RegistryRoot root, const std::string& key) {
    if (!isValidPath(key)) {
        return EINVAL;
    }
    if (int cause = makeDirectories(directory_)) {
        return cause;
    }
    LockedHive store(directory_, root, true, stillWaiting_);
    if (int cause = store.error()) {
        return cause;
    }
    if (!addKeyWithAncestors(store.hive, key)) {
        return 0;
    }
    return save(directory_, root, store.hive);
}

int RegistryStore::deleteKey(RegistryRoot root, const std::string& key) {
    if (!isValidPath(key)) {
        return EINVAL;
    }
    if (key.empty()) {
        return EACCES;
    }
    LockedHive store(directory_, root, true, stillWaiting_);
    Key* found = nullptr;
    if (int cause = store.find(key, found)) {
        return cause;
    }
    if (hasSubKeys(store.hive, found->path)) {
        return ENOTEMPTY;
    }
    store.hive.keys.erase(store.hive.keys.begin() + (found - store.hive.keys.data()));
    return save(directory_, root, store.hive);
}

int RegistryStore::findKey(RegistryRoot root, const std::string& key) {
    if (!isValidPath(key)) {
        return EINVAL;
    }
    LockedHive store(directory_, root, false, stillWaiting_);
    Key* found = nullptr;
    return store.find(key, found);
}

int RegistryStore::readValue(RegistryRoot root, const std::string& key, const std::string& name,
                             RegistryValue& value) {
    if (!isValidPath(key)) {
        return EINVAL;
    }
    LockedHive store(directory_, root, false, stillWaiting_);
    Key* found = nullptr;
    if (int cause = store.find(key, found)) {
        return cause;
    }
    for (const auto& entry : found->values) {
        if (sameName(entry.first, name)) {
            value = entry.second;
            return 0;
        }
    }
    return ENOENT;
}

int RegistryStore::writeValue(RegistryRoot root, const std::string& key, const std::string& name,
                              const RegistryValue& value) {
    if (!isValidPath(key)) {
        return EINVAL;
    }
    // The root itself always exists, so its values may need the directory;
    // any other key needs it to be there already.
    if (key.empty()) {
        if (int cause = makeDirectories(directory_)) {
            return cause;
        }
    }
    LockedHive store(directory_, root, true, stillWaiting_);
    Key* found = nullptr;
    if (int cause = store.find(key, found)) {
        return cause;
    }
    bool replaced = false;
    for (auto& entry : found->values) {
        if (sameName(entry.first, name)) {
            entry.second = value;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        found->values.emplace_back(name, value);
    }
    return save(directory_, root, store.hive);
}

std::string userConfigurationDirectory() {
    std::optional<std::string> base = environmentVariable("XDG_CONFIG_HOME");
    if (!base || base->empty() || base->front() != '/') {
        std::optional<std::string> home = environmentVariable("HOME");
        if (!home || home->empty()) {
            return std::string();
        }
        base = *home + "/.config";
    }
    return *base + "/zidirid";
}

RegistryStore userRegistry() {
    if (!overriddenDirectory.empty()) {
        return RegistryStore(overriddenDirectory);
    }
    const std::string directory = userConfigurationDirectory();
    // Nowhere to keep it: every operation finds no store (ENOENT).
    return RegistryStore(directory.empty() ? directory : directory + "/registry");
}

void setUserRegistryDirectory(const std::string& directory) {
    overriddenDirectory = directory;
}

} // namespace platform
