// Directory operations through opendir/readdir, mkdir and rmdir.
#include "platform/Directories.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

int listDirectoryNames(const std::string& path, std::vector<std::string>& names) {
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr)
        return -1;
    int result = 0;
    for (;;) {
        // readdir answers null both at the end and on an error; only errno
        // tells them apart.
        errno = 0;
        dirent* entry = readdir(dir);
        if (entry == nullptr) {
            if (errno != 0)
                result = -1;
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names.emplace_back(entry->d_name);
    }
    const int savedErrno = errno;
    closedir(dir);
    errno = savedErrno;
    return result;
}

int makeDirectory(const std::string& path) {
    return mkdir(path.c_str(), 0777) == 0 ? 0 : -1;
}

int removeDirectory(const std::string& path) {
    return rmdir(path.c_str()) == 0 ? 0 : -1;
}

} // namespace platform
