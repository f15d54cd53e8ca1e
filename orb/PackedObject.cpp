// Packed images: their bytes as one opaque on the broker streams, and the
// section tags that open the records of their classes.
#include "orb/PackedObject.h"

#include "foundation/ExceptionHandler.h"
#include "orb/ORB_streamOperators.h"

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

int PackedObject::seekSection(const char* tag) {
    // An image that already failed has been reported once; the sections of
    // the derived classes that follow find nothing and say nothing more.
    if (failed())
        return 0;
    for (;;) {
        bool same = false;
        if (beginRecord() != 0 || (same = readStringMatches(*this, tag), failed())) {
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
