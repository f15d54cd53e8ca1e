// PackedObject: the state image of one object, one XDR record per class
// section, held in a memory record stream.
//
// An image travels behind an object reference in the result bytes of a reply
// and as the result of the image request; on the wire it is one XDR opaque.
#pragma once

#include "foundation/String.h"
#include "orb/MemRecStream.h"
#include "orb/VBaseTbl.h"

class PackedObject : public MemRecStream {
public:
    // direction 0 for writing an image, 1 for reading one.
    explicit PackedObject(int direction) : MemRecStream(direction) {}

    // Writes the tag that opens a section: the class name as an XDR string.
    // The section's fields follow, and the section ends with endRecord.
    void writeSectionTag(const String& tag);

    // Moves to the start of the next record and reads its tag, record after
    // record, until the tag equals the given one: 1, positioned on the
    // section's first field. When the records end (or the stream fails)
    // first: ERROR 120026 (the tag), the fail flag, and 0. The search only
    // moves forward, so a section before the current one is not found. On an
    // image that has already failed it returns 0 and posts nothing.
    int seekSection(const char* tag);
    int seekSection(const String& tag);

    // The sections of virtual bases already read from this image.
    VBaseTbl vbases;
};

// The image bytes as one XDR opaque; a failure posts ERROR 120025 and sets
// the fail flag of the stream written to (read from).
ORB_ostream& operator<<(ORB_ostream& s, const PackedObject& image);
ORB_istream& operator>>(ORB_istream& s, PackedObject& image);
// Reads the image as operator>> does, where it lies in s when it can (see
// MemRecStream::viewOpaque): for an image unpacked before s reads on.
ORB_istream& viewImage(ORB_istream& s, PackedObject& image);
