// getcwd behind the platform line, retried with a larger buffer until the
// path fits.
#include "platform/CurrentDirectory.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace platform {

bool currentDirectory(std::string& out) {
    std::vector<char> buffer(256);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            out.assign(buffer.data());
            return true;
        }
        if (errno != ERANGE)
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace platform
