// OLE Automation: objects that are driven by member names through one
// dispatch interface, with their arguments and results as tagged variants.
// Linux has no such runtime, so this is the program's own: the variant type
// (keeping the system's type numbers, which scripts name), a reference-counted
// dispatch interface and a type-library interface, the status codes and their
// texts, and process-wide tables that map a ProgID to the factory of its
// automation server and a type-library path to its loader. Nothing is
// registered by default: servers are native code that registers itself (the
// tests register a fake one). Texts in variants, names and paths are UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Status codes keep the system's numbers: negative is failure.
using HResult = std::int32_t;

constexpr HResult statusOk = 0;
constexpr HResult statusNotImplemented = static_cast<HResult>(0x80004001u);
constexpr HResult statusNoInterface = static_cast<HResult>(0x80004002u);
constexpr HResult statusPointer = static_cast<HResult>(0x80004003u);
constexpr HResult statusFailed = static_cast<HResult>(0x80004005u);
constexpr HResult dispUnknownInterface = static_cast<HResult>(0x80020001u);
constexpr HResult dispMemberNotFound = static_cast<HResult>(0x80020003u);
constexpr HResult dispParameterNotFound = static_cast<HResult>(0x80020004u);
constexpr HResult dispTypeMismatch = static_cast<HResult>(0x80020005u);
constexpr HResult dispUnknownName = static_cast<HResult>(0x80020006u);
constexpr HResult dispNoNamedArguments = static_cast<HResult>(0x80020007u);
constexpr HResult dispBadVariantType = static_cast<HResult>(0x80020008u);
constexpr HResult dispException = static_cast<HResult>(0x80020009u);
constexpr HResult dispOverflow = static_cast<HResult>(0x8002000Au);
constexpr HResult dispBadIndex = static_cast<HResult>(0x8002000Bu);
constexpr HResult dispBadParameterCount = static_cast<HResult>(0x8002000Eu);
constexpr HResult typeCannotLoadLibrary = static_cast<HResult>(0x80029C4Au);
constexpr HResult classNotRegistered = static_cast<HResult>(0x80040154u);
constexpr HResult invalidClassString = static_cast<HResult>(0x800401F3u);

// The status that carries a system error number (platform/SystemError.h),
// in the facility where the system wraps its own error numbers. No status of
// the runtime's own lies in that facility.
HResult statusFromSystemError(int errorNumber);

// The text of a status: the system's text for a wrapped error number, else
// the runtime's own. False, with an empty text, when there is none.
bool oleStatusText(HResult status, std::string& text);

// Variant types. The numbers are the system's: the typed calls of scripts
// give them in hexadecimal.
enum VariantType : std::uint16_t {
    vtEmpty = 0,
    vtNull = 1,
    vtI2 = 2,
    vtI4 = 3,
    vtR4 = 4,
    vtR8 = 5,
    vtCurrency = 6,
    vtDate = 7,
    vtBstr = 8,
    vtDispatch = 9,
    vtError = 10,
    vtBool = 11,
    vtVariant = 12,
    vtUnknown = 13,
    vtDecimal = 14,
    vtI1 = 16,
    vtUI1 = 17,
    vtUI2 = 18,
    vtUI4 = 19,
    vtI8 = 20,
    vtUI8 = 21,
    vtInt = 22,
    vtUInt = 23,
    vtSafeArray = 27,
    vtUserDefined = 29,
    // Flags combined with an element type.
    vtArray = 0x2000,
    vtByReference = 0x4000,
    vtTypeMask = 0x0fff,
};

// The boolean values of a variant.
constexpr std::int16_t variantTrue = -1;
constexpr std::int16_t variantFalse = 0;

class Dispatch;
class Variant;

// A one-dimensional array of elements of one type, indexed from lowerBound.
struct SafeArray {
    VariantType elementType = vtEmpty;
    std::int32_t lowerBound = 0;
    std::vector<Variant> elements;
};

// A tagged value. A variant owns what it holds: a dispatch interface with
// one reference, an array, a text. Copies copy the value (adding a reference
// to a dispatch interface); clear() releases it and leaves vtEmpty. A
// reference variant (vtByReference and a type) points to a variant of that
// type that its owner keeps.
class Variant {
public:
    Variant() = default;
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    // Releases the value: the variant is vtEmpty.
    void clear();

    std::uint16_t type() const { return type_; }

    void setNull();
    void setShort(std::int16_t value);
    void setLong(std::int32_t value);
    void setFloat(float value);
    void setDouble(double value);
    void setDate(double value);
    // A currency value in ten-thousandths.
    void setCurrency(std::int64_t value);
    void setString(std::string value);
    // Adds a reference to a non-null dispatch interface.
    void setDispatch(Dispatch* value);
    void setError(HResult value);
    void setBool(std::int16_t value);
    void setByte(std::uint8_t value);
    void setArray(SafeArray value);
    // Points at a variant (not a reference one) that outlives this one.
    void setReference(Variant* target);

    std::int16_t shortValue() const { return short_; }
    std::int32_t longValue() const { return long_; }
    float floatValue() const { return float_; }
    // The value of vtR8 and vtDate.
    double doubleValue() const { return double_; }
    std::int64_t currencyValue() const { return currency_; }
    const std::string& stringValue() const { return string_; }
    Dispatch* dispatchValue() const { return dispatch_; }
    HResult errorValue() const { return long_; }
    std::int16_t boolValue() const { return short_; }
    std::uint8_t byteValue() const { return byte_; }
    // Null unless the variant holds an array.
    const SafeArray* arrayValue() const { return array_.get(); }
    // Null unless the variant is a reference one.
    Variant* referenceTarget() const { return reference_; }

private:
    void copyFrom(const Variant& other);

    std::uint16_t type_ = vtEmpty;
    std::int16_t short_ = 0;
    std::int32_t long_ = 0;
    float float_ = 0;
    double double_ = 0;
    std::int64_t currency_ = 0;
    std::uint8_t byte_ = 0;
    std::string string_;
    Dispatch* dispatch_ = nullptr;
    std::unique_ptr<SafeArray> array_;
    Variant* reference_ = nullptr;
};

// Member identifiers of a dispatch interface.
using DispId = std::int32_t;
// The default member.
constexpr DispId dispIdValue = 0;
// The named argument that carries the value of a property put.
constexpr DispId dispIdPropertyPut = -3;

// What an invocation does; values combine with "|".
enum InvokeKind : std::uint16_t {
    invokeMethod = 1,
    invokePropertyGet = 2,
    invokePropertyPut = 4,
    invokePropertyPutReference = 8,
};

// The arguments of an invocation: the last argument first, the named ones
// (as many as namedArguments has ids, in the order of the ids) at the front.
struct DispParams {
    std::vector<Variant> arguments;
    std::vector<DispId> namedArguments;
};

// What a server reports about an exception that failed an invocation with
// dispException.
struct ExceptionInfo {
    std::uint16_t code = 0;
    std::string source;
    std::string description;
    HResult status = statusOk;

    void clear() { *this = ExceptionInfo(); }
};

// The shared base of interfaces: the object deletes itself when the last
// reference is released. A new object holds one reference, its creator's.
class ReferenceCounted {
public:
    ReferenceCounted() = default;
    ReferenceCounted(const ReferenceCounted&) = delete;
    ReferenceCounted& operator=(const ReferenceCounted&) = delete;

    void addRef() { ++references_; }
    void release() {
        if (--references_ == 0) {
            delete this;
        }
    }
    long references() const { return references_; }

protected:
    virtual ~ReferenceCounted() = default;

private:
    long references_ = 1;
};

// The interface of an automation object.
class Dispatch : public ReferenceCounted {
public:
    // The identifier of a member name.
    virtual HResult getIdsOfNames(const std::string& name, DispId& id) = 0;
    // Calls a member. result is null when the caller wants none; exception
    // is filled when the call fails with dispException; argumentError names
    // the argument at fault for dispTypeMismatch and dispParameterNotFound.
    virtual HResult invoke(DispId member, InvokeKind kind, DispParams& params, Variant* result,
                           ExceptionInfo& exception, unsigned& argumentError) = 0;
};

// A loaded type library: names of members and their identifiers.
class TypeLibrary : public ReferenceCounted {
public:
    // Looks a name up. found holds the most matches wanted on entry and the
    // number found on return; memberId is the first match's identifier.
    virtual HResult findName(const std::string& name, unsigned short& found, DispId& memberId) = 0;
};

// Makes a new object with one reference for the caller, or answers why not.
using AutomationFactory = std::function<HResult(Dispatch*& object)>;
using TypeLibraryLoader = std::function<HResult(TypeLibrary*& library)>;

// Enters or replaces the server of a ProgID (compared without regard to
// ASCII case, as the system's class registrations are).
void registerAutomationServer(const std::string& progId, AutomationFactory factory);
void unregisterAutomationServer(const std::string& progId);

// Creates an object of the ProgID's server: invalidClassString when no
// server is registered for it, else the factory's answer.
HResult createAutomationObject(const std::string& progId, Dispatch*& object);

// Enters or replaces the loader of a type-library path (compared exactly).
void registerTypeLibrary(const std::string& path, TypeLibraryLoader loader);
void unregisterTypeLibrary(const std::string& path);

// Loads the library of a path: typeCannotLoadLibrary when nothing is
// registered for it, else the loader's answer.
HResult loadTypeLibrary(const std::string& path, TypeLibrary*& library);

} // namespace platform
