// OBID: the identifier of a remote object for the whole life of the system.
//
// It is the key of the client's object cache, the target of every call, the
// value of every object reference on the wire and, as text, part of the name
// of every Tcl wrapper of a remote object. It carries the class name of the
// object (which picks the most derived proxy class) and, in its first user
// word, the implementation that serves it: (number << 16) | version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

#include "foundation/String.h"

class ORB_istream;
class ORB_ostream;

class OBID {
public:
    // The nil identifier: every number 0 and an empty class name.
    OBID() = default;
    // Counter 0, the given host and time, no class name, user words 0: the
    // form of the process base identifier.
    OBID(uint32_t hostId, int32_t time) : hostId(hostId), time(time) {}
    // A new identifier, unique for this process: counters run upward from
    // (process id << 16), restarting with a new time after 2^16 of them.
    OBID(const String& className, unsigned user1, unsigned user2);
    OBID(const OBID&) = default;
    OBID& operator=(const OBID&) = default;
    ~OBID() = default;

    // counter XOR hostId XOR time: three numbers only, so hashing is cheap.
    uint32_t hash() const { return counter ^ hostId ^ static_cast<uint32_t>(time); }

    // The total order of identifiers, 0 when equal: the first non-zero of the
    // wrapped differences of counter, hostId, time and user1 read as signed,
    // then the class names byte by byte. user2 takes no part.
    static int compare(const OBID& a, const OBID& b);

    bool isNil() const;

    // className, ":", and the radix-64 form of the 20 bytes hostId, time,
    // counter, user1, user2, each big-endian: always 29 characters after ":".
    String text() const;

    // Fills the identifier from its text form: 0, or -1 with the identifier
    // unchanged when the text is malformed.
    int parse(const String& text);

    // Heap identifiers come from a process-wide pool of blocks of 1024.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);

    uint32_t counter = 0;
    uint32_t hostId = 0;
    int32_t time = 0;
    String className;
    uint32_t user1 = 0;
    int32_t user2 = 0;
};

// OBID::hash as the hash function of the identifier sets.
inline int32_t hashOBID(const OBID& id) {
    return static_cast<int32_t>(id.hash());
}

// compare(a, b) == 0, without ordering the names: the numbers differ first,
// and identifiers read from the wire share their class names' buffers.
inline bool operator==(const OBID& a, const OBID& b) {
    return a.counter == b.counter && a.hostId == b.hostId && a.time == b.time && a.user1 == b.user1 &&
           a.className == b.className;
}
inline bool operator!=(const OBID& a, const OBID& b) {
    return !(a == b);
}

// The process-wide nil identifier, the value for no object everywhere.
const OBID& nilOBID();

// Counter 0, this host, the time of the first call, no class name.
const OBID& processBaseOBID();

// This host's IPv4 address as a<<24 | b<<16 | c<<8 | d, looked up once per
// process; 0 when the host's own name does not resolve.
uint32_t localHostId();

// The XDR form: u_int counter, u_int hostId, int time, string className,
// u_int user1, int user2. A read stops at the first field that fails; the
// fields before it keep their new values.
ORB_ostream& operator<<(ORB_ostream& s, const OBID& id);
ORB_istream& operator>>(ORB_istream& s, OBID& id);

// The text form on text streams; the reader takes the rest of the line and
// sets the fail bit when it does not parse.
std::ostream& operator<<(std::ostream& s, const OBID& id);
std::istream& operator>>(std::istream& s, OBID& id);
