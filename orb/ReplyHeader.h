// ReplyHeader: the reply record that answers one call, in memory, with its
// readers for the client and its writers for server programs.
//
// Reply kinds: 0 accepted (status, where 1 is success, a verifier, the
// reset-cache flag, the object deltas and, on success, the results), 1
// rejected (the rejection status and a reason), 2 information (a text shown at
// once while the call goes on waiting). A header no reply has filled reads as
// a rejection (1, reason 7).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/String.h"
#include "orb/ObjectDelta.h"
#include "orb/OpaqueAuth.h"

struct AcceptedReply {
    int32_t status = 0;
    OpaqueAuth verifier;
    int32_t resetCache = 0;
    ORB_Sequence<ObjectDelta> deltas;
    // The writing side's result bytes (not owned); none when null.
    const char* results = nullptr;
    uint32_t resultLength = 0;
};

struct RejectedReply {
    int32_t status = 0;
    int32_t reason = 7;
};

struct InfoReply {
    String text;
};

class ReplyHeader {
public:
    enum Kind { accepted = 0, rejected = 1, information = 2 };

    // Id 0, kind 1, rejected (0, 7).
    ReplyHeader();
    // A deep copy of the body.
    ReplyHeader(const ReplyHeader& other);
    ReplyHeader& operator=(const ReplyHeader&) = delete;
    ~ReplyHeader();

    // Destroys the old body and makes a new one of the kind (none for a kind
    // other than 0, 1, 2).
    void setKind(int32_t kind);
    // Success: kind 0 with status 1.
    bool isOk() const;

    // The writing side: accepted with status 1, the verifier, no reset, no
    // deltas, no results; rejected with status and reason; information.
    void setAccepted(const OpaqueAuth& verifier);
    void setRejected(int32_t status, int32_t reason);
    void setInfo(const String& text);

    // The body of the header's kind, or null.
    AcceptedReply* acceptedBody() const { return accepted_.get(); }
    RejectedReply* rejectedBody() const { return rejected_.get(); }
    InfoReply* infoBody() const { return info_.get(); }

    uint32_t id = 0;
    int32_t kind = rejected;

private:
    std::unique_ptr<AcceptedReply> accepted_;
    std::unique_ptr<RejectedReply> rejected_;
    std::unique_ptr<InfoReply> info_;
};

// Reads id and kind, replaces the body by a new one of that kind and reads
// it; another kind fails the stream.
ORB_istream& operator>>(ORB_istream& s, ReplyHeader& header);
// Status, verifier (preset to the null value), reset-cache flag, deltas; the
// status is stored only when all of them were read.
ORB_istream& operator>>(ORB_istream& s, AcceptedReply& reply);
// The rejection status and, when it is 1, the reason (7 when not read); a
// status other than 0 and 1 fails the stream.
void readRejectedBody(ORB_istream& s, RejectedReply& reply);

// The writers of server programs: id, kind and the body by kind (another kind
// fails the stream); the accepted body with its result bytes as an opaque
// when there are any; the rejection's reason only when its status is 1.
ORB_ostream& operator<<(ORB_ostream& s, const ReplyHeader& header);
ORB_ostream& operator<<(ORB_ostream& s, const AcceptedReply& reply);
void writeRejectedBody(ORB_ostream& s, const RejectedReply& reply);

// Posts the reason of a final reply that was not a success (all ERROR):
// accepted with a status other than 1: 120028; rejected 1 with reason 1 to 5:
// 120002 to 120006, with another reason 120008; rejected with another status:
// 120016; any other kind: 120035.
void reportRejectedReply(const ReplyHeader& header);
