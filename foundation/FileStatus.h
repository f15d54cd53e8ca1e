// What is known about one file or directory: whether it exists, its kind,
// size, permission bits, modification time and the name of its owner. Made
// in one go by the constructor; a failure to read the status is posted
// (system error, then ERROR 11015 with the path) and leaves `valid` 0.
#pragma once

#include "foundation/Date.h"
#include "foundation/String.h"

#include <cstdint>

class Location;
class PathName;

class FileStatus {
public:
    enum Kind { regularFile = 0, directory = 1, otherKind = 2, notDetermined = 3 };

    explicit FileStatus(const char* path);
    explicit FileStatus(const Location& location);
    explicit FileStatus(const PathName& path);
    ~FileStatus() = default;

    // 1 when the status was determined (a missing file included), 0 when it
    // could not be read.
    int valid = 0;
    int exists = 0;
    int kind = notDetermined;
    // Bytes of a regular file, else 0.
    std::int64_t size = 0;
    // The owner's account name in lower case; empty when it cannot be found.
    String owner;
    Date modified;
    // The permission bits (rwx for owner, group and others).
    int mode = 0;
    int ownerRead = 0;
    int ownerWrite = 0;
    int ownerExecute = 0;
    int groupRead = 0;
    int groupWrite = 0;
    int groupExecute = 0;
    int otherRead = 0;
    int otherWrite = 0;
    int otherExecute = 0;

private:
    void gather(const char* path);
};

// The lower-cased account name of the owner of `path`, or the empty text when
// it cannot be found.
String fileOwnerName(const char* path);
