// The state images of the test interfaces Probe and DerivedProbe, spelt out
// field by field from the image layout (never made by the generated writers).
#pragma once

#include <cstring>

#include "tests/repository/RepositoryTestSupport.h"

// The values of a Probe section, in field order.
struct ProbeFields {
    uint32_t count = 7;
    uint32_t mask = 0xF0F0F0F0;
    uint32_t size = 100000;
    float weight = 1.5f;
    uint32_t shade = 2;
    std::string label = "probe";
    uint32_t stamp = 86400;
    std::string version = "1.2";
    std::string where = "/models";
    std::string fileDir = "/models";
    std::string base = "orders";
    std::string extension = "cad";
    OBID owner;
    std::vector<OBID> members;
};

inline uint32_t floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The fields of a Probe section after its tag.
inline Bytes probeFields(const ProbeFields& f) {
    Bytes b = words({f.count, f.mask, f.size, floatBits(f.weight), f.shade}) + xdrString(f.label) +
              words({f.stamp}) + xdrString(f.version) + xdrString(f.where) + xdrString(f.fileDir) + xdrString(f.base) +
              xdrString(f.extension) + xdrId(f.owner) +
              words({static_cast<uint32_t>(f.members.size())});
    for (const OBID& m : f.members)
        b = b + xdrId(m);
    return b;
}

inline Bytes probeSection(const ProbeFields& f = {}, const Bytes& trailing = {}) {
    return record(xdrString("Probe") + probeFields(f) + trailing);
}

inline Bytes derivedSection(uint32_t extra, const Bytes& trailing = {}) {
    return record(xdrString("DerivedProbe") + words({extra}) + trailing);
}

// The first n bytes of a record's body, marked as a record of their own.
inline Bytes cutRecord(const Bytes& marked, size_t n) {
    Bytes body(marked.begin() + 4, marked.begin() + 4 + n);
    return record(body);
}
