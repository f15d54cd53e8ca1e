// This machine as the broker names it: its host name and the first IPv4
// address of that name. Object identifiers take their host id from the
// address, client credentials and "ORB::currentHost" the name.
#pragma once

#include <cstdint>

class K5_Host {
public:
    // Reads this machine's name and resolves it.
    K5_Host();
    // Resolves `hostName` as if the machine had that name; null stands for a
    // name that could not be read.
    explicit K5_Host(const char* hostName);
    K5_Host(const K5_Host& other);
    K5_Host& operator=(const K5_Host& other);
    ~K5_Host();

    // The IPv4 address, first octet in the most significant byte; 0 when the
    // name did not resolve.
    std::uint32_t address = 0;
    // The host name, owned; lower case when it resolved, as read when it did
    // not, null when it could not be read.
    char* name = nullptr;

private:
    void resolve(const char* hostName);
};
