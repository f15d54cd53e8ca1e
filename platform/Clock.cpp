// gettimeofday, time, localtime_r and strftime behind the platform line.
#include "platform/Clock.h"

#include <cstring>
#include <sys/time.h>
#include <vector>

namespace platform {

WallTime wallClockNow() {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    return WallTime{static_cast<long long>(now.tv_sec), static_cast<long>(now.tv_usec)};
}

std::time_t calendarTimeNow() {
    return std::time(nullptr);
}

std::string formatLocalTime(std::time_t when, const char* layout) {
    std::tm local{};
    if (::localtime_r(&when, &local) == nullptr || layout == nullptr || *layout == '\0')
        return std::string();
    // strftime gives 0 both for "does not fit" and for an empty expansion,
    // so the buffer grows a few times and an empty answer stands after that.
    // A layout cannot expand by more than a small factor of its own length.
    std::size_t size = 128 + 16 * std::strlen(layout);
    std::vector<char> buffer(size);
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::size_t n = std::strftime(buffer.data(), buffer.size(), layout, &local);
        if (n > 0)
            return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 4);
    }
    return std::string();
}

} // namespace platform
