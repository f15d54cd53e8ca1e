// ORB_Request: the method-call request of every stub: the target's
// identifier, the interface, the operation and the argument holders.
//
// The call's body is the target, the operation's index, the interface's class
// name and the in-arguments as one record of argument bytes; the reply's
// results are one record with the out-arguments and results, each object
// reference followed by its packed image.
#pragma once

#include "orb/AbstractRequest.h"
#include "orb/MemRecStream.h"

class OBID;
class ORB_Args;
struct InterfaceDescriptor;
struct OperationEntry;

class ORB_Request : public AbstractRequest {
public:
    // The target must outlive the request (normally it is the proxy's own
    // identifier); descriptor and arguments are not owned either. The
    // operation is named by its position in the interface's table.
    ORB_Request(const OBID& target, const InterfaceDescriptor& descriptor, int operation,
                ORB_Args& args);

    // Refuses an operation outside the interface's table: FATAL 120045.
    int prepare() override;
    ServerConnection* findConnection() override;
    void writeBody(ORB_ostream& s) override;
    void readResult(ORB_istream& s) override;
    // reportRequestFailure, then for codes 0 and 1 ERROR 120048 (interface,
    // signature).
    void reportFailure(int code) override;

    const OBID& target() const { return *target_; }
    const InterfaceDescriptor& descriptor() const { return *descriptor_; }
    const char* signature() const;

protected:
    // The implementation of the target as far as it is known.
    Implementation* knownImplementation() const;

    const OBID* target_;
    const InterfaceDescriptor* descriptor_;
    const OperationEntry* method_;
    int operation_;
    ORB_Args* args_;
    MemRecStream stream_{0};
};
