// ORB_ObjArg<T>: the holder of an object reference of the handle type T, the
// form every broker-service stub passes handles in.
//
// It carries the parameter's name and whether a nil handle is refused: a
// refused nil posts ERROR 120039 naming the parameter and fails the stream,
// so that nothing more of the call is written. Results are never checked.
#pragma once

#include "orb/OBID.h"
#include "orb/ORB_AbstractArgument.h"
#include "orb/ORB_Args.h"
#include "orb/ORB_streamBase.h"

template <class T> class ORB_ObjArg : public ORB_AbstractArgument {
public:
    explicit ORB_ObjArg(int direction) : ORB_AbstractArgument(direction) {}
    ORB_ObjArg(int direction, const char* name, int checkNil)
        : ORB_AbstractArgument(direction), name(name), checkNil(checkNil) {}

    // No handle at all writes the nil identifier.
    void marshal(ORB_ostream& s) override {
        if (value == nullptr) {
            s << nilOBID();
            return;
        }
        if (checkNil)
            checkNilArgument(s, value->isNil(), name);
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
    const char* name = nullptr;
    int checkNil = 0;
};
