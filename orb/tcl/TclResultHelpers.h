// The results of the Tcl methods over remote interfaces. A handler ends with
// one of the "return" helpers and answers its code: a remote call that
// failed has left an error behind, so the helpers set no result once the
// command has posted an ERROR or worse and answer 1, which makes the call's
// error list its messages. For a hand-written method a warning or a note on
// a reply that did the work fails nothing: the command shows it when it
// succeeds. The "append" helpers add one list element each and never fail.
#pragma once

#include "foundation/MessageMark.h"
#include "foundation/String.h"

class ORB_object;
class TclClass;

// Whether the running method has posted a message of any severity. A
// generated method fails on it before it makes its result: a server's
// warning or note is the script's to see in the error and to act on. The
// messages an earlier command left pending are set aside by its scope.
bool methodPostedAnyMessage();

// Each answers 1 once the command has posted an error (the result untouched), else sets
// the result and answers 0.
int returnString(const String& text);
// The text, or with firstCharacter set its first character alone.
int returnText(const char* text, bool firstCharacter = false);
// A name of a file or directory on this machine, in the locale's encoding.
int returnLocalName(const char* name);
int returnLong(long value);
int returnUnsignedLong(unsigned long value);
// Tcl's own text of the double.
int returnDouble(double value);
// A single-precision value (the float fields of the images): the shortest
// text that reads back as the same float, whatever tcl_precision holds;
// ".0" is added to an integral value, as Tcl writes doubles.
int returnFloat(float value);
// The text of a float as returnFloat gives it.
String floatText(float value);
// The name of the object's wrapper (getObjectWrapperName). The test for
// the command's errors comes before the wrapper is made and again after it: a
// wrapper that cannot be made fails the method with the constructor's
// messages (the result is then the nil wrapper's name, which the failure
// replaces).
int returnObject(const ORB_object& reference, TclClass* defaultClass);
// The name of an enumeration value from a converter (null when the value has
// none, after 113003): 1 after an error or without a name.
int returnEnumName(int value, const char* (*nameOf)(int));
// No result: the empty result, 1 after an error.
int returnNothing();

void appendObjectElement(const ORB_object& reference, TclClass* defaultClass);
void appendTextElement(const char* text);
void appendLongElement(long value);
void appendUnsignedLongElement(unsigned long value);
void appendDoubleElement(double value);
void appendFloatElement(float value);
