// SOCK_CODgram: opening, binding and connecting a datagram socket.
#include "orb/SOCK_CODgram.h"

#include "orb/Addr.h"
#include "platform/Sockets.h"
#include "platform/SystemError.h"

// Opens a datagram socket, optionally bound and connected, and then passes single datagrams
// straight to the platform without repeating partial counts. send and receive use the stored
// handle, so open has to succeed first.
int SOCK_CODgram::open(const Addr& remote, const Addr& local, int family, int protocol) {
    close();
    handle_ = platform::openSocket(family, platform::SocketKind::datagram, protocol);
    if (handle_ == -1)
        return -1;
    // Compared by object address, not by content: an equal copy of Addr::anyAddress would count as
    // a given address.
    const bool haveLocal = &local != &Addr::anyAddress;
    const bool haveRemote = &remote != &Addr::anyAddress;
    // Binding comes first, because connecting an unbound socket makes the system pick its local
    // port.
    if ((haveLocal && platform::bindSocket(handle_, local.addressBytes(), local.size()) != 0) ||
        (haveRemote &&
         platform::connectSocket(handle_, remote.addressBytes(), remote.size()) != 0)) {
        const int error = platform::lastSystemError();
        close();
        platform::setLastSystemError(error);
        return -1;
    }
    return 0;
}

long SOCK_CODgram::send(const void* bytes, size_t n) {
    return platform::sendOnSocket(handle_, bytes, n, 0);
}

long SOCK_CODgram::receive(void* buffer, size_t n) {
    return platform::receiveOnSocket(handle_, buffer, n, 0);
}
