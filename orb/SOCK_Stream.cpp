// SOCK_Stream: opening and connecting.
#include "orb/SOCK_Stream.h"

#include "orb/Addr.h"
#include "platform/Sockets.h"
#include "platform/SystemError.h"

// Connects a stream socket either in one waiting call or in two steps, startConnect and then
// finishConnect. Each new attempt first closes the handle already held, and a connect that fails
// goes through fail, so that the object never keeps the handle of a failed attempt.
int SOCK_Stream::connect(const Addr& address, int family, int protocol) {
    close();
    handle_ = platform::openSocket(family, platform::SocketKind::stream, protocol);
    if (handle_ == -1)
        return -1;
    if (platform::connectSocket(handle_, address.addressBytes(), address.size()) == 0)
        return 0;
    return fail();
}

int SOCK_Stream::startConnect(const Addr& address, int family, int protocol) {
    close();
    handle_ = platform::openSocket(family, platform::SocketKind::stream, protocol);
    if (handle_ == -1)
        return -1;
    const int started = platform::startConnect(handle_, address.addressBytes(), address.size());
    // Both 0 and 1 leave the handle open, as finishConnect still needs it after a 1.
    return started == -1 ? fail() : started;
}

// Meant for a handle on which startConnect answered 1; success leaves it open and ready for use.
int SOCK_Stream::finishConnect() {
    return platform::finishConnect(handle_) == 0 ? 0 : fail();
}

int SOCK_Stream::fail() {
    // Closing must not hide why the connect failed.
    const int error = platform::lastSystemError();
    close();
    platform::setLastSystemError(error);
    return -1;
}
