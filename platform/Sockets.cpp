// POSIX form of the socket facility. Waits use poll, so that any handle
// number works; interrupted calls are repeated here once for every caller.
#include "platform/Sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

// Wraps the BSD socket calls so that failures come back as -1 or false and signals do not end a
// send, receive or wait early. A connection is made either by connectSocket, which returns when it
// is settled, or in steps: startConnect, waitForOutput if that answered 1, then finishConnect,
// which takes the outcome and makes the handle blocking again.
static_assert(AF_INET == platform::inetFamily, "the broker's address family is AF_INET");
static_assert(sizeof(sockaddr_in) == platform::inetAddressSize, "an IPv4 address is 16 bytes");

namespace platform {

int openSocket(int family, SocketKind kind, int protocol) {
    const int type = kind == SocketKind::stream ? SOCK_STREAM : SOCK_DGRAM;
    // The close-on-exec flag is set as the socket is made, so a program started by another thread
    // meanwhile cannot inherit the handle.
    return ::socket(family, type | SOCK_CLOEXEC, protocol);
}

int closeSocket(int handle) {
    // A close interrupted by a signal has still released the handle on
    // Linux: repeating it could close a handle opened meanwhile.
    return ::close(handle) == 0 || errno == EINTR ? 0 : -1;
}

namespace {

int setBlocking(int handle, bool blocking) {
    const int flags = ::fcntl(handle, F_GETFL);
    if (flags < 0)
        return -1;
    // Only O_NONBLOCK changes; the other status flags are kept, and a handle already in the wanted
    // mode needs no second call.
    const int wanted = blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK;
    return wanted == flags || ::fcntl(handle, F_SETFL, wanted) == 0 ? 0 : -1;
}

// How a connect that went on in the background ended: 0, or -1 with its
// error.
int connectOutcome(int handle) {
    int error = 0;
    socklen_t size = sizeof error;
    // Reading SO_ERROR also clears it, so the outcome can be taken only once.
    if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return -1;
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

} // namespace

int connectSocket(int handle, const void* address, int length) {
    if (::connect(handle, static_cast<const sockaddr*>(address), length) == 0)
        return 0;
    if (errno != EINTR)
        return -1;
    // An interrupted connect goes on in the background: wait for its end
    // and take its outcome.
    pollfd p{handle, POLLOUT, 0};
    // Calling connect again would fail with EALREADY, so only the wait is repeated.
    while (::poll(&p, 1, -1) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return connectOutcome(handle);
}

// Answers 0 when connected at once, with the handle blocking again, 1 while the connect goes on,
// with the handle left non-blocking, and -1 on failure.
int startConnect(int handle, const void* address, int length) {
    if (setBlocking(handle, false) != 0)
        return -1;
    if (::connect(handle, static_cast<const sockaddr*>(address), length) == 0)
        return setBlocking(handle, true);
    // An interrupted connect goes on in the background like one that could
    // not end at once.
    if (errno == EINPROGRESS || errno == EINTR)
        return 1;
    // The calls in setBlocking can overwrite errno, so the connect's own error is kept across
    // them.
    const int error = errno;
    setBlocking(handle, true);
    errno = error;
    return -1;
}

// Call this only once the handle is writable: before that no error is pending, and an unfinished
// connect would pass for a made one.
int finishConnect(int handle) {
    return connectOutcome(handle) == 0 ? setBlocking(handle, true) : -1;
}

int bindSocket(int handle, const void* address, int length) {
    return ::bind(handle, static_cast<const sockaddr*>(address), length) == 0 ? 0 : -1;
}

long sendOnSocket(int handle, const void* bytes, std::size_t n, int flags) {
    for (;;) {
        // Without MSG_NOSIGNAL, sending to a closed stream raises SIGPIPE, which by default ends
        // the process; with it the call fails with EPIPE.
        const ssize_t sent = ::send(handle, bytes, n, flags | MSG_NOSIGNAL);
        if (sent >= 0 || errno != EINTR)
            return static_cast<long>(sent);
    }
}

long sendWhatFits(int handle, const void* bytes, std::size_t n) {
    const long sent = sendOnSocket(handle, bytes, n, MSG_DONTWAIT);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return 0;
    return sent;
}

long receiveOnSocket(int handle, void* buffer, std::size_t n, int flags) {
    for (;;) {
        const ssize_t got = ::recv(handle, buffer, n, flags);
        if (got >= 0 || errno != EINTR)
            return static_cast<long>(got);
    }
}

long receiveArrived(int handle, void* buffer, std::size_t n) {
    const long got = receiveOnSocket(handle, buffer, n, MSG_DONTWAIT);
    // An empty queue needs its own answer, because 0 from recv already means that the peer has
    // ended the stream.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return nothingArrived;
    return got;
}

int sendWithoutDelay(int handle) {
    const int on = 1;
    return ::setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0 ? 0 : -1;
}

namespace {

int waitForEvent(int handle, short event, long milliseconds) {
    using Clock = std::chrono::steady_clock;
    const bool limited = milliseconds >= 0;
    // The deadline is fixed once, so that repeated polls after signals do not lengthen the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(limited ? milliseconds : 0);
    for (;;) {
        int timeout = -1;
        if (limited) {
            // Rounded up, so that a wait never ends before its time.
            const auto rest = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            // A rest of 0.4 ms becomes 1. A wait of 3000000000 ms polls first for INT_MAX,
            // 2147483647, and the next round takes the remaining 852516353.
            timeout = rest.count() <= 0        ? 0
                      : rest.count() > INT_MAX ? INT_MAX
                                               : static_cast<int>(rest.count());
        }
        pollfd p{handle, event, 0};
        const int ready = ::poll(&p, 1, timeout);
        // Poll also reports errors and hang-ups here, so 1 does not promise data.
        if (ready > 0)
            return 1;
        if (ready < 0 && errno != EINTR)
            return -1;
        if (ready == 0 && Clock::now() >= deadline)
            return 0;
    }
}

} // namespace

int waitForInput(int handle, long milliseconds) {
    return waitForEvent(handle, POLLIN, milliseconds);
}

int waitForOutput(int handle, long milliseconds) {
    return waitForEvent(handle, POLLOUT, milliseconds);
}

bool parseDottedAddress(const char* text, std::uint32_t& networkOrder) {
    in_addr address;
    if (text == nullptr || ::inet_aton(text, &address) == 0)
        return false;
    networkOrder = address.s_addr;
    return true;
}

bool lookupHostAddress(const char* name, std::uint32_t& networkOrder) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    // Naming one socket type keeps getaddrinfo from listing each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answer = nullptr;
    if (name == nullptr || ::getaddrinfo(name, nullptr, &hints, &answer) != 0 || answer == nullptr)
        return false;
    bool found = false;
    for (addrinfo* a = answer; a != nullptr; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr != nullptr) {
            networkOrder = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
            found = true;
            break;
        }
    }
    ::freeaddrinfo(answer);
    return found;
}

int connectionResetError() {
    return ECONNRESET;
}

bool isConnectionRefused(int code) {
    return code == ECONNREFUSED;
}

int limitReceiveWait(int handle, long milliseconds) {
    timeval limit{};
    if (milliseconds > 0) {
        // 1500 ms becomes 1 s and 500000 µs; zero or less leaves the limit at zero, which means
        // waiting without end.
        limit.tv_sec = milliseconds / 1000;
        limit.tv_usec = (milliseconds % 1000) * 1000;
    }
    return ::setsockopt(handle, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0 ? 0 : -1;
}

bool isWaitExpired(int code) {
    return code == EAGAIN || code == EWOULDBLOCK;
}

int timedOutError() {
    return ETIMEDOUT;
}

} // namespace platform
