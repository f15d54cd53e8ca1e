// Credentials and verifiers: their memory and their wire form.
#include "orb/OpaqueAuth.h"

#include "foundation/Allocation.h"

#include <cstdlib>

#include "orb/ORB_streamOperators.h"

// The fields start at their in-class defaults, so the clear inside setBody frees a null pointer
// here.
OpaqueAuth::OpaqueAuth(const OpaqueAuth& other) {
    setBody(other.flavor, other.body, other.length);
}

OpaqueAuth& OpaqueAuth::operator=(const OpaqueAuth& other) {
    if (this != &other)
        setBody(other.flavor, other.body, other.length);
    return *this;
}

void OpaqueAuth::clear() {
    std::free(body);
    body = nullptr;
    length = 0;
    flavor = nullFlavor;
}

void OpaqueAuth::take(OpaqueAuth& other) {
    if (this == &other)
        return;
    clear();
    flavor = other.flavor;
    body = other.body;
    length = other.length;
    // This object now owns the body. Without the null, the clear on the next line would free it.
    other.body = nullptr;
    other.clear();
}

// The copy is made before the old body is freed, so bytes may point into the body held now. A null
// copy forces length to 0, whatever n says.
void OpaqueAuth::setBody(int32_t newFlavor, const void* bytes, uint32_t n) {
    auto* copy = static_cast<char*>(copyOrFail(bytes, n));
    clear();
    flavor = newFlavor;
    body = copy;
    length = copy ? n : 0;
}

void writeAuth(ORB_ostream& s, const OpaqueAuth& auth) {
    static const char noBody = 0;
    s << auth.flavor;
    s.writeCountedBytes(auth.body ? auth.body : &noBody, auth.length);
}

void readAuth(ORB_istream& s, OpaqueAuth& auth) {
    int32_t flavor = 0;
    char* body = nullptr;
    uint32_t length = 0;
    s >> flavor;
    // Locals take the value first, so a failed read leaves auth as it was.
    s.readCountedBytes(&body, &length, OpaqueAuth::maxBody);
    if (s.failed()) {
        std::free(body);
        return;
    }
    auth.clear();
    auth.flavor = flavor;
    auth.body = body;
    auth.length = body ? length : 0;
}
