// A packed image on the broker streams: its bytes as one opaque.
#include "orb/PackedObject.h"

#include "foundation/ExceptionHandler.h"

ORB_ostream& operator<<(ORB_ostream& s, const PackedObject& image) {
    if (s.good() && image.writeAsOpaque(s) != 0) {
        currentExceptionHandler().add(ERROR, 120025);
        s.setFail();
    }
    return s;
}

ORB_istream& operator>>(ORB_istream& s, PackedObject& image) {
    if (s.good() && image.appendOpaque(s) != 0) {
        currentExceptionHandler().add(ERROR, 120025);
        s.setFail();
    }
    return s;
}
