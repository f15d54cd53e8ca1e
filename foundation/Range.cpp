// Output of ranges, the form in which bad ranges reach messages.
#include "foundation/Range.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const Range& range) {
    return out << range.start << ':' << range.length;
}
