// `OleAutoObject`: an automation object driven by member names, the native
// half of the Tcl class "OleAutoObject". It is made from a ProgID or around a
// dispatch interface met in a result, resolves member names to their
// identifiers once (from the server, or from a loaded type library) and
// keeps them, and converts arguments from the system's text to variants and
// results back. Failures are posted as numbered messages; the operations
// that answer a text answer an empty one then.
#pragma once

#include "foundation/Dictionary.h"
#include "foundation/String.h"
#include "platform/OleAutomation.h"

class OleAutoObject {
public:
    // Creates the server's object: on failure message 210082 (ProgID, error
    // text) is posted and the object is left without dispatch interface.
    explicit OleAutoObject(const String& progId);
    // Wraps an interface met in a result, adding one reference; its name is
    // "<unknown>".
    explicit OleAutoObject(platform::Dispatch* dispatch);
    // Releases the type library and the dispatch interface.
    virtual ~OleAutoObject();
    OleAutoObject(const OleAutoObject&) = delete;
    OleAutoObject& operator=(const OleAutoObject&) = delete;

    // Makes a script-visible object around an interface met in a result and
    // answers its name.
    virtual String wrapDispatch(platform::Dispatch* dispatch) = 0;

    // The member's identifier: the cached one; else from the loaded type
    // library (a name it does not know exactly once gives 0, the default
    // member, uncached and without message); else from the server (failure:
    // message 210085 and 0, uncached).
    long dispIdOf(const String& name);
    // Calls the member as a method with the arguments converted by
    // textToVariant, and answers the result's text. No call is made when
    // the arguments or the name lookup posted messages; a failed call posts
    // 210083.
    String invokeMethod(const String& member, int argc, const String* args);
    // A property get (210087 on failure) and put (210086).
    String getProperty(const String& name);
    void putProperty(const String& name, const String& value);
    // A property get with one argument; the name "item" in any case is the
    // default member and needs no lookup.
    String getIndexedProperty(const String& name, const String& arg);
    // Calls the member as a method with arguments already converted (the
    // last one first) and answers the result's text; result holds the
    // variant until the caller clears it. A failed call posts 210083 with
    // the member "<unknown>".
    String invokeTyped(const String& member, platform::DispParams& params,
                       platform::Variant& result);
    // Loads a type library for later name lookups, replacing one loaded
    // before; on failure none is loaded and an ERROR is posted.
    void loadTypeLibrary(const String& path);

    // The result's text (a reference variant is read through its pointer);
    // a type without text gives an empty one and message 210084, a string
    // Windows-1252 cannot hold an empty one and its refusal.
    String variantToText(const platform::Variant& variant, const String& member);

    int wrapped() const { return wrapped_; }
    // The ProgID, or "<unknown>": the first parameter of the messages.
    const String& automationName() const { return name_; }
    platform::Dispatch* dispatch() const { return dispatch_; }
    platform::TypeLibrary* typeLibrary() const { return typeLibrary_; }
    const Dictionary<String, long>& dispIds() const { return dispIds_; }

private:
    // Invoke as a method with a result; a DISPID of 0x8000 or more that
    // fails with an exception is called once more without a result.
    platform::HResult invokeWithRetry(long dispId, platform::DispParams& params,
                                      platform::Variant& result,
                                      platform::ExceptionInfo& exception);
    platform::HResult invoke(long dispId, platform::InvokeKind kind, platform::DispParams& params,
                             platform::Variant* result, platform::ExceptionInfo& exception);
    String propertyGet(const String& name, long dispId, platform::DispParams& params);

    int wrapped_;
    String name_;
    Dictionary<String, long> dispIds_;
    platform::Dispatch* dispatch_ = nullptr;
    platform::TypeLibrary* typeLibrary_ = nullptr;
};

// The argument variant of a text: a name beginning "@OleAutoObject" passes
// that object's interface (a missing object posts 210036 and leaves the
// variant empty); otherwise one leading "=" is dropped, and "=" alone passes
// an omitted optional argument; a number with a "." that begins with a digit
// and converts whole and in range passes as a double; everything else as a
// string.
void textToVariant(const String& text, platform::Variant& variant);

// The text of a status with any final line end removed, or a text naming
// its number when there is none.
String systemErrorText(platform::HResult code);

// "\nSource: " with the exception's source and "\nDescription: " with its
// description, each cut to 255 bytes of the system's text.
String exceptionText(const platform::ExceptionInfo& exception);

// The system's text of an automation string, empty after posting the
// refusal of one Windows-1252 cannot hold; and the automation string of a
// system text.
String textOfWide(const std::string& wide);
std::string wideOfText(const String& text);
