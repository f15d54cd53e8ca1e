// Packed images: their bytes as one opaque on the broker streams, and the
// section tags that open the records of their classes.
#include "orb/PackedObject.h"

#include <cstring>

#include "foundation/ExceptionHandler.h"
#include "orb/ORB_streamOperators.h"
#include "orb/XdrWord.h"

ORB_ostream& operator<<(ORB_ostream& s, const PackedObject& image) {
    if (s.good() && image.writeAsOpaque(s) != 0) {
        currentExceptionHandler().add(ERROR, 120025);
        s.setFail();
    }
    return s;
}

namespace {

ORB_istream& readImage(ORB_istream& s, PackedObject& image, int (MemRecStream::*read)(ORB_istream&)) {
    if (s.good() && (image.*read)(s) != 0) {
        currentExceptionHandler().add(ERROR, 120025);
        s.setFail();
    }
    return s;
}

} // namespace

ORB_istream& operator>>(ORB_istream& s, PackedObject& image) {
    return readImage(s, image, &MemRecStream::appendOpaque);
}

ORB_istream& viewImage(ORB_istream& s, PackedObject& image) {
    return readImage(s, image, &MemRecStream::viewOpaque);
}

void PackedObject::writeSectionTag(const String& tag) {
    *this << tag;
}

namespace {

// Reads a section's tag where it lies whole in the decoding window, as
// readStringMatches does: false (nothing read) when it does not lie there.
bool tagInWindow(XdrEngine& engine, const char* tag, uint32_t length, bool& same) {
    const uint8_t* head = engine.peek(4);
    if (head == nullptr)
        return false;
    const uint32_t n = readXdrWord(head);
    if (n > MemRecStream::bufferSize)
        return false;
    const uint32_t whole = 4 + n + XdrEngine::padding(n);
    const uint8_t* at = engine.viewOpaque(whole);
    if (at == nullptr)
        return false;
    const char* read = reinterpret_cast<const char*>(at + 4);
    same = n >= length && std::memcmp(read, tag, length) == 0 && (n == length || read[length] == '\0');
    return true;
}

} // namespace

int PackedObject::seekSection(const char* tag) {
    // An image that already failed has been reported once; the sections of
    // the derived classes that follow find nothing and say nothing more.
    if (failed())
        return 0;
    const auto length = static_cast<uint32_t>(std::strlen(tag));
    for (;;) {
        bool same = false;
        if (beginRecord() != 0 ||
            (!tagInWindow(engine(), tag, length, same) && (same = readStringMatches(*this, tag), failed()))) {
            currentExceptionHandler().add(ERROR, 120026) << String(tag);
            setFail();
            return 0;
        }
        if (same)
            return 1;
    }
}

int PackedObject::seekSection(const String& tag) {
    return seekSection(tag.chars());
}
