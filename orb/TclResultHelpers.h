// The results of the Tcl methods over remote interfaces. A handler ends with
// one of the "return" helpers and answers its code: a remote call that
// failed has left messages behind, so the helpers set no result while any
// message is pending and answer 1, which makes the call's error list those
// messages. The "append" helpers add one list element each and never fail.
#pragma once

#include "foundation/String.h"

class ORB_object;
class TclClass;

// 1 when the process-wide handler holds any message, else 0.
int hasPendingMessages();

// Each answers 1 with messages pending (the result untouched), else sets
// the result and answers 0.
int returnString(const String& text);
// The text, or with firstCharacter set its first character alone.
int returnText(const char* text, bool firstCharacter = false);
int returnLong(long value);
int returnUnsignedLong(unsigned long value);
// Tcl's own text of the double.
int returnDouble(double value);
// The name of the object's wrapper (getObjectWrapperName); the test for
// pending messages comes before the wrapper is made, so a wrapper that
// cannot be made gives the nil wrapper's name, code 0, and leaves the
// constructor's messages for the next failing command.
int returnObject(const ORB_object& reference, TclClass* defaultClass);

void appendObjectElement(const ORB_object& reference, TclClass* defaultClass);
void appendTextElement(const char* text);
void appendLongElement(long value);
void appendUnsignedLongElement(unsigned long value);
void appendDoubleElement(double value);
