// SOCK: closing the handle, and the whole-count send and receive.
#include "orb/SOCK.h"

#include "platform/Sockets.h"

// Holds one socket handle, with -1 for none, and moves whole byte counts by repeating the
// platform's single send and receive calls.
SOCK::~SOCK() {
    close();
}

int SOCK::close() {
    if (handle_ == -1)
        return 0;
    const int result = platform::closeSocket(handle_);
    // Cleared even when closing failed, so that a later close, such as the destructor's, cannot
    // hit a number the system has since given to another socket.
    handle_ = -1;
    return result;
}

long sendAll(int handle, const void* bytes, size_t n, int flags) {
    const char* next = static_cast<const char*>(bytes);
    size_t done = 0;
    while (done < n) {
        // With n 10 and a first send of 4, the second call starts at byte 4 and asks for 6.
        const long sent = platform::sendOnSocket(handle, next + done, n - done, flags);
        if (sent < 0)
            return -1;
        done += static_cast<size_t>(sent);
    }
    return static_cast<long>(n);
}

long receiveAll(int handle, void* buffer, size_t n, int flags) {
    char* next = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < n) {
        const long got = platform::receiveOnSocket(handle, next + done, n - done, flags);
        if (got < 0)
            return -1;
        // Without this exit a closed peer would keep the loop turning, as done no longer grows.
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<long>(done);
}
