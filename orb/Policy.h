// Policy: how the client keeps the connections of a server implementation,
// as the broker reports it. The policy picks the implementation kind:
// shared and external keep one connection for all objects, unshared one per
// object, broker one per broker host; permethod is not supported.
#pragma once

#include <cstdint>

class ORB_istream;
class ORB_ostream;
class String;

enum Policy : int32_t {
    sharedPolicy = 0,
    unsharedPolicy = 1,
    permethodPolicy = 2,
    externalPolicy = 3,
    brokerPolicy = 4,
};

// The name of a policy ("shared", "unshared", "permethod", "external",
// "broker") into text: 0; any other value gives "<bad policy>" and -1.
int policyName(int value, String& text);
// The value of a policy name into value: 0; a name outside the table gives
// value -1 and -1.
int policyFromName(const String& text, int& value);

// A policy travels as an XDR long; the reader stores it only when the read
// succeeded.
ORB_ostream& operator<<(ORB_ostream& s, Policy policy);
ORB_istream& operator>>(ORB_istream& s, Policy& policy);
