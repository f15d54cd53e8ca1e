// The steps that the methods of the broker-service Tcl classes share: the
// handle of the wrapper a method was called on and the check of its words,
// the conversions of number words, and the lists built from result
// sequences. Every method ends with one result helper of TclResultHelpers.h,
// which fails while messages are pending.
#pragma once

#include <tcl.h>

#include <type_traits>

#include "foundation/String.h"
#include "orb/ORB_Sequence.h"
#include "orb/ServerRecord.h"
#include "orb/TclORB_Wrapper.h"

class OBID;
class TclClass;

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

// An implementation id or another unsigned number (getUnsigned): true; a
// word that is none makes the parser's text the method's error.
bool unsignedWord(Tcl_Obj* word, unsigned long& out);
// An int through Tcl's own parser, with the same failure.
bool intWord(Tcl_Obj* word, int& out);

// The result a failed conversion answers: the interpreter's error as
// messages, TCL_ERROR.
int conversionFailed();

// The name of a policy value, "<bad policy>" outside the table.
String policyText(int value);

// The result is reset, then one wrapper per reference (appendObjectElement
// with the default class), then it fails while messages are pending.
template <class T> int returnObjectList(const ORB_Sequence<T>& sequence, TclClass* defaultClass);
int returnObjectList(const ORB_Sequence<OBID>& ids, TclClass* defaultClass);
// The text of every identifier as a list element.
int returnIdentifierList(const ORB_Sequence<OBID>& ids);
// The ten elements of a server record: name, implementation id, number,
// version, policy name, protocol, executable, command line, host, life time.
Tcl_Obj* serverRecordList(const ServerRecord& record);

// Every method: returns its code for the method table.
using BrokerServiceMethod = int (*)(TclObject* object, int objc, Tcl_Obj* const objv[]);
