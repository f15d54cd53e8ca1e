// tcp_ServerConnection: the server connection of implementations reached
// over "tcp", one connected stream socket per connection.
//
// Every call record, reply record and message-list record travels as one XDR
// record with record marking; a 4000-byte send buffer cuts a record into
// fragments of at most 3996 bytes. A call is never sent again after a
// time-out: the connection waits without limit and tells the user after each
// time-out period that it is still waiting. Before a call it probes its
// server once the implementation's probe time-out has passed since the
// connection was made or last probed.
#pragma once

#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/StopWatch.h"
#include "orb/OBID.h"
#include "orb/ORB_streamBase.h"
#include "orb/SOCK_Stream.h"
#include "orb/ServerConnection.h"
#include "orb/XdrMemEngine.h"
#include "orb/XdrRecordEngine.h"

class Addr;

class tcp_ServerConnection : public ServerConnection,
                             public SOCK_Stream,
                             private XdrRecordEngine::Transport {
public:
    // The size the record stream is asked for; 0 gives the library's 4000.
    static constexpr uint32_t bufferSize = 0;
    // How many send buffers' worth of whole fragments one send may carry: a
    // long call record wakes the server a few times, not once a fragment.
    static constexpr uint32_t slotsPerSend = 16;
    // The receive buffer: what one read of the socket may bring. A large
    // reply comes in a few reads, not in one a fragment.
    static constexpr uint32_t receiveSize = 64000;
    // The most of a record buffer a connection keeps between exchanges: one
    // large reply must not hold its memory for the connection's life.
    static constexpr uint32_t keptRecordSize = 64000;

    // How many call time-out periods a connect may take: a server that does
    // not take connections is told after a few, not after the system's own
    // limit of minutes.
    static constexpr int connectPeriods = 3;

    // Connects to the address, waiting for the server as waitReady does but
    // for connectPeriods periods at most; a failed connect posts the
    // system's error as SYSERR (or, when the periods ran out, ERROR 120076),
    // then ERROR 120013, and leaves the stream bad (the maker sees the
    // messages and deletes the connection). The probe time-out is taken from
    // the implementation and the stop watch starts.
    tcp_ServerConnection(Implementation* implementation, const Addr& address, int family,
                         int protocol, const OBID& target);
    ~tcp_ServerConnection() override;

    // One exchange: the call record, then replies until the one for this
    // request, then the message list. Answers the connection status.
    int call(PendingRequest& pending) override;

    // Probes the server when the probe time-out has passed: -1 when the
    // probe failed, the server's answer otherwise (1: it no longer knows
    // this client), 0 when no probe was due.
    int probeIfIdle() override;

    // Waits until the socket is readable (or, for `output`, has room to
    // send), printing MESSAGE 120060 after every time-out period and 120061
    // when it is ready after one: 0, or -1 after SYSERR and ERROR 120013
    // (status 2). A server that stops reading is waited for as one that
    // does not answer.
    int waitReady(bool output = false);

    // The callbacks of the record stream: up to n bytes from the socket
    // (waiting for them first), and all n bytes to it (waiting for room);
    // -1 on failure.
    int readFragment(void* buffer, int n) override;
    int writeFragment(const void* bytes, int n) override;

    // The first-exchange notice is due once per connection, after its first
    // completed exchange; answers whether it is due now and, when it is,
    // marks it done and gives the target identifier it is about.
    bool takeFirstExchangeNotice(OBID& target) override;

    bool failed() const { return stream_.failed(); }
    // The bytes the record buffer holds on to now.
    uint32_t recordCapacity() const { return recordCapacity_; }
    bool outOfStep() const override { return outOfStep_; }

    // The implementation's probe time-out in seconds; 0 never probes.
    int32_t probeTimeout;

private:
    // waitReady without the closing notice, counting the periods that ran
    // out in `timeouts`; with `periods` above 0 the wait ends after that
    // many with ERROR 120076 (the milliseconds waited) and ERROR 120013 in
    // place of the last notice.
    int waitPeriods(bool output, int periods, int& timeouts);

    // The connection's broker stream: one object over the two directions,
    // switched to encoding before a call record and to decoding before the
    // replies.
    class Stream : public ORB_iostream {
    public:
        void use(XdrEngine* engine) { setEngine(engine); }
    };

    // Moves to the next record: reads the whole record from the socket and
    // makes it the decoding stream's bytes. Records are taken whole so that
    // every count and length a reply carries is checked against the bytes
    // that really arrived; the buffer grows only as they arrive. false when
    // the record cannot be read (the status says why, or stays 0).
    bool nextRecord();
    // Exactly n bytes from the socket through the receive buffer; bytes that
    // came early stay there for the next record. A large read goes straight
    // to its place once the receive buffer is empty.
    bool readExactly(unsigned char* to, uint32_t n);
    // Doubles the record buffer (to receiveSize at first), keeping the
    // bytes read: false when it cannot grow.
    bool growRecord();
    // Gives a buffer grown beyond keptRecordSize back, keeping that much.
    void shrinkRecord();
    // The stream has lost its step: posts ERROR 120036 (the reply could not
    // be read) unless `told` says a message already says why, and answers
    // the status the exchange ends with.
    int loseStep(bool told);
    // Whether the rest of the record just read is one opaque, the results
    // of an accepted reply, and nothing after it.
    bool resultsEndTheRecord() const;
    // Whether the record just read has been read to its end.
    bool readWhole() const { return !stream_.failed() && decoder_ && decoder_->bytesLeft() == 0; }

    XdrRecordEngine encoder_;
    Stream stream_;
    unsigned char received_[receiveSize];
    uint32_t receivedStart_ = 0;
    uint32_t receivedEnd_ = 0;
    // A call has gone out since the last read and nothing of its reply
    // has been read: the next read waits before it receives.
    bool replyAwaited_ = false;
    // The record's bytes; the buffer (up to keptRecordSize) is kept for the
    // next record.
    struct FreeBytes {
        void operator()(unsigned char* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<unsigned char[], FreeBytes> record_;
    uint32_t recordSize_ = 0;
    uint32_t recordCapacity_ = 0;
    std::unique_ptr<XdrMemEngine> decoder_;
    OBID target_;
    // 0 until the notice has been given; the notice falls due when the first
    // exchange has ended and is given by the request queue once the call
    // has returned, never from inside it.
    int firstExchange_ = 0;
    bool noticeDue_ = false;
    bool outOfStep_ = false;
    StopWatch stopWatch_;
};
