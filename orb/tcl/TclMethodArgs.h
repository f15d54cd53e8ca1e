// The word checks of the Tcl methods over remote interfaces. A method takes
// a fixed range of words, or picks one of its variants by a leading option
// word ("-name"); a call with a wrong number of words fails with 210023 and,
// above it, the usage of the method as the interface's operation signatures
// spell it (message 113006):
//
//     findClient(String host,
//                int pid)
//
// Handlers receive the words of the call ({object, method, arguments...});
// on success both functions leave only the arguments.
#pragma once

#include "foundation/String.h"

#include <tcl.h>

class TclObject;
struct InterfaceDescriptor;

// One variant of a method chosen by an option word: the option without its
// "-", and the least and most numbers of further arguments. A table ends with
// an entry whose name is null. The variants match the method's overloaded
// signatures in the interface descriptor one to one, in table order.
struct TclMethodVariant {
    const char* name;
    int least;
    int most;
};

// Checks that least to most words follow the object name and the method
// word: 0, with objc and objv reduced to the arguments. Otherwise -1 after
// posting the usage listing of the method (when a descriptor is given) and
// 210023 (the object's class name, the method word).
int checkMethodArgCount(TclObject* object, int& objc, Tcl_Obj* const*& objv, int least, int most,
                        const InterfaceDescriptor* descriptor);

// Picks the variant named by an option word in the first argument (any word
// beginning with "-", a negative number too), or else the default variant,
// and checks its number of arguments: the variant's index, with objc and
// objv reduced to the arguments after the option word. -1 after posting
// 113005 (an unknown option word), 113004 (no option word and a negative
// default index) or the usage listing and 210023.
int selectMethodVariant(TclObject* object, int& objc, Tcl_Obj* const*& objv,
                        const TclMethodVariant* table, int defaultIndex,
                        const InterfaceDescriptor* descriptor);

// Picks the form of a method that serves several operations of one name by
// their word counts: the index of the first entry of the table (names
// unused) whose least to most holds the number of argument words, with objc
// and objv reduced to the arguments. A count that no form takes is a wrong
// count: -1 after the usage listing and 210023.
int selectMethodForm(TclObject* object, int& objc, Tcl_Obj* const*& objv,
                     const TclMethodVariant* forms, int formCount,
                     const InterfaceDescriptor* descriptor);

// "-" and every option name in table order, separated by ", ".
String optionNameList(const TclMethodVariant* table);

// Posts the plain message 113006 with one line per operation signature of
// the descriptor whose method name is methodWord; with a variant table each
// line shows its variant's option word, the default one in "[" "]". Nothing
// is posted when no signature matches.
void postUsageListing(const InterfaceDescriptor& descriptor, const char* methodWord,
                      const TclMethodVariant* table, int defaultIndex);

// One line of a usage listing: the signature with the declared name replaced
// by the method name, "const & " and "& " removed, "ORB_Sequence" shortened
// to "Sequence", the option text (when not empty) before the "(", and every
// parameter after the first on a line of its own, aligned under the first.
String formatUsageLine(const String& declaredName, const String& methodName,
                       const String& signature, const String& optionText);
