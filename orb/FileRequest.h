// FileRequest: asks a file object's server to transfer its content over a
// separate data connection; the reply names the data address.
//
// The call's body is the file object's identifier, the transfer kind (2
// download, 1 upload) and one record with the transfer mode; the reply's
// record holds an int status (0 ready) and the data address.
#pragma once

#include <memory>

#include "orb/AbstractRequest.h"
#include "orb/AddrDescriptor.h"
#include "orb/MemRecStream.h"
#include "orb/OBID.h"

class FileRequest : public AbstractRequest {
public:
    enum Direction { download = 0, upload = 1 };

    FileRequest(const OBID& file, int direction, int32_t mode);

    ServerConnection* findConnection() override;
    void writeBody(ORB_ostream& s) override;
    void readResult(ORB_istream& s) override;
    // reportRequestFailure, then for codes 0 and 1 ERROR 120053 (the text of
    // message 120055 for a download or 120054 for an upload, the identifier's
    // text).
    void reportFailure(int code) override;

    // The address received with a ready reply, or null.
    const AddrDescriptor* dataAddress() const { return address_.get(); }
    bool ready() const { return ready_; }

private:
    int32_t transferKind() const { return direction_ == download ? 2 : 1; }

    OBID file_;
    int direction_;
    int32_t mode_;
    bool ready_ = false;
    std::unique_ptr<AddrDescriptor> address_;
    MemRecStream stream_{0};
};
