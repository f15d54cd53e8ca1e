// The program's own automation runtime: see OleAutomation.h.
#include "platform/OleAutomation.h"

#include "platform/SystemError.h"

#include <map>
#include <utility>

namespace platform {

namespace {

// The facility the system puts around its own error numbers.
constexpr std::uint32_t systemErrorFacility = 0x80070000u;

// Pairs a status with its fixed text; oleStatusText scans the table from the top and stops at the
// first match.
struct StatusText {
    HResult status;
    const char* text;
};

// The runtime's own texts of the statuses it and its servers answer.
const StatusText statusTexts[] = {
    {statusOk, "The operation succeeded."},
    {statusNotImplemented, "The operation is not implemented."},
    {statusNoInterface, "The object does not offer the interface asked for."},
    {statusPointer, "A required object is missing."},
    {statusFailed, "The operation failed."},
    {dispUnknownInterface, "The interface identifier is not known."},
    {dispMemberNotFound, "The object has no such member."},
    {dispParameterNotFound, "A required argument is missing."},
    {dispTypeMismatch, "An argument has the wrong type."},
    {dispUnknownName, "The member name is not known."},
    {dispNoNamedArguments, "The member takes no named arguments."},
    {dispBadVariantType, "The value has a type that cannot be passed."},
    {dispException, "The object reported an exception."},
    {dispOverflow, "A value is out of the range of its type."},
    {dispBadIndex, "The index is out of range."},
    {dispBadParameterCount, "The member takes a different number of arguments."},
    {typeCannotLoadLibrary, "The type library cannot be loaded."},
    {classNotRegistered, "No server is registered for the class."},
    {invalidClassString, "No class is registered under that name."},
};

// Only the 26 ASCII capitals change, whatever the locale, so 'Q' becomes 'q' while the bytes of a
// multi-byte UTF-8 character pass through untouched.
char folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Gives the key under which a ProgID is stored and looked up. Registering, unregistering and
// creating must all go through it, or names differing only in case would miss each other.
std::string foldedName(const std::string& name) {
    std::string result = name;
    for (char& c : result) {
        c = folded(c);
    }
    return result;
}

// Made on first use and never destroyed, so that servers may register from
// static constructors and objects may be made from static destructors.
std::map<std::string, AutomationFactory>& servers() {
    static auto* table = new std::map<std::string, AutomationFactory>;
    return *table;
}

// Has the same lifetime as the server table: built on first use and left standing at exit.
std::map<std::string, TypeLibraryLoader>& typeLibraries() {
    static auto* table = new std::map<std::string, TypeLibraryLoader>;
    return *table;
}

} // namespace

// Only the low 16 bits of the number survive: 2 gives 0x80070002. The top bit is set for every
// input, so even 0 yields a negative status, a failure.
HResult statusFromSystemError(int errorNumber) {
    return static_cast<HResult>(systemErrorFacility |
                                (static_cast<std::uint32_t>(errorNumber) & 0xffffu));
}

bool oleStatusText(HResult status, std::string& text) {
    text.clear();
    auto code = static_cast<std::uint32_t>(status);
    for (const StatusText& entry : statusTexts) {
        if (entry.status == status) {
            text = entry.text;
            return true;
        }
    }
    // The upper half marks a wrapped system error, whose number is the lower half: 0x80070002 asks
    // for the text of error 2.
    if ((code & 0xffff0000u) == systemErrorFacility) {
        char buffer[256];
        if (systemErrorText(static_cast<int>(code & 0xffffu), buffer, sizeof buffer)) {
            text = buffer;
            return true;
        }
    }
    return false;
}

// --- Variant ---

Variant::Variant(const Variant& other) {
    copyFrom(other);
}

// Takes over the dispatch pointer together with the reference it stands for, so no addRef is
// needed.
Variant::Variant(Variant&& other) noexcept
    : type_(other.type_), short_(other.short_), long_(other.long_), float_(other.float_),
      double_(other.double_), currency_(other.currency_), byte_(other.byte_),
      string_(std::move(other.string_)), dispatch_(other.dispatch_),
      array_(std::move(other.array_)), reference_(other.reference_) {
    // Must come before clear(), which would otherwise release the reference that this variant now
    // owns.
    other.dispatch_ = nullptr;
    other.clear();
}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        // The copy is complete before the old value is let go, so a copy that throws leaves this
        // variant unchanged, and `other` may be an element of the array held here.
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this != &other) {
        // Gives back the old dispatch reference before the pointer is overwritten below.
        clear();
        type_ = other.type_;
        short_ = other.short_;
        long_ = other.long_;
        float_ = other.float_;
        double_ = other.double_;
        currency_ = other.currency_;
        byte_ = other.byte_;
        string_ = std::move(other.string_);
        dispatch_ = other.dispatch_;
        array_ = std::move(other.array_);
        reference_ = other.reference_;
        other.dispatch_ = nullptr;
        other.clear();
    }
    return *this;
}

Variant::~Variant() {
    clear();
}

// Expects a variant that holds nothing, as in the copy constructor: it overwrites dispatch_
// without releasing it and leaves array_ alone when the source has none.
void Variant::copyFrom(const Variant& other) {
    type_ = other.type_;
    short_ = other.short_;
    long_ = other.long_;
    float_ = other.float_;
    double_ = other.double_;
    currency_ = other.currency_;
    byte_ = other.byte_;
    string_ = other.string_;
    dispatch_ = other.dispatch_;
    if (dispatch_ != nullptr) {
        // Each copy releases once in clear(), so each needs a reference of its own.
        dispatch_->addRef();
    }
    if (other.array_) {
        // A deep copy: the elements go through the Variant copy constructor, so dispatch
        // interfaces among them gain references too.
        array_ = std::make_unique<SafeArray>(*other.array_);
    }
    // Only the pointer is copied, so both variants refer to the same target.
    reference_ = other.reference_;
}

void Variant::clear() {
    if (dispatch_ != nullptr) {
        // The member is emptied before the release, because that may delete the object and run its
        // destructor; code reached from there finds no pointer here to release again.
        Dispatch* held = dispatch_;
        dispatch_ = nullptr;
        held->release();
    }
    type_ = vtEmpty;
    short_ = 0;
    long_ = 0;
    float_ = 0;
    double_ = 0;
    currency_ = 0;
    byte_ = 0;
    string_.clear();
    array_.reset();
    reference_ = nullptr;
}

void Variant::setNull() {
    clear();
    type_ = vtNull;
}

void Variant::setShort(std::int16_t value) {
    clear();
    type_ = vtI2;
    short_ = value;
}

void Variant::setLong(std::int32_t value) {
    clear();
    type_ = vtI4;
    long_ = value;
}

void Variant::setFloat(float value) {
    clear();
    type_ = vtR4;
    float_ = value;
}

void Variant::setDouble(double value) {
    clear();
    type_ = vtR8;
    double_ = value;
}

// Shares double_ with vtR8; only the type tag tells a date from a plain number.
void Variant::setDate(double value) {
    clear();
    type_ = vtDate;
    double_ = value;
}

void Variant::setCurrency(std::int64_t value) {
    clear();
    type_ = vtCurrency;
    currency_ = value;
}

void Variant::setString(std::string value) {
    clear();
    type_ = vtBstr;
    string_ = std::move(value);
}

void Variant::setDispatch(Dispatch* value) {
    // The new reference is taken before clear() drops the old one. If value is the object already
    // held, with a count of 1, it goes to 2 and back to 1 instead of being deleted. A null value
    // still gives type vtDispatch.
    if (value != nullptr) {
        value->addRef();
    }
    clear();
    type_ = vtDispatch;
    dispatch_ = value;
}

// Kept in long_, which errorValue() and longValue() both read.
void Variant::setError(HResult value) {
    clear();
    type_ = vtError;
    long_ = value;
}

// The number is stored as given in short_, not turned into variantTrue or variantFalse.
void Variant::setBool(std::int16_t value) {
    clear();
    type_ = vtBool;
    short_ = value;
}

void Variant::setByte(std::uint8_t value) {
    clear();
    type_ = vtUI1;
    byte_ = value;
}

// The tag joins the array flag and the element type, so an array of vtI4 has type 0x2003. The
// elements' own types are not compared with elementType.
void Variant::setArray(SafeArray value) {
    clear();
    type_ = static_cast<std::uint16_t>(vtArray | value.elementType);
    array_ = std::make_unique<SafeArray>(std::move(value));
}

// The target must not be null, since its type is read here: a vtI4 target gives 0x4003. The tag is
// fixed at this moment and does not follow a later change of the target's type.
void Variant::setReference(Variant* target) {
    clear();
    type_ = static_cast<std::uint16_t>(vtByReference | target->type());
    reference_ = target;
}

// --- Servers and type libraries ---

void registerAutomationServer(const std::string& progId, AutomationFactory factory) {
    servers()[foldedName(progId)] = std::move(factory);
}

void unregisterAutomationServer(const std::string& progId) {
    servers().erase(foldedName(progId));
}

// On return, object is non-null exactly when the status is not negative, whatever the factory did;
// the caller then owns its reference.
HResult createAutomationObject(const std::string& progId, Dispatch*& object) {
    object = nullptr;
    auto found = servers().find(foldedName(progId));
    if (found == servers().end()) {
        return invalidClassString;
    }
    HResult status = found->second(object);
    // An object delivered along with a failure is released here, as the caller will not expect
    // one; a success without an object becomes statusFailed.
    if (status < 0 && object != nullptr) {
        object->release();
        object = nullptr;
    } else if (status >= 0 && object == nullptr) {
        status = statusFailed;
    }
    return status;
}

// The path is the key as it stands, with no case folding, unlike a ProgID.
void registerTypeLibrary(const std::string& path, TypeLibraryLoader loader) {
    typeLibraries()[path] = std::move(loader);
}

void unregisterTypeLibrary(const std::string& path) {
    typeLibraries().erase(path);
}

// Keeps the same bargain as createAutomationObject: a library with one reference for the caller on
// success, null on failure.
HResult loadTypeLibrary(const std::string& path, TypeLibrary*& library) {
    library = nullptr;
    auto found = typeLibraries().find(path);
    if (found == typeLibraries().end()) {
        return typeCannotLoadLibrary;
    }
    HResult status = found->second(library);
    if (status < 0 && library != nullptr) {
        library->release();
        library = nullptr;
    } else if (status >= 0 && library == nullptr) {
        status = statusFailed;
    }
    return status;
}

} // namespace platform
