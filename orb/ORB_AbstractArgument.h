// ORB_AbstractArgument: the base of every argument holder of a remote call.
//
// A holder points at the caller's variable, knows its direction and marshals
// or unmarshals that variable in place; it never copies the value. Destroying
// a holder never frees the value: freeValue does, when the argument list asks.
#pragma once

class ORB_istream;
class ORB_ostream;

class ORB_AbstractArgument {
public:
    // Direction bits: in is marshalled into the call, out (or a result) is
    // unmarshalled from the reply; both for an in-out argument.
    static constexpr int in = 1;
    static constexpr int out = 2;

    explicit ORB_AbstractArgument(int direction) : direction(direction) {}
    virtual ~ORB_AbstractArgument() = default;

    virtual void marshal(ORB_ostream& s) = 0;
    virtual void unmarshal(ORB_istream& s) = 0;
    virtual void freeValue() = 0;

    int direction;
};
