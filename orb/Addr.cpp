// Addr: the base comparison and the process-wide "no address".
#include "orb/Addr.h"

const Addr Addr::anyAddress(0, 0);

bool Addr::operator==(const Addr& other) const {
    return family_ == other.family_ && size_ == other.size_;
}
