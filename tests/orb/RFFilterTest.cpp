// The transfer filters over one end of a socket pair; the test plays the
// other side of the data connection with plain reads and writes, queuing its
// acknowledgements or chunks before the filter runs.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ExceptionHandler.h"
#include "orb/RFFilter.h"
#include "orb/RemoteFile.h"
#include "orb/SOCK_Stream.h"
#include "orb/TransparentFilter.h"
#include "orb/UnixRFFilter.h"

namespace {

// A stream socket over a handle the test made.
class PairSocket : public SOCK_Stream {
public:
    explicit PairSocket(int handle) { handle_ = handle; }
};

std::string header(uint32_t status, uint32_t length) {
    const uint32_t v = (status << 16) | length;
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

class RFFilterTest : public testing::Test {
protected:
    void SetUp() override {
        previous = setExceptionHandler(&handler);
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        socket = std::make_unique<PairSocket>(pair[0]);
        peer = pair[1];
    }
    void TearDown() override {
        if (peer != -1)
            ::close(peer);
        if (file != nullptr)
            std::fclose(file);
        setExceptionHandler(previous);
    }

    // A temporary file holding the bytes, positioned at its start.
    std::FILE* fileWith(const std::string& bytes) {
        file = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
        return file;
    }
    std::string fileContents() {
        std::fflush(file);
        std::rewind(file);
        std::string bytes;
        for (int c; (c = std::fgetc(file)) != EOF;)
            bytes += char(c);
        return bytes;
    }

    void peerWrites(const std::string& bytes) {
        ASSERT_EQ(::write(peer, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Everything the filter sent, once the test's side has stopped waiting.
    std::string peerReads() {
        ::shutdown(socket->handle(), SHUT_WR);
        std::string bytes;
        char buffer[4096];
        for (ssize_t n; (n = ::read(peer, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, size_t(n));
        return bytes;
    }

    // The sender's loop: chunk, acknowledgement, while that answers 0.
    int send(RFFilter& filter) {
        int last;
        do {
            filter.sendChunk();
            uint32_t length = 0;
            last = filter.readHeader(length);
        } while (last == RFFilter::moreChunks);
        return last;
    }
    // The receiver's loop: chunk, acknowledgement, while that answers 0.
    int receive(RFFilter& filter) {
        int last;
        do {
            filter.receiveChunk();
            last = filter.writeHeader(0);
        } while (last == RFFilter::moreChunks);
        return last;
    }

    std::vector<int> numbers() const {
        std::vector<int> result;
        for (int i = 0; i < handler.count(); ++i)
            result.push_back(handler[i]->number());
        return result;
    }
    std::vector<int> severities() const {
        std::vector<int> result;
        for (int i = 0; i < handler.count(); ++i)
            result.push_back(handler[i]->severity());
        return result;
    }

    ExceptionHandler handler;
    ExceptionHandler* previous = nullptr;
    std::unique_ptr<PairSocket> socket;
    int peer = -1;
    std::FILE* file = nullptr;
};

TEST_F(RFFilterTest, AFileGoesInChunksOfAtMost512Bytes) {
    struct Case {
        size_t size;
        std::vector<std::pair<uint32_t, uint32_t>> chunks; // status, length
    } cases[] = {
        {1200, {{0, 512}, {0, 512}, {1, 176}}},
        // The end is met only by the read after the last full chunk.
        {1024, {{0, 512}, {0, 512}, {1, 0}}},
        {0, {{1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TearDown();
        SetUp();
        std::string content;
        for (size_t i = 0; i < c.size; ++i)
            content += char('a' + i % 26);
        std::string acks, expected;
        size_t at = 0;
        for (const auto& [status, length] : c.chunks) {
            acks += header(status, 0);
            expected += header(status, length) + content.substr(at, length);
            at += length;
        }
        peerWrites(acks);
        TransparentFilter filter(fileWith(content), *socket);
        EXPECT_EQ(send(filter), RFFilter::lastChunk);
        EXPECT_EQ(peerReads(), expected);
        EXPECT_EQ(handler.count(), 0);
    }
}

TEST_F(RFFilterTest, ChunksArriveInTheFileAndEachIsAcknowledged) {
    const std::string first(512, 'x'), second(100, 'y');
    peerWrites(header(0, 512) + first + header(1, 100) + second);
    TransparentFilter filter(fileWith(""), *socket);
    EXPECT_EQ(receive(filter), RFFilter::lastChunk);
    EXPECT_EQ(fileContents(), first + second);
    EXPECT_EQ(peerReads(), header(0, 0) + header(1, 0));
}

TEST_F(RFFilterTest, AHeaderOfAnUnknownStatusIsAnsweredWithStatus3) {
    peerWrites(header(2, 0));
    TransparentFilter filter(fileWith(""), *socket);
    EXPECT_EQ(receive(filter), RFFilter::peerFailed);
    EXPECT_EQ(numbers(), (std::vector<int>{120036}));
    EXPECT_EQ(peerReads(), std::string("\x00\x03\x00\x00", 4));
}

TEST_F(RFFilterTest, AFileThatTakesNoBytesFailsTheTransferInItsPlace) {
    // Unbuffered, so that the device's refusal shows at the write itself.
    file = std::fopen("/dev/full", "w");
    ASSERT_NE(file, nullptr);
    std::setvbuf(file, nullptr, _IONBF, 0);
    peerWrites(header(0, 600) + std::string(600, 'z') + header(1, 3) + "end");
    TransparentFilter filter(file, *socket);
    EXPECT_EQ(filter.receiveChunk(), RFFilter::failed);
    EXPECT_EQ(severities(), (std::vector<int>{SYSERR}));
    // The rest of the failed chunk was read: the next header is where it
    // belongs, and the acknowledgement tells the sender of the failure.
    uint32_t length = 0;
    EXPECT_EQ(filter.readHeader(length), RFFilter::lastChunk);
    EXPECT_EQ(length, 3u);
    char rest[3];
    ASSERT_EQ(receiveAll(socket->handle(), rest, 3, 0), 3);
    EXPECT_EQ(std::string(rest, 3), "end");
}

TEST_F(RFFilterTest, AFailureOfTheSocketIsThisSidesFailure) {
    ::close(peer);
    peer = -1;
    TransparentFilter filter(fileWith("abc"), *socket);
    uint32_t length = 7;
    EXPECT_EQ(filter.readHeader(length), RFFilter::failed);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(numbers(), (std::vector<int>{0, 120013}));
    EXPECT_EQ(severities(), (std::vector<int>{SYSERR, ERROR}));
    // The next header it sends tells the peer of the failure.
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    socket = std::make_unique<PairSocket>(pair[0]);
    peer = pair[1];
    TransparentFilter failing(file, *socket);
    ::shutdown(peer, SHUT_WR);
    ASSERT_EQ(failing.readHeader(length), RFFilter::failed) << "the peer sent nothing";
    EXPECT_EQ(failing.writeHeader(0), RFFilter::failed);
    EXPECT_EQ(peerReads(), header(3, 0));
}

TEST_F(RFFilterTest, AFileThatCannotBeReadSendsAnEmptyChunkOfStatus3) {
    file = std::fopen("/dev/null", "w");
    ASSERT_NE(file, nullptr);
    TransparentFilter filter(file, *socket);
    EXPECT_EQ(filter.sendChunk(), RFFilter::failed);
    EXPECT_EQ(severities(), (std::vector<int>{SYSERR}));
    EXPECT_EQ(peerReads(), header(3, 0));
}

TEST_F(RFFilterTest, OnlyTheTwoTransferModesHaveAFilter) {
    fileWith("");
    for (int mode : {RemoteFile::text, RemoteFile::binary}) {
        std::unique_ptr<RFFilter> filter(RFFilter::create(mode, file, *socket));
        EXPECT_NE(dynamic_cast<TransparentFilter*>(filter.get()), nullptr) << mode;
    }
    EXPECT_EQ(RFFilter::create(2, file, *socket), nullptr);
}

TEST_F(RFFilterTest, TheLineEndFilterConvertsBothWays) {
    peerWrites(header(1, 0));
    UnixRFFilter sender(fileWith("a\nb\rc"), *socket);
    EXPECT_EQ(send(sender), RFFilter::lastChunk);
    EXPECT_EQ(peerReads(), header(1, 7) + std::string("a\r\nb\r\0c", 7));

    TearDown();
    SetUp();
    // A carriage return at the end of a chunk is decided by the next one.
    peerWrites(header(0, 5) + "x\r\ny\r" + header(1, 2) + std::string("\0z", 2));
    UnixRFFilter receiver(fileWith(""), *socket);
    EXPECT_EQ(receive(receiver), RFFilter::lastChunk);
    EXPECT_EQ(fileContents(), "x\ny\rz");
}

TEST_F(RFFilterTest, CopyingAndClosingLocalFiles) {
    std::FILE* from = fileWith(std::string(1300, 'q'));
    std::FILE* to = std::tmpfile();
    EXPECT_EQ(copyFileContents(from, to), 0);
    EXPECT_EQ(std::ftell(to), 1300);
    std::fclose(to);
    // A close that cannot write the buffered bytes out is a failure.
    std::rewind(from);
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(copyFileContents(from, full), 0) << "the bytes only reach the buffer";
    struct Closer : RemoteFile_proxy {
        using RemoteFile_proxy::closeFile;
    } closer;
    EXPECT_EQ(closer.closeFile(full, 1), 0);
    EXPECT_EQ(severities(), (std::vector<int>{SYSERR}));
}

} // namespace
