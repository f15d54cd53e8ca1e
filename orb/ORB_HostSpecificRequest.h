// ORB_HostSpecificRequest: a method call sent to the server of an
// implementation on a named host (the broker of another host, for one).
#pragma once

#include "foundation/String.h"
#include "orb/ORB_Request.h"

class ORB_HostSpecificRequest : public ORB_Request {
public:
    ORB_HostSpecificRequest(const OBID& target, const String& host,
                            const InterfaceDescriptor& descriptor, int operation, ORB_Args& args);

    ServerConnection* findConnection() override;
    // reportRequestFailure with the host, then for codes 0 and 1 ERROR 120049
    // (interface, signature, host).
    void reportFailure(int code) override;

    const String& host() const { return host_; }

private:
    String host_;
};
