// Dot-separated names: see DotPathName.h.
#include "script/DotPathName.h"

// Splits a name at its last dot: "a.b.c" has head "a.b" and tail "c", "a" has neither, "." is its
// own head.
String DotPathName::head() const {
    int dot = lastIndexOf('.');
    if (dot < 0) {
        return String();
    }
    if (dot == 0) {
        return String(".");
    }
    return String(chars(), dot);
}

String DotPathName::tail() const {
    int dot = lastIndexOf('.');
    if (dot < 0 || *this == ".") {
        return String();
    }
    return String(chars() + dot + 1);
}
