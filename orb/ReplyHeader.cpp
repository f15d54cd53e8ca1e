// Reply records: the in-memory header, its readers and writers, and the
// messages of replies that did not succeed.
#include "orb/ReplyHeader.h"

#include "foundation/ExceptionHandler.h"
#include "orb/ORB_streamOperators.h"

// Holds one reply record and moves it between memory and stream. The kind decides which body
// exists, and setKind is the place where the two are changed together, so both the setters and the
// reader go through it before they touch a body. A client reads the header, asks isOk and, for a
// final reply that failed, has the reason posted by reportRejectedReply. The writers send the same
// fields in the order in which the readers expect them.
ReplyHeader::ReplyHeader() : rejected_(new RejectedReply) {}

ReplyHeader::ReplyHeader(const ReplyHeader& other) : id(other.id), kind(other.kind) {
    // The bodies are copied, but the result bytes of an accepted one are not: both headers then
    // point to the same bytes, which must outlive both.
    if (other.accepted_)
        accepted_.reset(new AcceptedReply(*other.accepted_));
    if (other.rejected_)
        rejected_.reset(new RejectedReply(*other.rejected_));
    if (other.info_)
        info_.reset(new InfoReply(*other.info_));
}

ReplyHeader::~ReplyHeader() = default;

void ReplyHeader::setKind(int32_t k) {
    // All three are dropped, even when the kind stays the same, so a reused header carries nothing
    // over from the previous reply.
    accepted_.reset();
    rejected_.reset();
    info_.reset();
    kind = k;
    if (k == accepted)
        accepted_.reset(new AcceptedReply);
    else if (k == rejected)
        rejected_.reset(new RejectedReply);
    else if (k == information)
        info_.reset(new InfoReply);
}

bool ReplyHeader::isOk() const {
    return kind == accepted && accepted_ && accepted_->status == 1;
}

void ReplyHeader::setAccepted(const OpaqueAuth& verifier) {
    // Must come first: it makes the body that the next lines write to.
    setKind(accepted);
    accepted_->status = 1;
    accepted_->verifier = verifier;
}

void ReplyHeader::setRejected(int32_t status, int32_t reason) {
    setKind(rejected);
    rejected_->status = status;
    rejected_->reason = reason;
}

void ReplyHeader::setInfo(const String& text) {
    setKind(information);
    info_->text = text;
}

ORB_istream& operator>>(ORB_istream& s, ReplyHeader& header) {
    uint32_t id = 0;
    int32_t kind = 0;
    s >> id >> kind;
    // Id and kind are read into locals, so a stream that fails here leaves the header as it was.
    if (s.failed())
        return s;
    header.id = id;
    header.setKind(kind);
    switch (kind) {
    case ReplyHeader::accepted:
        s >> *header.acceptedBody();
        break;
    case ReplyHeader::rejected:
        readRejectedBody(s, *header.rejectedBody());
        break;
    case ReplyHeader::information:
        s >> header.infoBody()->text;
        break;
    default:
        // The header keeps the unknown kind without a body. A kind of 5, for example, makes isOk
        // false and is reported as 120035.
        s.setFail();
    }
    return s;
}

ORB_istream& operator>>(ORB_istream& s, AcceptedReply& reply) {
    reply.verifier.clear();
    int32_t status = 0;
    s >> status;
    readAuth(s, reply.verifier);
    s >> reply.resetCache >> reply.deltas;
    // A reply cut off in the middle must not pass for a success. If status 1 arrives but the
    // deltas do not, the new body keeps its status 0 and isOk answers false.
    if (!s.failed())
        reply.status = status;
    return s;
}

void readRejectedBody(ORB_istream& s, RejectedReply& reply) {
    reply.reason = 7;
    s >> reply.status;
    if (s.failed())
        return;
    if (reply.status == 1)
        s >> reply.reason;
    else if (reply.status != 0)
        s.setFail();
}

ORB_ostream& operator<<(ORB_ostream& s, const ReplyHeader& header) {
    s << header.id << header.kind;
    if (header.kind == ReplyHeader::accepted && header.acceptedBody())
        s << *header.acceptedBody();
    else if (header.kind == ReplyHeader::rejected && header.rejectedBody())
        writeRejectedBody(s, *header.rejectedBody());
    else if (header.kind == ReplyHeader::information && header.infoBody())
        s << header.infoBody()->text;
    else
        s.setFail();
    return s;
}

ORB_ostream& operator<<(ORB_ostream& s, const AcceptedReply& reply) {
    s << reply.status;
    writeAuth(s, reply.verifier);
    s << reply.resetCache << reply.deltas;
    // The results come last, and the reader above stops after the deltas, so they are left in the
    // stream for whoever reads the results. A null pointer writes nothing at all, not even a
    // length.
    if (reply.results != nullptr)
        s.writeCountedBytes(reply.results, reply.resultLength);
    return s;
}

void writeRejectedBody(ORB_ostream& s, const RejectedReply& reply) {
    s << reply.status;
    // The same rule as in readRejectedBody; the two must change together, or the reader would take
    // following data for a reason.
    if (reply.status == 1)
        s << reply.reason;
    else if (reply.status != 0)
        s.setFail();
}

void reportRejectedReply(const ReplyHeader& header) {
    ExceptionHandler& handler = currentExceptionHandler();
    // The status is not looked at here, so a successful reply would be reported as an error too:
    // call this only after isOk has answered false.
    if (header.kind == ReplyHeader::accepted) {
        handler.add(ERROR, 120028);
    } else if (header.kind == ReplyHeader::rejected) {
        const RejectedReply* r = header.rejectedBody();
        // Reason 3, for example, gives 120004, while the preset 7 lies outside the range and gives
        // 120008.
        if (r && r->status == 1)
            handler.add(ERROR, r->reason >= 1 && r->reason <= 5 ? 120001 + r->reason : 120008);
        else
            handler.add(ERROR, 120016);
    } else {
        handler.add(ERROR, 120035);
    }
}
