// ProbeRequest: asks the server of an idle stream connection whether it still
// knows this client, before a call goes out on that connection. Its body is a
// probe value (the current time in seconds) and an empty argument record; the
// result record holds the server's int answer.
#pragma once

#include "orb/AbstractRequest.h"
#include "orb/MemRecStream.h"

class ORB_Args;

class ProbeRequest : public AbstractRequest {
public:
    ProbeRequest(ServerConnection* connection, int32_t value, ORB_Args& args);

    ServerConnection* findConnection() override { return connection_; }
    void writeBody(ORB_ostream& s) override;
    void readResult(ORB_istream& s) override;
    // reportRequestFailure, then for codes 0 and 1 ERROR 120052 (the
    // implementation name).
    void reportFailure(int code) override;

private:
    ServerConnection* connection_;
    int32_t value_;
    ORB_Args* args_;
    MemRecStream stream_{0};
};
