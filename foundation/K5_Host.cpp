// Host name and address through the platform's host facility.
#include "foundation/K5_Host.h"

#include "foundation/CharacterClass.h"
#include "platform/HostName.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

// Null stays null, so a host whose name could not be read copies as such; otherwise the caller
// owns the new array and must free it with delete[].
char* duplicate(const char* text) {
    if (text == nullptr)
        return nullptr;
    size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

} // namespace

K5_Host::K5_Host() {
    std::optional<std::string> hostName = platform::hostName();
    resolve(hostName ? hostName->c_str() : nullptr);
}

K5_Host::K5_Host(const char* hostName) {
    resolve(hostName);
}

void K5_Host::resolve(const char* hostName) {
    if (hostName == nullptr)
        return;
    // Only the constructors call this, while name is still null, so no older copy leaks. Storing
    // the name before the lookup keeps it as read when that fails, with address left at 0.
    name = duplicate(hostName);
    std::optional<std::uint32_t> resolved = platform::firstIPv4Address(hostName);
    if (!resolved)
        return;
    for (char* c = name; *c != '\0'; ++c)
        *c = static_cast<char>(toLocaleLower(static_cast<unsigned char>(*c)));
    address = *resolved;
}

K5_Host::K5_Host(const K5_Host& other) : address(other.address), name(duplicate(other.name)) {}

K5_Host& K5_Host::operator=(const K5_Host& other) {
    if (this != &other) {
        // Copied before the old name is freed, so an allocation that throws leaves this object
        // unchanged.
        char* copy = duplicate(other.name);
        delete[] name;
        name = copy;
        address = other.address;
    }
    return *this;
}

K5_Host::~K5_Host() {
    delete[] name;
}
