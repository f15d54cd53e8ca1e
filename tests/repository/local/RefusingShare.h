// A share below a directory that will not set the times of its files (a
// read-only mount, a share of another owner): utimensat answers EROFS for
// every path below it for as long as a `RefusingShare` lives; otherwise the
// call goes on to the C library. The definition is the test executable's
// own, which stands before the C library's.
#pragma once

#include <string>

class RefusingShare {
public:
    explicit RefusingShare(std::string directory);
    ~RefusingShare();
    RefusingShare(const RefusingShare&) = delete;
    RefusingShare& operator=(const RefusingShare&) = delete;
};
