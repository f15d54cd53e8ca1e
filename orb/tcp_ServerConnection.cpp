// The stream transport: the bounded connect, the exchange over
// record-marked XDR, the endless wait with its notices, and the idle probe.
#include "orb/tcp_ServerConnection.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/ExceptionHandler.h"
#include "orb/AbstractRequest.h"
#include "orb/Implementation.h"
#include "orb/MessageList.h"
#include "orb/ORB_Arg.h"
#include "orb/ORB_Args.h"
#include "orb/ORB_Scheduler.h"
#include "orb/ORB_admin.h"
#include "orb/OrbClock.h"
#include "orb/OrbLog.h"
#include "orb/PendingRequest.h"
#include "orb/ProbeRequest.h"
#include "orb/ReplyHeader.h"
#include "orb/TimeInterval.h"
#include "orb/XdrWord.h"
#include "platform/Sockets.h"
#include "platform/SystemError.h"

namespace {

const String& nameOf(const Implementation* implementation) {
    static const String unknown("<unknown>");
    return implementation ? implementation->name : unknown;
}

TimeInterval callTimeout(const Implementation* implementation) {
    const long ms = implementation ? implementation->timeoutMilliseconds() : 60000;
    return TimeInterval(ms / 1000, (ms % 1000) * 1000);
}

void tellAnswered(const Implementation* implementation) {
    Message notice(MESSAGE, 120061);
    notice << nameOf(implementation);
    notice.print();
}

} // namespace

tcp_ServerConnection::tcp_ServerConnection(Implementation* implementation, const Addr& address,
                                           int family, int protocol, const OBID& target)
    : ServerConnection(implementation),
      probeTimeout(implementation ? implementation->probeTimeout : 0),
      encoder_(bufferSize, bufferSize, *this, XdrEngine::Encode, slotsPerSend), target_(target) {
    stream_.use(&encoder_);
    int connected = startConnect(address, family, protocol);
    bool told = false;
    if (connected == 1) {
        // A connect that fails also makes the socket ready: the server has
        // answered only when the connection stands.
        int timeouts = 0;
        told = waitPeriods(true, connectPeriods, timeouts) != 0;
        connected = told ? -1 : finishConnect();
        if (told)
            close();
        else if (connected == 0 && timeouts > 0)
            tellAnswered(implementation);
    }
    if (connected == 0)
        platform::sendWithoutDelay(handle_);
    if (connected != 0) {
        if (!told) {
            currentExceptionHandler().add(systemErrorMessage());
            currentExceptionHandler().add(ERROR, 120013);
        }
        stream_.setBad();
    }
    stopWatch_.start();
}

tcp_ServerConnection::~tcp_ServerConnection() {
    close();
}

int tcp_ServerConnection::readFragment(void* buffer, int n) {
    if (n == 0)
        return 0;
    // Right after a call went out its reply cannot be there yet; later in
    // a reply its next bytes mostly are, and a read spares the wait.
    long got = platform::nothingArrived;
    if (!replyAwaited_)
        got = platform::receiveArrived(handle_, buffer, static_cast<size_t>(n));
    replyAwaited_ = false;
    if (got == platform::nothingArrived) {
        if (waitReady() == -1) {
            stream_.setBad();
            return -1;
        }
        got = platform::receiveOnSocket(handle_, buffer, static_cast<size_t>(n), 0);
    }
    if (got > 0)
        return static_cast<int>(got);
    if (got == 0)
        platform::setLastSystemError(platform::connectionResetError());
    currentExceptionHandler().add(systemErrorMessage());
    status = lost;
    stream_.setBad();
    return -1;
}

bool tcp_ServerConnection::readExactly(unsigned char* to, uint32_t n) {
    while (n > 0) {
        if (receivedStart_ == receivedEnd_ && n >= receiveSize) {
            const int got = readFragment(to, n > INT32_MAX ? INT32_MAX : static_cast<int>(n));
            if (got <= 0)
                return false;
            to += got;
            n -= static_cast<uint32_t>(got);
            continue;
        }
        if (receivedStart_ == receivedEnd_) {
            const int got = readFragment(received_, static_cast<int>(receiveSize));
            if (got <= 0)
                return false;
            receivedStart_ = 0;
            receivedEnd_ = static_cast<uint32_t>(got);
        }
        uint32_t take = receivedEnd_ - receivedStart_;
        if (take > n)
            take = n;
        std::memcpy(to, received_ + receivedStart_, take);
        receivedStart_ += take;
        to += take;
        n -= take;
    }
    return true;
}

bool tcp_ServerConnection::growRecord() {
    const uint64_t wanted = recordCapacity_ == 0 ? receiveSize : 2 * static_cast<uint64_t>(recordCapacity_);
    if (wanted > UINT32_MAX) {
        stream_.setBad();
        return false;
    }
    // Grown in place where it can be: a large reply's buffer is moved by
    // the system rather than copied, and its pages are touched once.
    auto* grown = static_cast<unsigned char*>(std::realloc(record_.get(), wanted));
    if (!grown) {
        currentExceptionHandler().add(ERROR, 10000);
        stream_.setBad();
        return false;
    }
    (void)record_.release();
    record_.reset(grown);
    recordCapacity_ = static_cast<uint32_t>(wanted);
    return true;
}

void tcp_ServerConnection::shrinkRecord() {
    if (recordCapacity_ <= keptRecordSize)
        return;
    stream_.use(nullptr);
    decoder_.reset();
    recordSize_ = 0;
    record_.reset(static_cast<unsigned char*>(std::malloc(keptRecordSize)));
    recordCapacity_ = record_ ? keptRecordSize : 0;
}

bool tcp_ServerConnection::nextRecord() {
    // The old record's bytes go: until the new one is whole, nothing can be
    // decoded.
    stream_.use(nullptr);
    decoder_.reset();
    recordSize_ = 0;
    for (;;) {
        unsigned char header[4];
        if (!readExactly(header, 4))
            return false;
        const uint32_t word = readXdrWord(header);
        // An empty fragment that does not end its record carries nothing
        // and would let a peer keep the reader busy for ever.
        if (word == 0) {
            stream_.setBad();
            return false;
        }
        // The buffer doubles only when the bytes that arrived fill it, so a
        // header's claim alone never makes it large.
        uint32_t length = word & ~XdrRecordEngine::lastFragment;
        while (length > 0) {
            if (recordSize_ == recordCapacity_ && !growRecord())
                return false;
            const uint32_t room = recordCapacity_ - recordSize_;
            const uint32_t piece = length < room ? length : room;
            if (!readExactly(record_.get() + recordSize_, piece))
                return false;
            recordSize_ += piece;
            length -= piece;
        }
        if (word & XdrRecordEngine::lastFragment)
            break;
    }
    decoder_ = std::make_unique<XdrMemEngine>(record_.get(), recordSize_, XdrEngine::Decode);
    stream_.use(decoder_.get());
    return true;
}

int tcp_ServerConnection::writeFragment(const void* bytes, int n) {
    platform::setLastSystemError(0);
    const char* next = static_cast<const char*>(bytes);
    size_t left = static_cast<size_t>(n);
    while (left > 0) {
        const long sent = platform::sendWhatFits(handle_, next, left);
        if (sent < 0) {
            currentExceptionHandler().add(systemErrorMessage());
            stream_.setBad();
            status = lost;
            return -1;
        }
        next += sent;
        left -= static_cast<size_t>(sent);
        if (left > 0 && waitReady(true) == -1) {
            stream_.setBad();
            return -1;
        }
    }
    return n;
}

int tcp_ServerConnection::waitReady(bool output) {
    int timeouts = 0;
    if (waitPeriods(output, 0, timeouts) != 0)
        return -1;
    if (timeouts > 0)
        tellAnswered(implementation());
    return 0;
}

int tcp_ServerConnection::waitPeriods(bool output, int periods, int& timeouts) {
    long waited = 0;
    for (;;) {
        // Read again before every wait: a script may change the time-out
        // while a call is waiting.
        const TimeInterval period = callTimeout(implementation());
        const int ready = output ? ORB_Scheduler::waitWritable(handle_, period)
                                 : ORB_Scheduler::waitReadable(handle_, period);
        if (ready > 0)
            return 0;
        if (ready < 0) {
            currentExceptionHandler().add(systemErrorMessage());
            currentExceptionHandler().add(ERROR, 120013);
            status = communicationFailure;
            return -1;
        }
        ++timeouts;
        waited += period.milliseconds();
        if (timeouts == periods) {
            currentExceptionHandler().add(ERROR, 120076) << nameOf(implementation()) << waited;
            currentExceptionHandler().add(ERROR, 120013);
            status = communicationFailure;
            return -1;
        }
        Message notice(MESSAGE, 120060);
        notice << nameOf(implementation());
        notice.print();
    }
}

int tcp_ServerConnection::call(PendingRequest& pending) {
    ExceptionHandler& handler = currentExceptionHandler();
    // Messages from before the call are the caller's: an undecodable reply
    // takes away only what was posted since here.
    const int callMark = handler.count();
    // The record after a reply to another call (or after a rejection that
    // sent the call again) is that reply's message list, which need not
    // read as a reply and is skipped with a warning. Anywhere else a record
    // that is no reply means that the records are no longer where the
    // server put them.
    bool afterOtherReply = false;
    for (;;) {
        if (pending.flags & PendingRequest::renewCredential)
            auth.renew();
        stream_.clearFlags();
        pending.status = PendingRequest::sending;
        status = none;
        encoder_.reset(XdrEngine::Encode);
        stream_.use(&encoder_);

        writeCallRecord(stream_, pending);
        if (status == none && stream_.failed()) {
            currentExceptionHandler().add(ERROR, 120036);
            status = sendFailure;
        }
        // What was written goes out even after a failure, so that the
        // record on the wire ends where the server expects a record to end.
        if (!encoder_.endOfRecord(true) && status == none)
            status = lost;
        if (status != none)
            return status;

        pending.status = PendingRequest::waiting;
        replyAwaited_ = receivedStart_ == receivedEnd_;
        clearReleased();
        if (pending.flags & PendingRequest::oneWay) {
            pending.status = PendingRequest::done;
            return none;
        }

        ReplyHeader header;
        for (;;) {
            stream_.clearFlags();
            if (!nextRecord())
                return status == lost ? status : loseStep(status != none);
            stream_ >> header;
            if (status != none)
                return status;
            if (stream_.failed()) {
                if (!afterOtherReply)
                    return loseStep(false);
                afterOtherReply = false;
                currentExceptionHandler().add(WARNING, 120040);
                logCurrentMessages();
                currentExceptionHandler().discardFrom(callMark);
                continue;
            }
            if (header.id != pending.id) {
                afterOtherReply = header.kind != ReplyHeader::information;
                continue;
            }
            afterOtherReply = false;
            if (header.kind == ReplyHeader::information) {
                handleInfoReply(header);
                continue;
            }
            break;
        }

        pending.status = PendingRequest::processing;
        ExceptionHandler* previous = setExceptionHandler(&pending.request.handler());
        if (header.isOk() && !resultsEndTheRecord()) {
            // The record does not end where its results do: its end is not
            // where the server put it, and nothing of it is taken.
            loseStep(false);
        } else if (takeReplyBody(header, pending, stream_, true)) {
            setExceptionHandler(previous);
            afterOtherReply = true;
            continue;
        } else {
            stream_.clearFlags();
            if (nextRecord()) {
                ExceptionHandler list;
                stream_ >> list;
                if (readWhole())
                    currentExceptionHandler().appendMessages(list);
                else
                    loseStep(false);
            } else if (status != lost) {
                loseStep(status != none);
            }
        }
        pending.status = PendingRequest::done;
        setExceptionHandler(previous);
        if (firstExchange_ == 0 && !outOfStep_)
            noticeDue_ = true;
        shrinkRecord();
        return status;
    }
}

bool tcp_ServerConnection::resultsEndTheRecord() const {
    if (stream_.failed() || !decoder_)
        return false;
    const uint64_t left = decoder_->bytesLeft();
    if (left < 4)
        return false;
    const unsigned char* at = record_.get() + decoder_->position();
    const uint64_t length = readXdrWord(at);
    return 4 + (length + 3) / 4 * 4 == left;
}

int tcp_ServerConnection::loseStep(bool told) {
    if (!told)
        currentExceptionHandler().add(ERROR, 120036);
    outOfStep_ = true;
    // What is left of the stream goes with the connection.
    stream_.use(nullptr);
    decoder_.reset();
    return status == none ? communicationFailure : status;
}

bool tcp_ServerConnection::takeFirstExchangeNotice(OBID& target) {
    if (!noticeDue_ || firstExchange_ != 0)
        return false;
    // Set before anything else, so that the notice's own calls never make
    // it due again.
    firstExchange_ = 1;
    noticeDue_ = false;
    target = target_;
    return true;
}

int tcp_ServerConnection::probeIfIdle() {
    if (implementation() && implementation()->switchDepth != 0)
        return 0;
    stopWatch_.pause();
    const long idle = OrbClock::brokerMilliseconds(stopWatch_.total());
    if (probeTimeout == 0 || idle < static_cast<long>(probeTimeout) * 1000) {
        // Not yet: the watch runs on from what it has.
        stopWatch_.start();
        return 0;
    }
    int answer = -1;
    ORB_IntArg result(2);
    result.value = &answer;
    ORB_AbstractArgument* holders[] = {&result, nullptr};
    ORB_Args args(holders, 0);
    ProbeRequest probe(this, static_cast<int32_t>(TimeInterval::now().seconds()), args);
    const int invoked = probe.invoke();
    result.value = nullptr;
    stopWatch_ = StopWatch();
    stopWatch_.start();
    return invoked == -1 ? -1 : answer;
}
