// The slow paths of the XDR engine: items that do not fit in the current
// window are copied piece by piece while the derived engine moves the window.
#include "orb/XdrEngine.h"

bool XdrEngine::putBytesSlow(const void* bytes, size_t n) {
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    while (n > 0) {
        if (cur_ == lim_ && !nextWindow())
            return false;
        size_t take = static_cast<size_t>(lim_ - cur_);
        if (take > n)
            take = n;
        std::memcpy(cur_, from, take);
        cur_ += take;
        from += take;
        n -= take;
    }
    return true;
}

bool XdrEngine::getBytesSlow(void* bytes, size_t n) {
    uint8_t* to = static_cast<uint8_t*>(bytes);
    while (n > 0) {
        if (cur_ == lim_ && !nextWindow())
            return false;
        size_t take = static_cast<size_t>(lim_ - cur_);
        if (take > n)
            take = n;
        std::memcpy(to, cur_, take);
        cur_ += take;
        to += take;
        n -= take;
    }
    return true;
}
