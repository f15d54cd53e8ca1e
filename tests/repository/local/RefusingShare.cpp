/*
 * Makes setting file times fail with EROFS below one directory: the constructor stores the
 * directory in a static string, utimensat compares each path with it, and the destructor empties
 * it, so only one object may live at a time.
 */
#include "tests/repository/local/RefusingShare.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

std::string& refusedBelow() {
    static std::string directory;
    return directory;
}

// For "/d/share" this holds for "/d/share/a" but not for "/d/share" itself or "/d/shared/a".
bool refused(const char* path) {
    const std::string& below = refusedBelow();
    return path != nullptr && !below.empty() &&
           std::strncmp(path, below.c_str(), below.size()) == 0 && path[below.size()] == '/';
}

} // namespace

RefusingShare::RefusingShare(std::string directory) {
    refusedBelow() = std::move(directory);
}

RefusingShare::~RefusingShare() {
    refusedBelow().clear();
}

extern "C" int utimensat(int directory, const char* path, const struct timespec times[2],
                         int flags) noexcept {
    if (refused(path)) {
        errno = EROFS;
        return -1;
    }
    using Call = int (*)(int, const char*, const struct timespec*, int);
    // RTLD_NEXT skips this definition; the default lookup could find it again and recurse.
    static const auto call = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "utimensat"));
    return call(directory, path, times, flags);
}
