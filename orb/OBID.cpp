// Object identifiers: how new ones are drawn, their order, their XDR and text
// forms, and the pool their heap copies come from.
#include "orb/OBID.h"

#include <cstring>
#include <istream>
#include <new>
#include <ostream>

#include "foundation/Date.h"
#include "foundation/K5_Host.h"
#include "foundation/Radix64.h"
#include "orb/ORB_streamOperators.h"
#include "orb/XdrEngine.h"
#include "orb/XdrWord.h"
#include "platform/ProcessInfo.h"

namespace {

// The counter of new identifiers and the time of its current run.
uint32_t newCounter = 0;
int32_t runTime = 0;

// Identifiers are made, copied and freed in large numbers (every argument,
// result, delta and packed-set entry), so their heap copies come from blocks
// of 1024 chained into a free list; blocks are never given back.
union PoolSlot {
    PoolSlot* next;
    alignas(OBID) unsigned char storage[sizeof(OBID)];
};
constexpr int poolBlockSize = 1024;
PoolSlot* freeSlots = nullptr;

// Class names repeat: the reply that loads a diagram carries thousands of
// identifiers of a dozen classes. An identifier read from the wire shares the
// buffer of the last equal name instead of allocating its own copy.
const String& sharedClassName(const char* text, uint32_t n) {
    static RecentTexts names;
    return names.of(text, n);
}

} // namespace

OBID::OBID(const String& className, unsigned user1, unsigned user2)
    : className(className), user1(user1), user2(static_cast<int32_t>(user2)) {
    if ((newCounter & 0xFFFF) == 0) {
        runTime = static_cast<int32_t>(currentTime());
        newCounter = static_cast<uint32_t>(platform::processId()) << 16;
    }
    counter = newCounter++;
    hostId = localHostId();
    time = runTime;
}

int OBID::compare(const OBID& a, const OBID& b) {
    if (&a == &b)
        return 0;
    int32_t d = static_cast<int32_t>(a.counter - b.counter);
    if (d == 0)
        d = static_cast<int32_t>(a.hostId - b.hostId);
    if (d == 0)
        d = static_cast<int32_t>(static_cast<uint32_t>(a.time) - static_cast<uint32_t>(b.time));
    if (d == 0)
        d = static_cast<int32_t>(a.user1 - b.user1);
    if (d != 0)
        return d;
    return std::strcmp(a.className.chars(), b.className.chars());
}

bool OBID::isNil() const {
    return counter == 0 && hostId == 0 && time == 0 && user1 == 0 && className.length() == 0;
}

String OBID::text() const {
    unsigned char bytes[20];
    writeXdrWord(bytes, hostId);
    writeXdrWord(bytes + 4, static_cast<uint32_t>(time));
    writeXdrWord(bytes + 8, counter);
    writeXdrWord(bytes + 12, user1);
    writeXdrWord(bytes + 16, static_cast<uint32_t>(user2));
    return className + ":" + encodeRadix64(bytes, 20);
}

int OBID::parse(const String& text) {
    int colon = text.indexOf(':', 0);
    if (colon < 0)
        return -1;
    String encoded(text.chars() + colon + 1);
    int n = 0;
    if (decodeCount(encoded.chars(), n) == nullptr || n != 20)
        return -1;
    unsigned char bytes[20];
    if (decodeRadix64(encoded, bytes, 20) != 0)
        return -1;
    className = String(text.chars(), colon);
    hostId = readXdrWord(bytes);
    time = static_cast<int32_t>(readXdrWord(bytes + 4));
    counter = readXdrWord(bytes + 8);
    user1 = readXdrWord(bytes + 12);
    user2 = static_cast<int32_t>(readXdrWord(bytes + 16));
    return 0;
}

void* OBID::operator new(size_t size) {
    if (size != sizeof(OBID))
        return ::operator new(size);
    if (freeSlots == nullptr) {
        PoolSlot* block = static_cast<PoolSlot*>(::operator new(sizeof(PoolSlot) * poolBlockSize));
        for (int i = poolBlockSize - 1; i >= 0; --i) {
            block[i].next = freeSlots;
            freeSlots = &block[i];
        }
    }
    PoolSlot* slot = freeSlots;
    freeSlots = slot->next;
    return slot;
}

void OBID::operator delete(void* p, size_t size) {
    if (p == nullptr)
        return;
    if (size != sizeof(OBID)) {
        ::operator delete(p);
        return;
    }
    PoolSlot* slot = static_cast<PoolSlot*>(p);
    slot->next = freeSlots;
    freeSlots = slot;
}

const OBID& nilOBID() {
    static const OBID nil;
    return nil;
}

const OBID& processBaseOBID() {
    static const OBID base(localHostId(), static_cast<int32_t>(currentTime()));
    return base;
}

uint32_t localHostId() {
    static const uint32_t id = K5_Host().address;
    return id;
}

namespace {

// The identifier's bytes on the broker streams, their padding zero, at
// `at`, which has room for them.
void writeInPlace(const OBID& id, uint8_t* at) {
    const uint32_t n = id.className.length();
    const uint32_t pad = XdrEngine::padding(n);
    writeXdrWord(at, id.counter);
    writeXdrWord(at + 4, id.hostId);
    writeXdrWord(at + 8, static_cast<uint32_t>(id.time));
    writeXdrWord(at + 12, n);
    std::memcpy(at + 16, id.className.chars(), n);
    std::memset(at + 16 + n, 0, pad);
    writeXdrWord(at + 16 + n + pad, id.user1);
    writeXdrWord(at + 20 + n + pad, static_cast<uint32_t>(id.user2));
}

} // namespace

ORB_ostream& operator<<(ORB_ostream& s, const OBID& id) {
    if (!s.good())
        return s;
    // Every call carries the identifiers released since the last one: one
    // that fits in the encoding window is written where it goes.
    const uint32_t n = id.className.length();
    if (uint8_t* at = s.engine().reserve(24 + static_cast<uint64_t>(n) + XdrEngine::padding(n))) {
        writeInPlace(id, at);
        return s;
    }
    s << id.counter << id.hostId << id.time << id.className << id.user1 << id.user2;
    return s;
}

ORB_istream& operator>>(ORB_istream& s, OBID& id) {
    if (!s.good())
        return s;
    // A reply holds thousands of identifiers, mostly whole in the decoding
    // window: their numbers are read where they lie.
    if (const uint8_t* numbers = s.engine().viewOpaque(12)) {
        id.counter = readXdrWord(numbers);
        id.hostId = readXdrWord(numbers + 4);
        id.time = static_cast<int32_t>(readXdrWord(numbers + 8));
    } else {
        s >> id.counter >> id.hostId >> id.time;
    }
    readString(s, id.className, sharedClassName);
    if (!s.good())
        return s;
    if (const uint8_t* users = s.engine().viewOpaque(8)) {
        id.user1 = readXdrWord(users);
        id.user2 = static_cast<int32_t>(readXdrWord(users + 4));
    } else {
        s >> id.user1 >> id.user2;
    }
    return s;
}

std::ostream& operator<<(std::ostream& s, const OBID& id) {
    return s << id.text().chars();
}

std::istream& operator>>(std::istream& s, OBID& id) {
    if (!s)
        return s;
    String line;
    s >> line;
    if (id.parse(line) != 0)
        s.setstate(std::ios::failbit);
    return s;
}
