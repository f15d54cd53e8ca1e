// Object references in the Tcl methods over remote interfaces: the reference
// a wrapper holds, the reference or identifier an identifier text names, and
// the failure of an object of the wrong interface.
#pragma once

class OBID;
class ORB_object;
class TclClass;
class TclObject;

// The reference of a wrapper: 0; or -1 after posting 210037 (the object's
// class name, "TclORB_object") when the object is no wrapper.
int getObjectReference(TclObject* object, ORB_object& out);

// The reference that the identifier text names: 0; or -1 when it names no
// object, after 120015 for a malformed text and then 113001 (the text, the
// receiver's name), or after the refusal of a text that cannot be the
// system's (210099, 210141).
int parseObjectReference(TclObject* receiver, const char* text, ORB_object& out);

// The identifier of the text: 0; or -1 after posting 120015 (the text) or
// the refusal of a text that cannot be the system's.
int parseObjectId(const char* text, OBID& out);

// Posts 210037 (text, the class's name).
void reportWrongObjectType(const char* text, TclClass* cls);
