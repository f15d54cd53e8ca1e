// File-transfer requests.
#include "orb/FileRequest.h"

#include "foundation/ExceptionHandler.h"
#include "orb/ORB_admin.h"
#include "orb/ORB_streamOperators.h"
#include "orb/RequestQueue.h"

// Carries a file-transfer request from finding a connection through writing the call and reading
// the reply to reporting a failure. Both directions share stream_, which is reset with 0 for
// writing, with 1 for reading and with 2 after each use. A reply sets ready_ and address_
// together, so an address is kept only for a ready transfer.
FileRequest::FileRequest(const OBID& file, int direction, int32_t mode)
    : AbstractRequest(fileTransfer), file_(file), direction_(direction), mode_(mode) {}

// The operation index names the direction: 2 download, 1 upload.
ServerConnection* FileRequest::findConnection() {
    return connectionFor(file_, transferKind(), String());
}

void FileRequest::writeBody(ORB_ostream& s) {
    stream_.reset(0);
    stream_ << mode_;
    stream_.endRecord();
    // The mode's record is completed before anything goes to s, so a failure here leaves no
    // partial body in the call.
    if (stream_.failed()) {
        currentExceptionHandler().add(ERROR, 120018);
        s.setFail();
    } else {
        s << file_ << transferKind();
        stream_.writeAsOpaque(s);
    }
    stream_.reset(2);
}

void FileRequest::readResult(ORB_istream& s) {
    stream_.reset(1);
    stream_.appendOpaque(s);
    stream_.beginRecord();
    // Starting at a nonzero value keeps an unread status from passing for ready.
    int32_t status = -1;
    auto address = std::make_unique<AddrDescriptor>();
    stream_ >> status >> *address;
    if (stream_.failed()) {
        currentExceptionHandler().add(ERROR, 120018);
        s.setFail();
    }
    ready_ = status == 0;
    address_ = ready_ ? std::move(address) : nullptr;
    stream_.reset(2);
}

void FileRequest::reportFailure(int code) {
    ORB_admin* admin = ORB_admin::current();
    // Without an ORB_admin, or for code 0, there is no lookup and the report gets a null
    // implementation.
    Implementation* imp = code != 0 && admin ? admin->knownImplementation(file_.user1) : nullptr;
    reportRequestFailure(code, imp, String());
    if (namesTheCall(code)) {
        // This message is built only for its text, which becomes the first argument of 120053.
        Message direction(MESSAGE, direction_ == download ? 120055 : 120054);
        currentExceptionHandler().add(ERROR, 120053) << direction.text() << file_.text();
    }
}
