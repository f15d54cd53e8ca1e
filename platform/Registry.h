// The registry: a tree of keys under seven predefined roots, each key holding
// named, typed values. Linux has none, so the program keeps its own store in
// files: one file per root in the directory $XDG_CONFIG_HOME/zidirid/registry
// (default ~/.config/zidirid/registry). Each change rewrites the root's file
// in one step, under a lock on the directory, so that concurrent programs
// never see or leave half a file.
//
// Keys follow the registry's rules: a key path is a sequence of key names
// separated by "\", names compare without regard to ASCII case and keep the
// case they were created with, and a key exists only when it was created
// (its ancestors with it). The empty key path names the root itself; the
// empty value name names a key's default value.
//
// Every operation answers 0, or an error number whose text the system gives
// (platform/SystemError.h): ENOENT for a missing key or value, ENOTEMPTY for
// deleting a key that has sub-keys, EACCES for deleting a root, EINVAL for a
// key path with an empty name, EUCLEAN for a store file that cannot be read
// as one (it is never overwritten then), or the error of a file operation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace platform {

// The predefined root keys, in the order of their names below.
enum class RegistryRoot {
    classesRoot,
    currentUser,
    localMachine,
    users,
    performanceData,
    currentConfig,
    dynData,
};

// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", ...: the names scripts use, and
// the names of the roots' files.
const char* registryRootName(RegistryRoot root);

// The root of exactly that name (case matters); false when there is none.
bool findRegistryRoot(const char* name, RegistryRoot& root);

// The value types keep the registry's numbers, which the store files hold.
enum RegistryValueType : std::uint32_t {
    registryNoType = 0,
    registryString = 1, // text, as the registry's REG_SZ
    registryExpandString = 2,
    registryBinary = 3,
    registryDword = 4, // a 32-bit number, least significant byte first
};

struct RegistryValue {
    std::uint32_t type = registryNoType;
    std::string data; // the value's bytes, exactly as stored
};

class RegistryStore {
public:
    // A store in the given directory, which is made (with its parents, mode
    // 0700) when the first key is created.
    explicit RegistryStore(std::string directory);

    const std::string& directory() const { return directory_; }
    // Called after every period but the last that another process holds
    // the store's lock (DirectoryLock); after the last the operation fails
    // with EWOULDBLOCK.
    RegistryStore& whileWaiting(std::function<void()> stillWaiting) {
        stillWaiting_ = std::move(stillWaiting);
        return *this;
    }
    // The file that holds the root's keys.
    std::string fileOf(RegistryRoot root) const;

    // Creates the key and every missing ancestor; an existing key is left as
    // it is.
    int createKey(RegistryRoot root, const std::string& key);
    // Deletes the key with its values; a key with sub-keys is refused.
    int deleteKey(RegistryRoot root, const std::string& key);
    // 0 when the key exists.
    int findKey(RegistryRoot root, const std::string& key);
    // Reads a value of an existing key.
    int readValue(RegistryRoot root, const std::string& key, const std::string& name,
                  RegistryValue& value);
    // Sets a value of an existing key, adding it when it is missing; a missing
    // key is ENOENT and nothing is created.
    int writeValue(RegistryRoot root, const std::string& key, const std::string& name,
                   const RegistryValue& value);

private:
    std::string directory_;
    std::function<void()> stillWaiting_;
};

// The user's configuration directory, where the registry and the other
// per-user settings are kept: "zidirid" in the environment's
// XDG_CONFIG_HOME (when it is an absolute path), else in HOME's ".config",
// looked up at each call; empty when neither is set.
std::string userConfigurationDirectory();

// The store of the user who runs the program: the directory of the
// environment's XDG_CONFIG_HOME (when it is an absolute path), else of HOME,
// looked up at each call, unless a test has pointed it elsewhere.
RegistryStore userRegistry();

// Points userRegistry at the directory; an empty text goes back to the
// environment's.
void setUserRegistryDirectory(const std::string& directory);

} // namespace platform
