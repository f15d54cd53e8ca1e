// Replies over TCP: the record marking of the stream (fragment headers,
// records cut anywhere), the reply and message-list records inside it, as
// the stream transport reads them from a real loopback connection. The input
// gives the call (see CallSupport.h) and then the bytes the server sends
// before it closes its side; the first record's id is set to the id of the
// call's attempt. The implementation makes one connection per input, so a
// call that loses it ends at once instead of waiting on a new one.
#include "tests/fuzz/CallSupport.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "orb/INET_Addr.h"
#include "orb/tcp_ServerConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

class TcpImplementation : public Implementation {
public:
    explicit TcpImplementation(unsigned short port)
        : Implementation(fuzz::fuzzDescriptor("tcp")), port_(port) {}
    ~TcpImplementation() override { delete connection_; }

    ServerConnection* getConnection(const OBID& id, int, const String&) override {
        if (connection_ == nullptr && !connected_) {
            connected_ = true;
            INET_Addr address;
            address.set(port_, "127.0.0.1");
            const MessageMark before;
            connection_ = new tcp_ServerConnection(this, address, 2, 0, id);
            if (before.anyErrorSince()) {
                delete connection_;
                connection_ = nullptr;
            }
        }
        return connection_;
    }
    void connectionClosed(ServerConnection* connection) override {
        if (connection == connection_)
            connection_ = nullptr;
    }
    void proxyImaged(ORB_proxy* proxy) override {
        if (connection_)
            connection_->watch(ORB_object(proxy));
    }

private:
    unsigned short port_;
    bool connected_ = false;
    tcp_ServerConnection* connection_ = nullptr;
};

// Writes all bytes to the socket.
bool sendAllBytes(int socket, const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

namespace {
// The server's listening socket, made once per process.
int listener = -1;
unsigned short listenerPort = 0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    fuzz::initializeCalls();
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, 4) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("tcp listener");
        std::exit(1);
    }
    listenerPort = ntohs(address.sin_port);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Choices choices(data, size);
    const uint8_t* callChoices;
    const size_t callSize = choices.take(6, &callChoices);
    std::vector<uint8_t> stream(choices.rest(), choices.rest() + choices.left());
    {
        auto* implementation = new TcpImplementation(listenerPort);
        fuzz::CallScope scope(implementation);
        if (implementation->getConnection(nilOBID(), 0, String()) == nullptr)
            __builtin_trap();
        const int server = accept(listener, nullptr, nullptr);
        if (server < 0)
            __builtin_trap();
        fuzz::putWord(stream, 4, fuzz::nextRequestId());
        if (!sendAllBytes(server, stream) || shutdown(server, SHUT_WR) != 0)
            __builtin_trap();
        fuzz::Choices call(callChoices, callSize);
        fuzz::callOnce(call, scope);
        // Reset rather than closed in order, so that no connection is left
        // waiting out its time on either side.
        const linger reset = {1, 0};
        setsockopt(server, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        close(server);
    }
    fuzz::endInput();
    return 0;
}
