// The remote calls of one print sent again by a client that does nothing
// else: how much of the print's time the round trips alone take on this
// machine. The fixture peer's --record file holds each call's request
// record and the length of what it answered; the client sends each request
// in one write and waits for the whole answer as the broker does, with
// poll and one receive a wake-up.
//
//   call_replay PORT RECORD_FILE
//
// Prints "calls N wall S cpu S". Fails when an answer is not the length the
// peer gave it when it was recorded, so that unequal work is never timed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

struct Call {
    std::vector<char> request;  // fragment header and payload, as sent
    uint32_t answerLength;
};

uint32_t bigEndian(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return ntohl(v);
}

std::vector<Call> readCalls(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Call> calls;
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const uint32_t length = bigEndian(&bytes[at]);
        Call call;
        call.answerLength = bigEndian(&bytes[at + 4]);
        if (at + 8 + length > bytes.size()) {
            std::fprintf(stderr, "%s: a call is cut short\n", path);
            std::exit(1);
        }
        const uint32_t header = htonl(length | 0x80000000u);
        call.request.resize(4 + length);
        std::memcpy(call.request.data(), &header, 4);
        std::memcpy(call.request.data() + 4, &bytes[at + 8], length);
        calls.push_back(std::move(call));
        at += 8 + length;
    }
    return calls;
}

double seconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: call_replay PORT RECORD_FILE\n");
        return 2;
    }
    const std::vector<Call> calls = readCalls(argv[2]);
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(std::atoi(argv[1])));
    peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    if (s < 0 || connect(s, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0 ||
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) {
        std::perror("call_replay: connect");
        return 1;
    }
    std::vector<char> buffer(64000);
    const double wall = seconds(CLOCK_MONOTONIC), cpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (size_t k = 0; k < calls.size(); ++k) {
        const Call& call = calls[k];
        if (send(s, call.request.data(), call.request.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(call.request.size())) {
            std::perror("call_replay: send");
            return 1;
        }
        uint32_t got = 0;
        while (got < call.answerLength) {
            pollfd p{s, POLLIN, 0};
            if (poll(&p, 1, 10000) != 1) {
                std::fprintf(stderr, "call_replay: call %zu: %u of %u bytes came\n", k + 1, got,
                             call.answerLength);
                return 1;
            }
            const ssize_t n = recv(s, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                std::fprintf(stderr, "call_replay: call %zu: the peer closed\n", k + 1);
                return 1;
            }
            if (n > 0)
                got += static_cast<uint32_t>(n);
        }
        if (got != call.answerLength) {
            std::fprintf(stderr, "call_replay: call %zu: %u bytes, %u recorded\n", k + 1, got,
                         call.answerLength);
            return 1;
        }
    }
    std::printf("calls %zu wall %.6f cpu %.6f\n", calls.size(), seconds(CLOCK_MONOTONIC) - wall,
                seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu);
    close(s);
    return 0;
}
