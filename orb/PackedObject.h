// PackedObject: the state image of one object, one XDR record per class
// section, held in a memory record stream.
//
// An image travels behind an object reference in the result bytes of a reply
// and as the result of the image request; on the wire it is one XDR opaque.
#pragma once

#include "orb/MemRecStream.h"
#include "orb/VBaseTbl.h"

class PackedObject : public MemRecStream {
public:
    // direction 0 for writing an image, 1 for reading one.
    explicit PackedObject(int direction) : MemRecStream(direction) {}

    VBaseTbl vbases;
};

// The image bytes as one XDR opaque; a failure posts ERROR 120025 and sets
// the fail flag of the stream written to (read from).
ORB_ostream& operator<<(ORB_ostream& s, const PackedObject& image);
ORB_istream& operator>>(ORB_istream& s, PackedObject& image);
