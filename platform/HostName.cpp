// Host name and address through gethostname and getaddrinfo. Only IPv4 is
// asked for: the broker's identifiers have room for four octets.
#include "platform/HostName.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace platform {

std::optional<std::string> hostName() {
    // 513 bytes covers the longest name the resolver accepts (255) with room
    // to spare, and the NUL is forced: gethostname need not write one when
    // the name is cut.
    char buffer[513];
    if (gethostname(buffer, sizeof buffer - 1) != 0)
        return std::nullopt;
    buffer[sizeof buffer - 1] = '\0';
    return std::string(buffer);
}

std::optional<std::uint32_t> firstIPv4Address(const std::string& name) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    // One entry per address rather than one per socket type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answer = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &answer) != 0 || answer == nullptr)
        return std::nullopt;
    std::optional<std::uint32_t> address;
    for (addrinfo* a = answer; a != nullptr; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr != nullptr) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            address = ntohl(in->sin_addr.s_addr);
            break;
        }
    }
    freeaddrinfo(answer);
    return address;
}

} // namespace platform
