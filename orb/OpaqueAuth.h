// OpaqueAuth: one credential or verifier as it travels in call and reply
// records: an int flavor and an opaque body of at most 400 bytes.
//
// Flavors: 0 the null value (empty body); 0x204F5242, whose four bytes read
// " ORB", the full client credential; 2 a short credential handed out by a
// server in a reply's verifier.
#pragma once

#include <cstdint>

class ORB_istream;
class ORB_ostream;

class OpaqueAuth {
public:
    static constexpr int32_t nullFlavor = 0;
    static constexpr int32_t shortFlavor = 2;
    static constexpr int32_t clientFlavor = 0x204F5242;
    static constexpr uint32_t maxBody = 400;

    OpaqueAuth() = default;
    OpaqueAuth(const OpaqueAuth& other);
    OpaqueAuth& operator=(const OpaqueAuth& other);
    ~OpaqueAuth() { clear(); }

    // Back to the null value, freeing the body.
    void clear();
    // Takes flavor and body of other, which becomes the null value.
    void take(OpaqueAuth& other);
    // A copy of the bytes as the body.
    void setBody(int32_t flavor, const void* bytes, uint32_t length);

    int32_t flavor = nullFlavor;
    char* body = nullptr;
    uint32_t length = 0;
};

// The int flavor, then the body as a counted opaque.
void writeAuth(ORB_ostream& s, const OpaqueAuth& auth);
// Reads flavor and body (at most 400 bytes; a longer body fails the stream).
// The value read replaces the one held only when all of it arrived.
void readAuth(ORB_istream& s, OpaqueAuth& auth);
