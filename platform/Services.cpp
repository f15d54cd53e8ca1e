// The services database through the system's resolver library.
#include "platform/Services.h"

#include <arpa/inet.h>
#include <netdb.h>

namespace platform {

bool lookupServicePort(const char* service, const char* protocol, std::uint16_t& port) {
    servent entry;
    servent* found = nullptr;
    char buffer[1024];
    if (getservbyname_r(service, protocol, &entry, buffer, sizeof buffer, &found) != 0 ||
        found == nullptr)
        return false;
    port = ntohs(static_cast<std::uint16_t>(found->s_port));
    return true;
}

} // namespace platform
