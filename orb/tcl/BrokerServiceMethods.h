// The steps that the hand-written methods of the broker-service Tcl classes
// share: the handle of the wrapper a method was called on and the check of
// its words, the policy's name and the server-record lists. Every method
// ends with one result helper of TclResultHelpers.h, which fails while
// messages are pending.
#pragma once

#include <tcl.h>

#include <type_traits>

#include "foundation/String.h"
#include "orb/ServerRecord.h"
#include "orb/tcl/TclORB_Wrapper.h"

// The wrapper's handle as an X (210037 when it is none), then least to most
// words after the method word (the usage of the interface X and 210023):
// true with objc and objv reduced to the arguments.
template <class X>
bool methodWords(TclObject* object, int& objc, Tcl_Obj* const*& objv, X& handle,
                 const char* interfaceName, int least, int most) {
    using Proxy = std::remove_pointer_t<decltype(handle.proxy())>;
    Tcl_Obj* const* words = objv;
    if (selfHandle(object, handle, interfaceName) != 0)
        return false;
    if (checkMethodArgCount(object, objc, words, least, most, &Proxy::descriptor) != 0)
        return false;
    objv = words;
    return true;
}

// The name of a policy value, "<bad policy>" outside the table.
String policyText(int value);

// The ten elements of a server record: name, implementation id, number,
// version, policy name, protocol, executable, command line, host, life time.
Tcl_Obj* serverRecordList(const ServerRecord& record);
