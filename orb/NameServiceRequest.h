// NameServiceRequest: asks the name service of a server implementation for a
// name (the client context asks the repository server for "Corporate").
//
// The implementation is looked up by name when the request is made; without
// one the request finds no connection. Its call carries only the argument
// bytes, addressed to an identifier made for the request (class
// "NameRequest", first user word the implementation's id).
#pragma once

#include "foundation/String.h"
#include "orb/AbstractRequest.h"
#include "orb/MemRecStream.h"
#include "orb/OBID.h"

class ORB_Args;

class NameServiceRequest : public AbstractRequest {
public:
    NameServiceRequest(const String& implementationName, const String& name, ORB_Args& args);

    ServerConnection* findConnection() override;
    void writeBody(ORB_ostream& s) override;
    void readResult(ORB_istream& s) override;
    // reportRequestFailure, then for codes 0 and 1 ERROR 120051 (the name,
    // the implementation name).
    void reportFailure(int code) override;

    Implementation* implementation() const { return implementation_; }
    const OBID& obid() const { return obid_; }

private:
    Implementation* implementation_;
    String implementationName_;
    String name_;
    ORB_Args* args_;
    String host_;
    OBID obid_;
    MemRecStream stream_{0};
};

// Asks an implementation's name service for a name: the server's int result
// (-1 when the request failed), the text it answers in result.
int nameServiceLookup(const String& implementationName, const String& name, String& result);
