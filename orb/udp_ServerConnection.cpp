// The datagram transport: the call datagram and its resends, and the reply
// datagram with its message list.
#include "orb/udp_ServerConnection.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "orb/AbstractRequest.h"
#include "orb/INET_Addr.h"
#include "orb/Implementation.h"
#include "orb/MessageList.h"
#include "orb/ORB_Scheduler.h"
#include "orb/PendingRequest.h"
#include "orb/ReplyHeader.h"
#include "orb/TimeInterval.h"
#include "orb/XdrWord.h"
#include "platform/Sockets.h"
#include "platform/SystemError.h"

namespace {

TimeInterval callTimeout(const Implementation* implementation) {
    const long ms = implementation ? implementation->timeoutMilliseconds() : 60000;
    return TimeInterval(ms / 1000, (ms % 1000) * 1000);
}

// A datagram that did not decode: the messages its decoding posted are shown
// with the warning and leave the handler, since nobody waits for them.
void reportUndecodable(const MessageMark& mark) {
    ExceptionHandler& handler = currentExceptionHandler();
    for (int i = mark.index(); i < handler.count(); ++i)
        handler[i]->print();
    mark.discard();
    Message(WARNING, 120040).print();
}

} // namespace

void udp_ServerConnection::InStream::attach(const unsigned char* bytes, uint32_t n) {
    engine_ =
        std::make_unique<XdrMemEngine>(const_cast<unsigned char*>(bytes), n, XdrEngine::Decode);
    setEngine(engine_.get());
}

bool udp_ServerConnection::InStream::seek(uint32_t position) {
    return engine_ && engine_->setPosition(position);
}

udp_ServerConnection::udp_ServerConnection(Implementation* implementation, const Addr& address,
                                           int family, int protocol)
    : ServerConnection(implementation), encoder_(sendBuffer_, datagramSize, XdrEngine::Encode),
      out_(&encoder_) {
    in_.attach(receiveBuffer_, 0);
    if (open(address, Addr::anyAddress, family, protocol) != 0) {
        const auto* inet = dynamic_cast<const INET_Addr*>(&address);
        currentExceptionHandler().add(systemErrorMessage());
        currentExceptionHandler().add(FATAL, 120059)
            << static_cast<int>(inet ? inet->portNumber() : 0);
        currentExceptionHandler().add(ERROR, 120013);
        out_.setBad();
        in_.setBad();
    }
}

udp_ServerConnection::~udp_ServerConnection() {
    close();
}

bool udp_ServerConnection::sendDatagram(uint32_t n) {
    long sent = send(sendBuffer_, n);
    // A refused earlier datagram (nobody listened then) is reported by the
    // next send; it says nothing about this one, which is sent again.
    if (sent < 0 && platform::isConnectionRefused(platform::lastSystemError()))
        sent = send(sendBuffer_, n);
    return sent == static_cast<long>(n);
}

int udp_ServerConnection::call(PendingRequest& pending) {
    for (;;) {
        if (pending.flags & PendingRequest::renewCredential)
            auth.renew();
        encoder_.setPosition(0);
        out_.clearFlags();
        pending.status = PendingRequest::sending;
        status = none;

        writeCallRecord(out_, pending);
        if (out_.failed()) {
            currentExceptionHandler().add(ERROR, 120036);
            status = sendFailure;
            return status;
        }
        const uint32_t length = encoder_.position();
        const TimeInterval interval(resendSeconds, 0);
        TimeInterval elapsed;
        bool sendNow = true;
        ReplyHeader header;
        for (;;) {
            if (sendNow) {
                if (!sendDatagram(length)) {
                    currentExceptionHandler().add(systemErrorMessage());
                    status = sendFailure;
                    return status;
                }
                if (pending.flags & PendingRequest::oneWay) {
                    clearReleased();
                    pending.status = PendingRequest::done;
                    return none;
                }
                pending.status = PendingRequest::waiting;
            }
            const int ready = ORB_Scheduler::waitReadable(handle_, interval);
            if (ready < 0) {
                currentExceptionHandler().add(systemErrorMessage());
                currentExceptionHandler().add(ERROR, 120013);
                status = communicationFailure;
                return status;
            }
            if (ready == 0) {
                // Only waits that end by time-out count towards the
                // allowance, which is read again for every wait.
                elapsed += interval;
                if (elapsed >= callTimeout(implementation())) {
                    status = timedOut;
                    return status;
                }
                sendNow = true;
                continue;
            }
            sendNow = false;
            const long got = receive(receiveBuffer_, datagramSize);
            if (got < 0) {
                // A refusal is the system reporting that an earlier datagram
                // found no listener: no reply, so the wait goes on.
                if (platform::isConnectionRefused(platform::lastSystemError()))
                    continue;
                currentExceptionHandler().add(systemErrorMessage());
                currentExceptionHandler().add(ERROR, 120013);
                status = communicationFailure;
                return status;
            }
            received_ = static_cast<uint32_t>(got);
            const MessageMark mark;
            in_.clearFlags();
            if (received_ < 4) {
                reportUndecodable(mark);
                continue;
            }
            in_.attach(receiveBuffer_ + 4, received_ - 4);
            in_ >> header;
            if (in_.failed()) {
                reportUndecodable(mark);
                continue;
            }
            if (header.kind == ReplyHeader::information) {
                handleInfoReply(header);
                continue;
            }
            if (header.id != pending.id)
                continue;
            break;
        }

        clearReleased();
        pending.status = PendingRequest::processing;
        ExceptionHandler* previous = setExceptionHandler(&pending.request.handler());
        // The reset-cache flag is not consulted over datagrams: the deltas
        // are applied as in any accepted reply.
        const bool resend = takeReplyBody(header, pending, in_, false);
        setExceptionHandler(previous);
        if (resend)
            continue;

        // The message list lies at the offset the datagram begins with; an
        // offset outside the datagram is not followed.
        in_.clearFlags();
        const uint32_t offset = readXdrWord(receiveBuffer_);
        if (in_.seek(offset)) {
            ExceptionHandler list;
            in_ >> list;
            currentExceptionHandler().appendMessages(list);
        } else {
            // The reply itself was read and stands; only its messages are lost.
            Message(WARNING, 120138).print();
        }
        pending.status = PendingRequest::done;
        return status;
    }
}
