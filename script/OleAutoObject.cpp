// Automation objects: see OleAutoObject.h.
#include "script/OleAutoObject.h"

#include "foundation/CharacterClass.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "script/TclObject.h"
#include "script/TclText.h"

#include <tcl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Drives an automation object through its dispatch interface, with names and texts going in and
// texts coming out. A method call converts its arguments to variants, resolves the member name to
// an identifier, invokes it and renders the result as text. Failures travel as posted messages:
// the calls set a MessageMark before the first step that can post and stop if it shows an error,
// because the identifier 0 is also the valid default member. The object holds one reference to its
// interface and one to a loaded type library, and the destructor gives both back.
constexpr int cannotCreate = 210082;
constexpr int callFailed = 210083;
constexpr int resultWithoutText = 210084;
constexpr int unknownMember = 210085;
constexpr int putFailed = 210086;
constexpr int getFailed = 210087;

// Exception texts keep at most this many bytes each, as the fixed buffers of
// the message texts always have.
constexpr unsigned exceptionTextLength = 255;

// The DISPIDs from here on belong to members that fail with an exception when
// they are asked for a result they do not have: they are tried once more
// without one.
constexpr long firstRetriedDispId = 0x8000;

// Compared with its case and only as a beginning, so "@OleAutoObject12" matches and
// "@oleautoobject12" is an ordinary string.
const char* const dispatchNamePrefix = "@OleAutoObject";

String numberText(const char* format, double value) {
    // Large enough for "%f" of the largest double: a sign, 309 digits, the point and six decimals
    // make 317 characters.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return String(buffer);
}

String numberText(long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld", value);
    return String(buffer);
}

// The elements of an array of 32-bit numbers or of bytes, separated by one
// blank; false for arrays of any other type.
bool arrayText(const platform::SafeArray& array, String& text) {
    if (array.elementType != platform::vtI4 && array.elementType != platform::vtUI1) {
        return false;
    }
    text = String();
    for (std::size_t i = 0; i < array.elements.size(); ++i) {
        const platform::Variant& element = array.elements[i];
        if (i > 0) {
            text += ' ';
        }
        // The accessor follows the type of the array, not that of the single element. A 32-bit
        // array of 1, 20 and 3 gives "1 20 3".
        text += numberText(array.elementType == platform::vtI4 ? element.longValue()
                                                               : element.byteValue());
    }
    return true;
}

} // namespace

String textOfWide(const std::string& wide) {
    // A refusal leaves the text empty.
    String text;
    windowsText(wide.c_str(), text);
    return text;
}

std::string wideOfText(const String& text) {
    Tcl_Obj* value = newTclString(text);
    // A new Tcl object has no references. This one keeps it alive until its bytes are copied into
    // wide; the release below frees it together with the buffer utf points to.
    Tcl_IncrRefCount(value);
    int length = 0;
    const char* utf = Tcl_GetStringFromObj(value, &length);
    // Despite the function's name the result is a byte string holding Tcl's UTF-8 form. The length
    // comes from Tcl, not from a search for the terminator.
    std::string wide(utf, static_cast<std::size_t>(length));
    Tcl_DecrRefCount(value);
    return wide;
}

String systemErrorText(platform::HResult code) {
    std::string text;
    if (!platform::oleStatusText(code, text)) {
        char buffer[64];
        // The code is a signed number. The cast prints a negative one as its eight hex digits:
        // -2147352567 becomes 0x80020009.
        std::snprintf(buffer, sizeof buffer, "unknown error code 0x%08X",
                      static_cast<unsigned>(code));
        return String(buffer);
    }
    // The size test must come first: for a shorter text size() - 2 would wrap around and compare
    // would throw. Only one line end is removed.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) {
        text.resize(text.size() - 2);
    }
    return String(text.c_str());
}

String exceptionText(const platform::ExceptionInfo& exception) {
    String source = tclToShown(exception.source.c_str());
    String description = tclToShown(exception.description.c_str());
    if (source.length() > exceptionTextLength) {
        source.truncate(exceptionTextLength);
    }
    if (description.length() > exceptionTextLength) {
        description.truncate(exceptionTextLength);
    }
    return String("\nSource: ") + source + "\nDescription: " + description;
}

// The order of the tests decides the outcome. "=@OleAutoObject1" passes the plain string
// "@OleAutoObject1", because the name test has already been done when the "=" is dropped. "=2.5"
// still becomes the double 2.5, and "==x" the string "=x". "12", "-2.5" and ".5" stay strings, as
// a number needs both a "." and a leading digit.
void textToVariant(const String& text, platform::Variant& variant) {
    // Cleared first, so that the return for an object name without an interface leaves an empty
    // variant and no earlier value.
    variant.clear();
    const char* chars = text.chars();
    if (std::strncmp(chars, dispatchNamePrefix, std::strlen(dispatchNamePrefix)) == 0) {
        Tcl_Obj* name = newTclString(text);
        Tcl_IncrRefCount(name);
        TclObject* object = TclObject::find(Tcl_GetString(name), true);
        Tcl_DecrRefCount(name);
        // The cast gives null for a missing object as well as for one of another class, so this
        // one test covers both.
        if (auto* automation = dynamic_cast<OleAutoObject*>(object)) {
            variant.setDispatch(automation->dispatch());
        }
        return;
    }
    if (*chars == '=') {
        ++chars;
        if (*chars == '\0') {
            variant.setError(platform::dispParameterNotFound);
            return;
        }
    }
    // Only a whole number text becomes a double: "1.2.3" or "2.5 cm" stay
    // the texts they are.
    if (std::strchr(chars, '.') != nullptr && isLocaleDigit(static_cast<unsigned char>(*chars))) {
        char* end = nullptr;
        // strtod sets errno on a range error but never resets it. Without this line an ERANGE left
        // by an earlier call would turn a good number into a string.
        errno = 0;
        double number = std::strtod(chars, &end);
        // end must have reached the terminator: "1.5e3" is used up whole and gives 1500, while
        // "2.5 cm" stops at the blank and falls through to the string.
        if (errno != ERANGE && *end == '\0') {
            variant.setDouble(number);
            return;
        }
    }
    variant.setString(wideOfText(String(chars)));
}

OleAutoObject::OleAutoObject(const String& progId)
    : wrapped_(0), name_(progId), dispIds_(hashString, 2) {
    platform::Dispatch* created = nullptr;
    platform::HResult status = platform::createAutomationObject(wideOfText(progId), created);
    // Only negative status codes are failures; zero and positive ones count as success here and in
    // the other calls.
    if (status < 0) {
        currentExceptionHandler().add(ERROR, cannotCreate) << progId << systemErrorText(status);
        return;
    }
    dispatch_ = created;
}

OleAutoObject::OleAutoObject(platform::Dispatch* dispatch)
    : wrapped_(1), name_("<unknown>"), dispIds_(hashString, 2), dispatch_(dispatch) {
    if (dispatch_ != nullptr) {
        // The variant or caller that supplied the interface keeps its own reference and may drop
        // it at any time. This one belongs to the object and is released in the destructor.
        dispatch_->addRef();
    }
}

OleAutoObject::~OleAutoObject() {
    dispIds_.clear(2);
    if (typeLibrary_ != nullptr) {
        typeLibrary_->release();
    }
    if (dispatch_ != nullptr) {
        dispatch_->release();
    }
}

// Answers 0 both for a failed lookup and for the default member, so callers have to look at their
// MessageMark and not at the value.
long OleAutoObject::dispIdOf(const String& name) {
    if (long* cached = dispIds_.find(name)) {
        return *cached;
    }
    platform::DispId id = platform::dispIdValue;
    if (typeLibrary_ != nullptr) {
        unsigned short found = 1;
        platform::HResult status = typeLibrary_->findName(wideOfText(name), found, id);
        // A good status is not enough: found must still be 1, otherwise the name is missing or
        // ambiguous in the library.
        if (status < 0 || found != 1) {
            return platform::dispIdValue;
        }
    } else {
        // An object whose creation failed has no interface. It gets an error status here, so the
        // lookup ends in the same message as a name the server rejects.
        platform::HResult status = dispatch_ != nullptr
                                       ? dispatch_->getIdsOfNames(wideOfText(name), id)
                                       : platform::statusPointer;
        if (status < 0) {
            currentExceptionHandler().add(ERROR, unknownMember)
                << name_ << name << systemErrorText(status);
            return platform::dispIdValue;
        }
    }
    // Reached only by resolved names, so a failed lookup is tried afresh the next time.
    dispIds_.put(name, new long(id));
    return id;
}

platform::HResult OleAutoObject::invoke(long dispId, platform::InvokeKind kind,
                                        platform::DispParams& params, platform::Variant* result,
                                        platform::ExceptionInfo& exception) {
    // Cleared before the null test, so that no failure path shows the texts of an earlier call.
    exception.clear();
    if (dispatch_ == nullptr) {
        return platform::statusPointer;
    }
    unsigned argumentError = 0;
    return dispatch_->invoke(static_cast<platform::DispId>(dispId), kind, params, result, exception,
                             argumentError);
}

platform::HResult OleAutoObject::invokeWithRetry(long dispId, platform::DispParams& params,
                                                 platform::Variant& result,
                                                 platform::ExceptionInfo& exception) {
    platform::HResult status = invoke(dispId, platform::invokeMethod, params, &result, exception);
    if (status == platform::dispException && dispId >= firstRetriedDispId) {
        // The second call has nowhere to put a result. Emptying the variant drops what the first
        // attempt may have left, and a success then reads as an empty text. The member itself is
        // run again, with the same arguments.
        result.clear();
        status = invoke(dispId, platform::invokeMethod, params, nullptr, exception);
    }
    return status;
}

String OleAutoObject::invokeMethod(const String& member, int argc, const String* args) {
    // Set before the arguments are converted, since textToVariant can post for a missing object
    // just as dispIdOf can for an unknown name. One test after both covers them.
    const MessageMark mark;
    platform::DispParams params;
    params.arguments.resize(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        // Automation calls take their arguments last one first: with three arguments args[0] goes
        // to slot 2 and args[2] to slot 0.
        textToVariant(args[i], params.arguments[static_cast<std::size_t>(argc - 1 - i)]);
    }
    long dispId = dispIdOf(member);
    if (mark.anyErrorSince()) {
        return String();
    }
    platform::Variant result;
    platform::ExceptionInfo exception;
    platform::HResult status = invokeWithRetry(dispId, params, result, exception);
    if (status < 0) {
        // The Source and Description lines are added for every failure here, with empty texts when
        // the server raised no exception. Property calls go through propertyErrorText, which adds
        // them only for an exception.
        currentExceptionHandler().add(ERROR, callFailed)
            << name_ << member << systemErrorText(status) + exceptionText(exception);
        return String();
    }
    return variantToText(result, member);
}

// The error text of a failed property call: the exception's texts come only
// with an exception.
static String propertyErrorText(platform::HResult status,
                                const platform::ExceptionInfo& exception) {
    String text = systemErrorText(status);
    if (status == platform::dispException) {
        text += exceptionText(exception);
    }
    return text;
}

// The shared end of both property reads. Only dispId selects the property; name serves the
// messages. The caller must have checked the lookup before.
String OleAutoObject::propertyGet(const String& name, long dispId, platform::DispParams& params) {
    platform::Variant result;
    platform::ExceptionInfo exception;
    platform::HResult status =
        invoke(dispId, platform::invokePropertyGet, params, &result, exception);
    if (status < 0) {
        currentExceptionHandler().add(ERROR, getFailed)
            << name_ << name << propertyErrorText(status, exception);
        return String();
    }
    return variantToText(result, name);
}

// A name the server cannot resolve is never sent on as the default member: a
// get or put of the wrong property would look like success.
String OleAutoObject::getProperty(const String& name) {
    const MessageMark mark;
    long dispId = dispIdOf(name);
    if (mark.anyErrorSince()) {
        return String();
    }
    platform::DispParams params;
    return propertyGet(name, dispId, params);
}

void OleAutoObject::putProperty(const String& name, const String& value) {
    const MessageMark mark;
    long dispId = dispIdOf(name);
    if (mark.anyErrorSince()) {
        return;
    }
    platform::DispParams params;
    params.arguments.resize(1);
    // The value does not go through textToVariant: "2.5", "=x" and object names all reach the
    // server as the strings they are.
    params.arguments[0].setString(wideOfText(value));
    // A property put must pass its new value as an argument named with this special identifier;
    // servers refuse an unnamed one.
    params.namedArguments.push_back(platform::dispIdPropertyPut);
    platform::ExceptionInfo exception;
    platform::HResult status =
        invoke(dispId, platform::invokePropertyPut, params, nullptr, exception);
    if (status < 0) {
        currentExceptionHandler().add(ERROR, putFailed)
            << name_ << name << propertyErrorText(status, exception);
    }
}

String OleAutoObject::getIndexedProperty(const String& name, const String& arg) {
    const MessageMark mark;
    platform::DispParams params;
    params.arguments.resize(1);
    textToVariant(arg, params.arguments[0]);
    // A lowered copy, so that messages keep the caller's spelling: "Item" and "ITEM" both skip the
    // lookup.
    String lower = name;
    lower.toLower();
    long dispId = lower == "item" ? long(platform::dispIdValue) : dispIdOf(name);
    if (mark.anyErrorSince()) {
        return String();
    }
    return propertyGet(name, dispId, params);
}

String OleAutoObject::invokeTyped(const String& member, platform::DispParams& params,
                                  platform::Variant& result) {
    const MessageMark mark;
    long dispId = dispIdOf(member);
    if (mark.anyErrorSince()) {
        return String();
    }
    platform::ExceptionInfo exception;
    platform::HResult status = invokeWithRetry(dispId, params, result, exception);
    if (status < 0) {
        String text = systemErrorText(status);
        if (status == platform::dispException) {
            text += exceptionText(exception);
        }
        currentExceptionHandler().add(ERROR, callFailed) << name_ << "<unknown>" << text;
        return String();
    }
    return variantToText(result, member);
}

void OleAutoObject::loadTypeLibrary(const String& path) {
    // The old library is dropped and its pointer nulled before the load. If the load fails,
    // dispIdOf asks the server again and the destructor does not release the old library twice.
    // Names already cached keep their identifiers.
    if (typeLibrary_ != nullptr) {
        typeLibrary_->release();
        typeLibrary_ = nullptr;
    }
    platform::TypeLibrary* loaded = nullptr;
    platform::HResult status = platform::loadTypeLibrary(wideOfText(path), loaded);
    if (status < 0) {
        currentExceptionHandler().add(ERROR, "loadTypeLibrary failed:  '%1'")
            << systemErrorText(status);
        return;
    }
    typeLibrary_ = loaded;
}

String OleAutoObject::variantToText(const platform::Variant& given, const String& member) {
    // One reference is followed: a variant that points to a variant holding the long 5 gives "5".
    const platform::Variant& variant =
        given.referenceTarget() != nullptr ? *given.referenceTarget() : given;
    switch (variant.type()) {
    case platform::vtEmpty:
    case platform::vtNull:
        return String();
    case platform::vtI2:
        return numberText(variant.shortValue());
    case platform::vtI4:
    // An error value comes out as its signed decimal number, not as a message text.
    case platform::vtError:
        return numberText(variant.longValue());
    case platform::vtUI1:
        return numberText(variant.byteValue());
    case platform::vtR4:
        return numberText("%f", variant.floatValue());
    case platform::vtR8:
    case platform::vtDate:
        // "%f" writes six decimals, so 2.5 becomes "2.500000". A date is given as its number in
        // the same form, not as a calendar date.
        return numberText("%f", variant.doubleValue());
    case platform::vtBstr:
        return textOfWide(variant.stringValue());
    case platform::vtDispatch:
        // An empty interface is no object: it has no name either.
        return variant.dispatchValue() != nullptr ? wrapDispatch(variant.dispatchValue())
                                                  : String();
    case platform::vtBool:
        // Only the exact value variantTrue gives "1"; any other value gives "0".
        return variant.boolValue() == platform::variantTrue ? "1" : "0";
    default:
        break;
    }
    String text;
    // Arrays are looked at only after no case above has matched. An empty array of a supported
    // type succeeds with an empty text and posts nothing.
    if (variant.arrayValue() != nullptr && arrayText(*variant.arrayValue(), text)) {
        return text;
    }
    currentExceptionHandler().add(ERROR, resultWithoutText) << name_ << member;
    return String();
}
