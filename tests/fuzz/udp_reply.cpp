// The reply datagram of a call over UDP: the offset of the message list, the
// reply record, the results and the message list at that offset, as the
// datagram transport reads them from a real loopback socket. The input gives
// the call (see CallSupport.h) and then the datagram, whose reply id is set
// to the id of the call's attempt. The datagram is waiting before the call is
// sent, and behind it a plain reply that ends a call the input leaves open;
// a call that still waits times out at once on the quickened broker clock.
#include "tests/fuzz/CallSupport.h"

#include "foundation/K5UBEnvironment.h"
#include "orb/INET_Addr.h"
#include "orb/OrbClock.h"
#include "orb/udp_ServerConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The server's socket, bound once per process.
int serverSocket = -1;
unsigned short serverPort = 0;

sockaddr_in loopback(unsigned short port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

class UdpImplementation : public Implementation {
public:
    UdpImplementation() : Implementation(fuzz::fuzzDescriptor("udp")) {}
    ~UdpImplementation() override { delete connection_; }

    ServerConnection* getConnection(const OBID&, int, const String&) override {
        if (connection_ == nullptr) {
            INET_Addr address;
            address.set(serverPort, "127.0.0.1");
            connection_ = new udp_ServerConnection(this, address, 2, 0);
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

    udp_ServerConnection* connection_ = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    fuzz::initializeCalls();
    serverSocket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (serverSocket < 0 ||
        bind(serverSocket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(serverSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("udp server socket");
        std::exit(1);
    }
    serverPort = ntohs(address.sin_port);
    // A wait of the resend interval passes at once, and the first one ends
    // the call.
    OrbClock::setSpeedUp(1000000);
    globalEnvironment().set("K5_orb_timeout", "1", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Choices choices(data, size);
    const uint8_t* callChoices;
    const size_t callSize = choices.take(6, &callChoices);
    std::vector<uint8_t> datagram(choices.rest(), choices.rest() + choices.left());
    if (datagram.size() > udp_ServerConnection::datagramSize)
        datagram.resize(udp_ServerConnection::datagramSize);
    {
        auto* implementation = new UdpImplementation();
        fuzz::CallScope scope(implementation);
        implementation->getConnection(nilOBID(), 0, String());
        sockaddr_in client{};
        socklen_t length = sizeof client;
        if (!implementation->connection_->isOpen() ||
            getsockname(implementation->connection_->handle(), reinterpret_cast<sockaddr*>(&client),
                        &length) != 0)
            __builtin_trap();
        const uint32_t id = fuzz::nextRequestId();
        fuzz::putWord(datagram, 4, id);
        // Behind the input a reply that ends the call should the input not
        // (accepted, empty results, no messages), so that no input waits.
        std::vector<uint8_t> last(40, 0);
        fuzz::putWord(last, 0, 32);
        fuzz::putWord(last, 4, id);
        fuzz::putWord(last, 12, 1);
        for (const std::vector<uint8_t>* d : {&datagram, &last})
            if (sendto(serverSocket, d->data(), d->size(), 0, reinterpret_cast<sockaddr*>(&client),
                       length) != static_cast<ssize_t>(d->size()))
                __builtin_trap();
        fuzz::Choices call(callChoices, callSize);
        fuzz::callOnce(call, scope);
    }
    // The call datagrams the server never answers.
    unsigned char sink[udp_ServerConnection::datagramSize];
    while (recv(serverSocket, sink, sizeof sink, MSG_DONTWAIT) > 0) {
    }
    fuzz::endInput();
    return 0;
}
