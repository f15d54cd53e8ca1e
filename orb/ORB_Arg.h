// ORB_Arg<T>: the holder of one value of type T, marshalled with T's broker
// stream operators; and the named holders the generated stubs use.
//
// ORB_IntArg and ORB_Arg<int>, ORB_StringArg and ORB_Arg<String> behave alike:
// the stubs name the first of each pair, the hand-written calls of the broker
// runtime the second.
#pragma once

#include "foundation/String.h"
#include "orb/ORB_AbstractArgument.h"
#include "orb/ORB_Sequence.h"
#include "orb/ORB_streamOperators.h"

template <class T> class ORB_Arg : public ORB_AbstractArgument {
public:
    explicit ORB_Arg(int direction) : ORB_AbstractArgument(direction) {}

    // A holder without a value cannot say anything: the stream fails.
    void marshal(ORB_ostream& s) override {
        if (value == nullptr)
            s.setFail();
        else
            s << *value;
    }
    void unmarshal(ORB_istream& s) override {
        if (value == nullptr)
            s.setFail();
        else
            s >> *value;
    }
    void freeValue() override {
        delete value;
        value = nullptr;
    }

    T* value = nullptr;
};

class ORB_IntArg : public ORB_Arg<int> {
public:
    explicit ORB_IntArg(int direction) : ORB_Arg<int>(direction) {}
};

class ORB_StringArg : public ORB_Arg<String> {
public:
    explicit ORB_StringArg(int direction) : ORB_Arg<String>(direction) {}
};

class ORB_IntSeqArg : public ORB_Arg<ORB_Sequence<int>> {
public:
    explicit ORB_IntSeqArg(int direction) : ORB_Arg<ORB_Sequence<int>>(direction) {}
};

class ORB_StringSeqArg : public ORB_Arg<ORB_Sequence<String>> {
public:
    explicit ORB_StringSeqArg(int direction) : ORB_Arg<ORB_Sequence<String>>(direction) {}
};
