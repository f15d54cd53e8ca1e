// SOCK and SOCK_Connect: the socket handle of the broker's transports, and
// the two functions that move a whole byte count over a stream.
#pragma once

#include <cstddef>

class SOCK {
public:
    SOCK() = default;
    // Closes a handle still open; the transports close theirs earlier, in
    // their own destructors.
    virtual ~SOCK();
    SOCK(const SOCK&) = delete;
    SOCK& operator=(const SOCK&) = delete;

    int handle() const { return handle_; }
    bool isOpen() const { return handle_ != -1; }

    // Closes the handle, which becomes -1: 0, or -1 when closing failed.
    int close();

protected:
    int handle_ = -1;
};

// The common base of the connected socket kinds.
class SOCK_Connect : public SOCK {};

// Sends all n bytes, repeating partial sends: n, or -1 at the first error.
long sendAll(int handle, const void* bytes, size_t n, int flags);

// Receives until n bytes have arrived or the peer has closed: the count so
// far (less than n only when the peer closed), or -1 at the first error.
long receiveAll(int handle, void* buffer, size_t n, int flags);
