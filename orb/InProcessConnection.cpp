// The exchange with a server in this process, over record-marked bytes.
#include "orb/InProcessConnection.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "orb/AbstractRequest.h"
#include "orb/MemRecStream.h"
#include "orb/MessageList.h"
#include "orb/ORB_admin.h"
#include "orb/PendingRequest.h"
#include "orb/ReplyHeader.h"

// Runs a whole call inside one function: the request is encoded into a record, the server function
// gets its bytes and returns before anything is read, and the answer is then decoded record by
// record. findReply picks the matching reply header, takeReplyBody handles what follows it, and a
// message-list record may close the exchange. When takeReplyBody returns true, the loop encodes
// and sends the call again.
InProcessConnection::InProcessConnection(Implementation* implementation, Server server)
    : ServerConnection(implementation), server_(std::move(server)) {}

// A reply that does not decode is shown at once with the messages its
// decoding posted, which then leave the handler: nobody waits for them, and
// the exchange goes on with the next record.
int InProcessConnection::findReply(MemRecStream& in, ReplyHeader& header,
                                   const PendingRequest& pending) {
    ExceptionHandler& handler = currentExceptionHandler();
    for (;;) {
        // beginRecord refuses a stream that has failed, so without this one undecodable record
        // would end the search.
        in.clearFlags();
        if (in.beginRecord() != 0)
            return -1;
        const MessageMark mark;
        in >> header;
        if (in.failed()) {
            for (int i = mark.index(); i < handler.count(); ++i)
                handler[i]->print();
            mark.discard();
            Message(WARNING, 120040).print();
            continue;
        }
        if (header.kind == ReplyHeader::information) {
            handleInfoReply(header);
            continue;
        }
        if (header.id == pending.id)
            return 0;
    }
}

int InProcessConnection::call(PendingRequest& pending) {
    for (;;) {
        // Tested in every round, so a repeated call can go out with a renewed credential.
        if (pending.flags & PendingRequest::renewCredential)
            auth.renew();
        status = none;
        pending.status = PendingRequest::sending;

        MemRecStream out(0);
        writeCallRecord(out, pending);
        out.endRecord();
        // One test after endRecord covers both the writing and the closing of the record; on
        // failure the server is not called.
        if (out.failed()) {
            currentExceptionHandler().add(ERROR, 120036);
            status = sendFailure;
            return status;
        }
        Bytes record(out.unreadBytes(), out.unreadBytes() + out.unreadCount());
        Bytes answer = server_(record);
        clearReleased();
        pending.status = PendingRequest::waiting;
        if (pending.flags & PendingRequest::oneWay) {
            pending.status = PendingRequest::done;
            return status;
        }

        // The answer outlives the reading of it.
        MemRecStream in(1);
        in.readInPlace(answer.data(), static_cast<uint32_t>(answer.size()));
        ReplyHeader header;
        if (findReply(in, header, pending) != 0) {
            status = lost;
            return status;
        }

        pending.status = PendingRequest::processing;
        // Messages added to the current handler from here on go to the request's own; both ways
        // out, repeat and finish, must put the previous one back.
        ExceptionHandler* previous = setExceptionHandler(&pending.request.handler());
        if (takeReplyBody(header, pending, in, true)) {
            setExceptionHandler(previous);
            continue;
        }

        // A body that failed to decode must not hide the messages in the next record, so the flags
        // are cleared. An answer without that record is accepted.
        in.clearFlags();
        if (in.beginRecord() == 0) {
            ExceptionHandler list;
            in >> list;
            currentExceptionHandler().appendMessages(list);
        }
        pending.status = PendingRequest::done;
        setExceptionHandler(previous);
        return status;
    }
}
