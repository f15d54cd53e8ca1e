// Looks names up with getpwuid_r into a buffer that grows until the entry
// fits, so that long entries (many groups, long gecos fields) still answer.
#include "platform/UserAccount.h"

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {

std::optional<std::string> accountName(unsigned long uid) {
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 1024);
    const int savedErrno = errno;
    for (;;) {
        passwd entry;
        passwd* found = nullptr;
        int rc = getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // A failed lookup is answered by the result alone; callers that post
        // a system error do so for their own call, not for this one.
        errno = savedErrno;
        if (rc != 0 || found == nullptr || found->pw_name == nullptr)
            return std::nullopt;
        return std::string(found->pw_name);
    }
}

std::optional<std::string> currentUserName() {
    return accountName(geteuid());
}

} // namespace platform
