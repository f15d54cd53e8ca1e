// Every remote operation of the structure levels, from one table written out
// apart from the interface descriptions: the descriptor's text at each index,
// the interface, index and argument bytes a call goes out with, the result a
// failed call leaves, and each handle argument refused as nil or sent as the
// nil identifier. A new structure level adds its rows to the table.
#include "tests/repository/CaseTables.h"

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/PathName.h"

#include "orb/BindingDef.h"
#include "repository/Config.h"
#include "repository/ConfigList.h"
#include "repository/ConfigPhaseLink.h"
#include "repository/ConfigPhaseLinkList.h"
#include "repository/ConfigVersion.h"
#include "repository/ConfigVersionList.h"
#include "repository/Corporate.h"
#include "repository/CorporateGroup.h"
#include "repository/CorporateGroupVersion.h"
#include "repository/CustomFileVersion.h"
#include "repository/ExternalLink.h"
#include "repository/File.h"
#include "repository/FilePropertyReference.h"
#include "repository/FileVersion.h"
#include "repository/Group.h"
#include "repository/GroupFilter.h"
#include "repository/GroupVersion.h"
#include "repository/Item.h"
#include "repository/ItemPropertyReference.h"
#include "repository/LinkObject.h"
#include "repository/Model.h"
#include "repository/ModelList.h"
#include "repository/Phase.h"
#include "repository/PhaseList.h"
#include "repository/PhaseSystemLink.h"
#include "repository/PhaseSystemLinkList.h"
#include "repository/PhaseVersion.h"
#include "repository/PhaseVersionList.h"
#include "repository/Project.h"
#include "repository/ProjectList.h"
#include "repository/PropertyReference.h"
#include "repository/RepositoryObject.h"
#include "repository/Role.h"
#include "repository/SavedGroup.h"
#include "repository/SavedGroupFileLink.h"
#include "repository/SavedGroupVersion.h"
#include "repository/SecurityLevel.h"
#include "repository/System.h"
#include "repository/SystemCorporateLink.h"
#include "repository/SystemCorporateLinkList.h"
#include "repository/SystemFileLink.h"
#include "repository/SystemFileLinkList.h"
#include "repository/SystemFileReference.h"
#include "repository/SystemFileReferenceList.h"
#include "repository/SystemGroupLink.h"
#include "repository/SystemGroupLinkList.h"
#include "repository/SystemList.h"
#include "repository/SystemVersion.h"
#include "repository/SystemVersionList.h"
#include "repository/User.h"
#include "repository/Versionable.h"
#include "repository/WorkItem.h"

namespace {

// How an argument travels: a string (names and type names alike), an int (an
// enumeration too), a version number as its text, a handle as its object
// identifier, a path name as three strings (directory, base name, extension),
// a sequence of strings or of handles as its count and its elements. A
// sequence of handles the call fills (direction out) sends nothing; the
// reply brings it after the result.
enum class Kind { text, number, version, handle, path, texts, handles, outHandles };

// The factory functions below fill this aggregate by position, and enumerator() goes as far as the
// fifth field. A new field therefore belongs at the end with a default value. Inserted earlier, it
// would shift what the existing initialisers set.
struct Param {
    // Selects both halves of the comparison: which accessor of Args will hand the argument out,
    // and which branch of argumentBytes() writes the bytes expected for it.
    Kind kind;
    // For strings the name is also the value sent, so renaming a parameter in a row changes both
    // the call and its expected bytes. For a handle that refuses nil it is also what
    // expectRefused() is given. The pointer is not owned, and the rows pass string literals.
    const char* name;
    // The class of a handle.
    const char* type = nullptr;
    // A handle that may be nil goes out as the nil identifier; every other
    // handle refuses nil before anything is sent.
    bool nilAllowed = false;
    // An int that must be one enumerator, where the numbering matters.
    std::optional<uint32_t> value = std::nullopt;
};

// Covers type names as well as plain names. Two strings in one row stay distinguishable because
// each sends its own name: findModel goes out with "name" and then "type", so swapped arguments
// change the bytes.
Param text(const char* name) { return {Kind::text, name}; }
// Leaves `value` empty, so the number sent follows from the position in the row and not from
// anything written here.
Param number(const char* name) { return {Kind::number, name}; }
// The name is documentation in this case: the value sent is versionText whatever the parameter is
// called.
Param version(const char* name) { return {Kind::version, name}; }
// Leaves nilAllowed false, which makes the test repeat the call with this handle nil and expect a
// refusal with nothing sent.
Param handle(const char* type, const char* name) { return {Kind::handle, name, type}; }
// Differs from handle() in the flag alone. The test still repeats the call with this handle nil,
// but expects it to go out and to be answered normally.
Param nilOk(const char* type, const char* name) { return {Kind::handle, name, type, true}; }
// Like version(), sends a fixed value. One such parameter adds three strings to the argument
// bytes, not one.
Param path(const char* name) { return {Kind::path, name}; }
// Here the name becomes the first element of the sequence, and the second is an empty string, so a
// row covers both a filled and an empty element.
Param texts(const char* name) { return {Kind::texts, name}; }
// The nil checks of the test skip sequences. A row with this parameter says nothing about a nil
// element inside the sequence.
Param handles(const char* type, const char* name) { return {Kind::handles, name, type}; }
// Adds no argument bytes, but it does add a sequence to the reply and to the text of the result.
// It still takes up a position, so the parameters behind it are counted past it.
Param outHandles(const char* type, const char* name) { return {Kind::outHandles, name, type}; }
// The nullptr and false only fill the fields before `value`. Because `value` is optional, an
// enumerator numbered 0 can be asked for and is still told apart from an int that takes its number
// from its position.
Param enumerator(const char* name, uint32_t value) { return {Kind::number, name, nullptr, false, value}; }

// `scope` is an item scope read as an XDR long; its stub sets no initial
// value, the table expects noScope (0) after a failed call.
enum class Returns { integer, handle, sequence, location, identifier, scope, nothing };

// One value of this type drives three functions that must agree for each kind: answerBytes()
// encodes the server's answer, answered() gives the text a successful call must show, and preset()
// the text after a failed one.
struct Result {
    // A kind added to the enumeration needs a case in all three functions. Without one they fall
    // through to an empty answer and an empty text.
    Returns kind;
    // The class of a handle or of a sequence's elements.
    const char* type = nullptr;
};

// The kinds without a class are constants, while the two that need one are made by the functions
// below. Both forms let a row name its result in one word or one call.
const Result integer{Returns::integer};
const Result location{Returns::location};
// No class is given, so answerId() falls back to "Object" and the expected identifier reads
// "Object#77".
const Result identifier{Returns::identifier};
const Result scope{Returns::scope};
// For stubs returning void. Both the answered text and the preset are empty, so comparing them
// cannot tell success from failure. For such a row the bytes sent and the messages collected carry
// the test.
const Result nothing{Returns::nothing};
// The class named here is the one the server's answer carries. handleOf("User") answers with
// User#77, and the handle the stub returns must show that same identifier.
Result handleOf(const char* type) { return {Returns::handle, type}; }
// The type is that of the elements, so sequenceOf("User") is answered with one User and must be
// shown as "[User#77]".
Result sequenceOf(const char* type) { return {Returns::sequence, type}; }

// --- Argument values and their bytes ------------------------------------------

// Each string argument is its parameter's name, each int 100 plus its
// position, each version number this text, each handle an object of its class
// numbered 100 plus its position, each path name this text, each sequence of
// strings the parameter's name and an empty string, each sequence of handles
// two objects of its class numbered 100 and 200 plus its position (a sequence
// the call fills holds these two before the call).
const char* const versionText = "2.1";
// The form given to the PathName constructor. It must describe the same path as pathParts, since
// the call is made from this text and the expected bytes from the parts.
const char* const pathText = "doc/spec.txt";
// Written out by hand instead of being taken from a PathName, so the splitting is checked too. The
// slash and the dot of "doc/spec.txt" appear in no part.
const char* const pathParts[] = {"doc", "spec", "txt"};

// Gives each position its own number: 100 for the first argument, 104 for the fifth. Two ints or
// two handles of one class that change places therefore alter the bytes.
uint32_t numberAt(size_t position) { return static_cast<uint32_t>(100 + position); }
// Used for the call and for the expected bytes alike, so both sides agree on a fixed enumerator.
// enumerator("newStatus", 1) yields 1 at position 0, where number() would yield 100.
uint32_t numberOf(const Param& p, size_t position) { return p.value.value_or(numberAt(position)); }
// Call this for the handle kinds alone, because the other factories leave p.type null. Args and
// argumentBytes() both come here, so the object passed and the object expected on the wire have
// the same identifier.
OBID argumentId(const Param& p, size_t position) { return makeId(p.type, numberAt(position)); }
// At position 3 the two elements are numbered 103 and 203. The second number stays clear of those
// given to single handles as long as a row has no more than 100 parameters.
OBID secondId(const Param& p, size_t position) { return makeId(p.type, numberAt(position) + 100); }

// The arguments of one call; the handle at `nilAt` (if any) is nil.
class Args {
public:
    // Keeps a reference to the parameters, so the vector must outlive this object. The test passes
    // the vector of the current row and makes the Args as a temporary for one call. Passing
    // params.size() as nilAt makes no handle nil, since no position equals it.
    Args(const std::vector<Param>& params, size_t nilAt) : params_(params), nilAt_(nilAt) {}

    // After a position or kind error the accessor still returns a harmless value, here the empty
    // string. The call then goes on, and the recorded failure points at the mistaken row.
    String text(size_t i) const { return is(i, Kind::text) ? params_[i].name : ""; }
    // Enumerators come through here as well, since enumerator() makes a parameter of the number
    // kind. The rows cast the int to the enumeration their stub takes.
    int number(size_t i) const { return is(i, Kind::number) ? static_cast<int>(numberOf(params_[i], i)) : 0; }
    // The text is converted to a VersionNumber on return. argumentBytes() expects that same text
    // on the wire as a string.
    VersionNumber version(size_t i) const { return is(i, Kind::version) ? versionText : ""; }
    template <class H>
    H handle(size_t i) const {
        // The kind is checked before the nil position is looked at, so a wrong position is
        // reported in the nil calls too. The class inside the identifier comes from the row's type
        // text and not from H, so the two have to be kept equal when a row is written.
        return is(i, Kind::handle) && i != nilAt_ ? H(argumentId(params_[i], i)) : H();
    }
    // Builds the path from the joined text, so the directory, base name and extension on the wire
    // are the result of PathName's own splitting.
    PathName path(size_t i) const { return is(i, Kind::path) ? PathName(pathText) : PathName(); }
    // Returns a sequence by value, built anew for each call, so nothing a stub does with it can
    // reach the next call of the same row.
    ORB_Sequence<String> texts(size_t i) const {
        ORB_Sequence<String> s;
        if (is(i, Kind::texts)) {
            // The empty second element shows that an empty string still takes its place in the
            // sequence and is not dropped or merged.
            const String all[] = {params_[i].name, ""};
            // The count must match the words({2}) that argumentBytes() writes in front of the
            // elements.
            s.assign(all, 2);
        }
        return s;
    }
    // A sequence sent, or the contents of one the call fills.
    template <class H>
    ORB_Sequence<H> handles(size_t i) const {
        ORB_Sequence<H> s;
        // Both directions are accepted because the call that fills a sequence also needs starting
        // contents. The row with `copied` uses this accessor at position 0 for a sequence it sends
        // and at position 3 for the one to be filled.
        if (is(i, Kind::handles, Kind::outHandles)) {
            // Two different objects, so a stub that sent one element twice or reversed them would
            // not produce the expected bytes.
            const H all[] = {H(argumentId(params_[i], i)), H(secondId(params_[i], i))};
            s.assign(all, 2);
        }
        return s;
    }

private:
    // Catches a call that takes an argument from the wrong position.
    bool is(size_t i, Kind kind, Kind other) const {
        // The bound is tested first, because the kind test reads params_[i]. A lambda asking for
        // more arguments than its row lists is reported here instead of reading past the end.
        if (i < params_.size() && (params_[i].kind == kind || params_[i].kind == other))
            return true;
        // ADD_FAILURE records the failure without leaving the function, which is what allows it in
        // a function returning bool. The fatal assertions return without a value and would not
        // compile here.
        ADD_FAILURE() << "no parameter of that kind at position " << i;
        return false;
    }
    // Passing the kind twice reduces the two-kind test to a single one, so the bound check and the
    // failure text exist once.
    bool is(size_t i, Kind kind) const { return is(i, kind, kind); }

    // A reference to the row's own vector, not a copy. It is what ties a lambda's positions to the
    // parameter list beside it.
    const std::vector<Param>& params_;
    // Compared in handle() and nowhere else in the class. A position that holds another kind has
    // no effect, and neither does one past the end.
    size_t nilAt_;
};

// The argument bytes of the call made with Args(params, nilAt), by hand.
Bytes argumentBytes(const std::vector<Param>& params, size_t nilAt) {
    // Starts empty and stays so for an operation without parameters, or with nothing but a
    // sequence to be filled.
    Bytes b;
    // Arguments travel in the order of the parameter list. For createPhaseBefore this gives the
    // string "name", the string "type", and then the identifier of Phase number 102, or the nil
    // identifier when nilAt is 2.
    for (size_t i = 0; i < params.size(); ++i) {
        const Param& p = params[i];
        switch (p.kind) {
        case Kind::text:
            b = b + xdrString(p.name);
            break;
        case Kind::number:
            // numberOf() is asked here as in Args::number(), so an enumerator with a fixed number
            // is expected with that number and not with its position's.
            b = b + words({numberOf(p, i)});
            break;
        case Kind::version:
            b = b + xdrString(versionText);
            break;
        case Kind::handle:
            // Nil is a real value on the wire: nilId takes the place of the identifier, and the
            // arguments behind it keep their order.
            b = b + (i == nilAt ? nilId : xdrId(argumentId(p, i)));
            break;
        case Kind::path:
            // The three parts follow each other as separate strings with no count in front, unlike
            // a sequence.
            for (const char* part : pathParts)
                b = b + xdrString(part);
            break;
        case Kind::texts:
            // A count and then the elements. For `confSpecs` this is 2, the string "confSpecs" and
            // an empty string.
            b = b + words({2}) + xdrString(p.name) + xdrString("");
            break;
        case Kind::handles:
            // Elements of a sent sequence are bare identifiers. In the reply each element is
            // followed by an opaque field as well, as answerBytes() shows.
            b = b + words({2}) + xdrId(argumentId(p, i)) + xdrId(secondId(p, i));
            break;
        // The case is listed although it writes nothing, so the switch names each kind and a
        // compiler that warns about unhandled enumerators can point out a new one.
        case Kind::outHandles:
            break;
        }
    }
    return b;
}

// --- Results --------------------------------------------------------------------

// A result as text, so that the preset and the answer compare as one value.
std::string named(const OBID& id) {
    // Class and number together identify an object in these tests, for example "User#77". Both the
    // expected texts and the shown results are built here, so the format can be changed in one
    // place.
    return std::string(id.className.chars()) + "#" + std::to_string(id.counter);
}

// The overload for ints also serves the initial scope, which its row casts to int first. The
// simple overloads stand above the templates, because an unqualified call in a template sees the
// overloads declared before it, apart from those found through the argument's own namespaces.
std::string shown(int value) { return std::to_string(value); }
// Gives the text unchanged, so a successful call shows "/repo/data" and a failed one the "." that
// preset() expects.
std::string shown(const Location& l) { return l.chars(); }
// A nil identifier and a nil handle both read "nil", which lets handle and identifier results
// share one case in answered() and in preset().
std::string shown(const OBID& id) { return id.isNil() ? "nil" : named(id); }

// The constraint admits types whose proxy() leads to an obid(), which is how handles are
// recognised without listing their classes. Without it this template would be a candidate for each
// result type and would compete with the other overloads.
template <class H>
    requires requires(const H& h) { h.proxy()->obid(); }
std::string shown(const H& h) {
    // Nil is tested first so that the proxy of a nil handle is never followed. A failed call
    // returning a nil handle thus shows "nil" instead of crashing the test.
    return h.isNil() ? "nil" : named(h.proxy()->obid());
}

// Has to stand below the overloads for handles and strings of the elements, and above the one for
// pairs, which calls it for its second half.
template <class T>
std::string shown(const ORB_Sequence<T>& s) {
    std::string all = "[";
    // The separator goes in front of each element but the first. No elements give "[]", one gives
    // "[User#77]", and two give "[FileVersion#103 FileVersion#203]".
    for (int i = 0; i < s.count; ++i)
        all.append(i ? " " : "").append(shown(s.at(i)));
    return all + "]";
}

// A result and what the call filled in.
template <class R, class S>
std::string shown(const std::pair<R, S>& both) {
    // The single space matches the " [" with which answeredBy() and presetOf() add a filled
    // sequence. Changing it here alone would fail the row with `copied` on text.
    return shown(both.first) + " " + shown(both.second);
}

// What the server answers for a result of the kind: one object numbered 77.
OBID answerId(const char* type) { return makeId(type ? type : "Object", 77); }
// Lets a result and a parameter share one numbering. 77 differs from the object called, numbered
// 1, and from the arguments, numbered from 100, so a stub that returned one of those by mistake
// would be noticed.
OBID answerId(const Result& r) { return answerId(r.type); }

// Each branch must encode the value that answered() spells out for the same kind. The values
// differ from those of preset(), so a stub that ignored the reply and returned its preset would
// fail the first comparison.
Bytes answerBytes(const Result& r) {
    switch (r.kind) {
    case Returns::integer:
        // Any number but -1 would serve, since -1 is what a failed call leaves.
        return words({7});
    case Returns::handle:
        // A returned handle is an identifier followed by an opaque field, which is empty here.
        // Leaving the field out would make the reply shorter than the form used for handles
        // throughout this table.
        return xdrId(answerId(r)) + xdrOpaque(Bytes{});
    case Returns::sequence:
        // One element behind its count, in the same form as a single handle.
        return words({1}) + xdrId(answerId(r)) + xdrOpaque(Bytes{});
    case Returns::location:
        return xdrString("/repo/data");
    case Returns::identifier:
        // An identifier result has no opaque field behind it, which is the difference on the wire
        // between this kind and a handle.
        return xdrId(answerId(r));
    case Returns::scope:
        // Chosen to differ from the 0 expected after a failure.
        return words({3});
    case Returns::nothing:
        break;
    }
    // Reached for a void operation: its reply has no result bytes.
    return {};
}

// The counterpart of answerBytes() in text form. The two are written separately, so a value
// changed in one has to be changed in the other.
std::string answered(const Result& r) {
    switch (r.kind) {
    case Returns::integer:
        return "7";
    case Returns::handle:
    case Returns::identifier:
        // Handle and identifier share this line because both are shown by class and number. Their
        // difference in encoding has already been handled in answerBytes().
        return named(answerId(r));
    case Returns::sequence:
        return std::string("[").append(named(answerId(r))).append("]");
    case Returns::location:
        return "/repo/data";
    case Returns::scope:
        return "3";
    case Returns::nothing:
        break;
    }
    // The empty text equals what on() returns for a void stub, so the comparison holds for that
    // kind as well.
    return "";
}

// The expected outcome of two different failures: a handle refused before sending, and a
// connection that is turned down. The caller of a stub sees the same value in both cases.
std::string preset(const Result& r) {
    switch (r.kind) {
    case Returns::integer:
        return "-1";
    case Returns::handle:
    case Returns::identifier:
        // Also covers the identifier result, because shown() writes a nil identifier in the same
        // way.
        return "nil";
    case Returns::sequence:
        // An empty sequence, not one holding a nil handle.
        return "[]";
    case Returns::location:
        return ".";
    case Returns::scope:
        return "0";
    case Returns::nothing:
        break;
    }
    return "";
}

// --- The table -------------------------------------------------------------------

// Calls the row's stub on the object and shows what it returned.
using Call = std::function<std::string(const OBID& self, const Args& a)>;

// Turns a row's typed lambda into the uniform Call. H is named by the row and F is deduced. The
// handle class and the stub's return type vanish behind std::function, so rows of different
// classes fit in one vector.
template <class H, class F>
Call on(F f) {
    // `f` is captured by value because the Call is stored in the table long after the lambda
    // passed in has gone.
    return [f](const OBID& self, const Args& a) {
        // The handle is made anew from the identifier on each call, so a row keeps no object
        // between the calls the test makes with it.
        const H h(self);
        // A void result cannot be passed to shown(), so that branch must be removed at compile
        // time. An ordinary if would leave shown(f(h, a)) to be compiled for clientSecurityLevel
        // and fail.
        if constexpr (std::is_void_v<std::invoke_result_t<F, const H&, const Args&>>) {
            f(h, a);
            // A std::string and not a literal, so this branch has the same return type as the
            // other and matches the signature of Call.
            return std::string();
        } else {
            // The overload is picked by the type the stub returns, so a stub whose type has no
            // shown() stops the build here.
            return shown(f(h, a));
        }
    };
}

// An aggregate filled by position in the table. The fields are used together: `interface` and
// `index` find the descriptor entry and name the test, `params` gives the expected bytes, and
// `call` makes the real call to compare with them.
struct Row {
    // The interface that declares the operation. It is looked up with findBinding() and expected
    // in the call. It is also the class of the object called, unless objectClass names another.
    const char* interface;
    // Compared with the index stored in the descriptor's entry, not with its place in the array.
    // Together with the interface it forms the test's name, so the pair may appear once in the
    // table.
    uint32_t index;
    // Must equal the descriptor's text character for character, spaces included. It is compared as
    // a whole and never parsed, so `params` has to be written to agree with it by hand.
    const char* signature;
    // What the reply begins with and what the shown text begins with. The sequences a call fills
    // come after it in both.
    Result result;
    // In wire order. The positions the lambda passes to Args count in this list.
    std::vector<Param> params;
    // Runs several times per row: once answered, once for each handle argument with that handle
    // nil, and once with connections refused. It must therefore do nothing but make the call and
    // return what it gave.
    Call call;
    // The class of the object called, when it inherits the operation.
    const char* objectClass = nullptr;
};

// The reply, and what the call shows: the result, then each sequence the
// call fills, from the reply (one object numbered 77) or, when the call
// failed, as it was.
Bytes replyBytes(const Row& row) {
    // The result stands first and the filled sequences after it in parameter order. For the row
    // with `copied` the reply is 7, a count of 1, the identifier FileVersion#77 and an empty
    // opaque field.
    Bytes b = answerBytes(row.result);
    for (const Param& p : row.params)
        if (p.kind == Kind::outHandles)
            b = b + words({1}) + xdrId(answerId(p.type)) + xdrOpaque(Bytes{});
    return b;
}

// Reads the reply of replyBytes() back as text. For the row with `copied` it is "7
// [FileVersion#77]": the two elements from before the call must be gone, so a stub that appended
// to the sequence would fail.
std::string answeredBy(const Row& row) {
    std::string all = answered(row.result);
    for (const Param& p : row.params)
        if (p.kind == Kind::outHandles)
            all += " [" + named(answerId(p.type)) + "]";
    return all;
}

// For the row with `copied` this is "-1 [FileVersion#103 FileVersion#203]". A stub that cleared
// the sequence before finding out that it could not send would not match.
std::string presetOf(const Row& row) {
    std::string all = preset(row.result);
    // Runs by index because the numbers of the starting elements depend on the parameter's
    // position.
    for (size_t i = 0; i < row.params.size(); ++i)
        if (row.params[i].kind == Kind::outHandles)
            all += " [" + named(argumentId(row.params[i], i)) + " " + named(secondId(row.params[i], i)) + "]";
    return all;
}

// How a failing row is named in the test's output.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.interface << " " << row.index << " \"" << row.signature << "\"";
}

using A = const Args&;

// Read a row across: the parameter at place i is what a.kind(i) takes in its lambda. Args::is()
// reports a lambda and a list that disagree in kind, but two parameters of the same kind are kept
// apart by their values. Overloads share a name and are told apart by index and signature, and the
// types the lambda passes decide which stub is called.
const std::vector<Row> rows = {
    // Corporate
    {"Corporate", 1, "projects()", sequenceOf("Project"), {},
     on<Corporate>([](const Corporate& h, A) { return h->projects(); })},
    {"Corporate", 2, "models()", sequenceOf("Model"), {},
     on<Corporate>([](const Corporate& h, A) { return h->models(); })},
    {"Corporate", 3, "corporateGroups()", sequenceOf("CorporateGroup"), {},
     on<Corporate>([](const Corporate& h, A) { return h->corporateGroups(); })},
    {"Corporate", 4, "users()", sequenceOf("User"), {},
     on<Corporate>([](const Corporate& h, A) { return h->users(); })},
    {"Corporate", 5, "roles()", sequenceOf("Role"), {},
     on<Corporate>([](const Corporate& h, A) { return h->roles(); })},
    {"Corporate", 6, "destroy()", integer, {},
     on<Corporate>([](const Corporate& h, A) { return h->destroy(); })},
    {"Corporate", 7, "findUser(String const & name)", handleOf("User"), {text("name")},
     on<Corporate>([](const Corporate& h, A a) { return h->findUser(a.text(0)); })},
    {"Corporate", 8, "removeUser(User const & user)", integer, {handle("User", "user")},
     on<Corporate>([](const Corporate& h, A a) { return h->removeUser(a.handle<User>(0)); })},
    {"Corporate", 9, "currentUser()", handleOf("User"), {},
     on<Corporate>([](const Corporate& h, A) { return h->currentUser(); })},
    {"Corporate", 10, "createUser(String const & name)", handleOf("User"), {text("name")},
     on<Corporate>([](const Corporate& h, A a) { return h->createUser(a.text(0)); })},
    {"Corporate", 11, "findRole(String const & name)", handleOf("Role"), {text("name")},
     on<Corporate>([](const Corporate& h, A a) { return h->findRole(a.text(0)); })},
    {"Corporate", 12, "removeRole(Role const & role)", integer, {handle("Role", "role")},
     on<Corporate>([](const Corporate& h, A a) { return h->removeRole(a.handle<Role>(0)); })},
    {"Corporate", 13, "createRole(String const & name)", handleOf("Role"), {text("name")},
     on<Corporate>([](const Corporate& h, A a) { return h->createRole(a.text(0)); })},
    {"Corporate", 14, "findProject(String const & name)", handleOf("Project"), {text("name")},
     on<Corporate>([](const Corporate& h, A a) { return h->findProject(a.text(0)); })},
    {"Corporate", 15, "createProject(String const & name)", handleOf("Project"), {text("name")},
     on<Corporate>([](const Corporate& h, A a) { return h->createProject(a.text(0)); })},
    {"Corporate", 16, "findModel(String const & name, String const & type)", handleOf("Model"),
     {text("name"), text("type")},
     on<Corporate>([](const Corporate& h, A a) { return h->findModel(a.text(0), a.text(1)); })},
    {"Corporate", 17, "createModel(String const & name, String const & type)", handleOf("Model"),
     {text("name"), text("type")},
     on<Corporate>([](const Corporate& h, A a) { return h->createModel(a.text(0), a.text(1)); })},
    {"Corporate", 18, "findCorporateGroup(String const & name)", handleOf("CorporateGroup"),
     {text("name")},
     on<Corporate>([](const Corporate& h, A a) { return h->findCorporateGroup(a.text(0)); })},
    {"Corporate", 19, "removeCorporateGroup(CorporateGroup const & cg)", integer,
     {handle("CorporateGroup", "cg")},
     on<Corporate>([](const Corporate& h, A a) {
         // The wire carries CorporateGroup number 100 as the single argument. In the nil
         // repetition the call must be refused and return -1.
         return h->removeCorporateGroup(a.handle<CorporateGroup>(0));
     })},
    {"Corporate", 20, "createCustomFileVersion(String const & name, FileType const & type)",
     handleOf("CustomFileVersion"), {text("name"), text("type")},
     on<Corporate>([](const Corporate& h, A a) { return h->createCustomFileVersion(a.text(0), a.text(1)); })},
    {"Corporate", 21, "clientSecurityLevel(SecurityLevel const & newLevel)", nothing,
     {nilOk("SecurityLevel", "newLevel")},
     on<Corporate>([](const Corporate& h, A a) { h->clientSecurityLevel(a.handle<SecurityLevel>(0)); })},
    {"Corporate", 22, "getSMFactoryId()", identifier, {},
     on<Corporate>([](const Corporate& h, A) { return h->getSMFactoryId(); })},

    // Project
    {"Project", 1, "configs()", sequenceOf("Config"), {},
     on<Project>([](const Project& h, A) { return h->configs(); })},
    {"Project", 2, "configVersions()", sequenceOf("ConfigVersion"), {},
     on<Project>([](const Project& h, A) { return h->configVersions(); })},
    {"Project", 3, "phases()", sequenceOf("Phase"), {},
     on<Project>([](const Project& h, A) { return h->phases(); })},
    {"Project", 4, "destroy()", integer, {}, on<Project>([](const Project& h, A) { return h->destroy(); })},
    {"Project", 5, "findConfig(String const & name)", handleOf("Config"), {text("name")},
     on<Project>([](const Project& h, A a) { return h->findConfig(a.text(0)); })},
    {"Project", 6, "createConfig(String const & name)", handleOf("Config"), {text("name")},
     on<Project>([](const Project& h, A a) { return h->createConfig(a.text(0)); })},
    {"Project", 7, "findConfigVersion(String const & name, VersionNumber const & nr)",
     handleOf("ConfigVersion"), {text("name"), version("nr")},
     on<Project>([](const Project& h, A a) { return h->findConfigVersion(a.text(0), a.version(1)); })},
    {"Project", 8, "createConfigVersion(Config const & config)", handleOf("ConfigVersion"),
     {handle("Config", "config")},
     on<Project>([](const Project& h, A a) { return h->createConfigVersion(a.handle<Config>(0)); })},
    {"Project", 9, "createConfigVersion(String const & name)", handleOf("ConfigVersion"), {text("name")},
     on<Project>([](const Project& h, A a) { return h->createConfigVersion(a.text(0)); })},
    {"Project", 10, "remove(ConfigVersion const & configVersion)", integer,
     {handle("ConfigVersion", "configVersion")},
     on<Project>([](const Project& h, A a) { return h->remove(a.handle<ConfigVersion>(0)); })},
    {"Project", 11, "findPhase(String const & name, PhaseType const & type)", handleOf("Phase"),
     {text("name"), text("type")},
     on<Project>([](const Project& h, A a) { return h->findPhase(a.text(0), a.text(1)); })},
    {"Project", 12, "firstPhase()", handleOf("Phase"), {},
     on<Project>([](const Project& h, A) { return h->firstPhase(); })},
    {"Project", 13, "lastPhase()", handleOf("Phase"), {},
     on<Project>([](const Project& h, A) { return h->lastPhase(); })},
    {"Project", 14, "createFirstPhase(String const & name, PhaseType const & type)", handleOf("Phase"),
     {text("name"), text("type")},
     on<Project>([](const Project& h, A a) { return h->createFirstPhase(a.text(0), a.text(1)); })},
    {"Project", 15, "createPhaseBefore(String const & name, PhaseType const & type, Phase const & next)",
     handleOf("Phase"), {text("name"), text("type"), nilOk("Phase", "next")},
     on<Project>([](const Project& h, A a) {
         // A nil `next` is passed on here, so the same row is sent twice: with Phase number 102
         // and then with the nil identifier in its place. The similar operation of ConfigVersion
         // refuses nil.
         return h->createPhaseBefore(a.text(0), a.text(1), a.handle<Phase>(2));
     })},
    {"Project", 16,
     "createPhaseBehind(String const & name, PhaseType const & type, Phase const & previous)",
     handleOf("Phase"), {text("name"), text("type"), nilOk("Phase", "previous")},
     on<Project>([](const Project& h, A a) {
         // `previous` may be nil like `next` in the row above. The two operations take the same
         // arguments apart from that name, so the index is what separates them on the wire.
         return h->createPhaseBehind(a.text(0), a.text(1), a.handle<Phase>(2));
     })},
    {"Project", 17, "findItem(String const & name, ItemType const & type, Item qual)", handleOf("Item"),
     {text("name"), text("type"), nilOk("Item", "qual")},
     on<Project>([](const Project& h, A a) { return h->findItem(a.text(0), a.text(1), a.handle<Item>(2)); })},
    {"Project", 18, "findCreateItem(String const & name, ItemType const & type, Item qual)",
     handleOf("Item"), {text("name"), text("type"), nilOk("Item", "qual")},
     on<Project>([](const Project& h, A a) {
         // The descriptor writes `Item qual` without const and reference, unlike the other
         // handles, and the signature text must keep that. Its encoding is still that of an
         // ordinary handle, and nil is allowed.
         return h->findCreateItem(a.text(0), a.text(1), a.handle<Item>(2));
     })},
    {"Project", 19, "createCustomFileVersion(String const & name, FileType const & type)",
     handleOf("CustomFileVersion"), {text("name"), text("type")},
     on<Project>([](const Project& h, A a) { return h->createCustomFileVersion(a.text(0), a.text(1)); })},
    {"Project", 20, "remove(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<Project>([](const Project& h, A a) { return h->remove(a.handle<CustomFileVersion>(0)); })},
    {"Project", 21, "nameStub(String const & newName)", integer, {text("newName")},
     on<Project>([](const Project& h, A a) { return h->nameStub(a.text(0)); })},
    {"Project", 22, "repositoryDirectory()", location, {},
     on<Project>([](const Project& h, A) { return h->repositoryDirectory(); })},
    {"Project", 23, "definedCorporateGroupVersions()", sequenceOf("CorporateGroupVersion"), {},
     on<Project>([](const Project& h, A) { return h->definedCorporateGroupVersions(); })},
    {"Project", 24, "reusedCorporateGroupVersions()", sequenceOf("CorporateGroupVersion"), {},
     on<Project>([](const Project& h, A) { return h->reusedCorporateGroupVersions(); })},
    {"Project", 25, "offline()", integer, {}, on<Project>([](const Project& h, A) { return h->offline(); })},
    {"Project", 26, "online()", integer, {}, on<Project>([](const Project& h, A) { return h->online(); })},
    {"Project", 27, "isOperable()", integer, {},
     on<Project>([](const Project& h, A) { return h->isOperable(); })},
    {"Project", 28, "ownerId()", integer, {}, on<Project>([](const Project& h, A) { return h->ownerId(); })},

    // ProjectList
    {"ProjectList", 1, "find(String const & name)", handleOf("Project"), {text("name")},
     on<ProjectList>([](const ProjectList& h, A a) { return h->find(a.text(0)); })},

    // Config
    {"Config", 1, "configVersions()", sequenceOf("ConfigVersion"), {},
     on<Config>([](const Config& h, A) { return h->configVersions(); })},
    {"Config", 2, "nameStub(String const & newName)", integer, {text("newName")},
     on<Config>([](const Config& h, A a) { return h->nameStub(a.text(0)); })},

    // ConfigList
    {"ConfigList", 1, "find(String const & name)", handleOf("Config"), {text("name")},
     on<ConfigList>([](const ConfigList& h, A a) { return h->find(a.text(0)); })},

    // Phase
    {"Phase", 1, "phaseVersions()", sequenceOf("PhaseVersion"), {},
     on<Phase>([](const Phase& h, A) { return h->phaseVersions(); })},
    {"Phase", 2, "systems()", sequenceOf("System"), {}, on<Phase>([](const Phase& h, A) { return h->systems(); })},
    {"Phase", 3, "phaseVersions(Config const & config)", sequenceOf("PhaseVersion"),
     {handle("Config", "config")},
     on<Phase>([](const Phase& h, A a) { return h->phaseVersions(a.handle<Config>(0)); })},
    {"Phase", 4, "moveBefore(Phase const & other)", integer, {handle("Phase", "other")},
     on<Phase>([](const Phase& h, A a) { return h->moveBefore(a.handle<Phase>(0)); })},
    {"Phase", 5, "moveBehind(Phase const & other)", integer, {handle("Phase", "other")},
     on<Phase>([](const Phase& h, A a) { return h->moveBehind(a.handle<Phase>(0)); })},
    {"Phase", 6, "findSystem(String const & name, SystemType const & type)", handleOf("System"),
     {text("name"), text("type")},
     on<Phase>([](const Phase& h, A a) { return h->findSystem(a.text(0), a.text(1)); })},
    {"Phase", 7, "findSystem(Item const & item, SystemType const & type)", handleOf("System"),
     {handle("Item", "item"), text("type")},
     on<Phase>([](const Phase& h, A a) { return h->findSystem(a.handle<Item>(0), a.text(1)); })},
    {"Phase", 8,
     "createSystem(String const & name, ItemType const & itemType, SystemType const & type, int defineItem)",
     handleOf("System"), {text("name"), text("itemType"), text("type"), number("defineItem")},
     on<Phase>([](const Phase& h, A a) {
         // Three strings in a row, sent as "name", "itemType" and "type". The item type and the
         // system type could be swapped without a complaint from Args, but the bytes would differ.
         // The int goes out as 103.
         return h->createSystem(a.text(0), a.text(1), a.text(2), a.number(3));
     })},
    {"Phase", 9, "createSystem(Item const & item, SystemType const & type, int defineItem)",
     handleOf("System"), {handle("Item", "item"), text("type"), number("defineItem")},
     on<Phase>([](const Phase& h, A a) {
         // The overload taking an item has one argument fewer, so `defineItem` moves to position 2
         // and is sent as 102.
         return h->createSystem(a.handle<Item>(0), a.text(1), a.number(2));
     })},
    {"Phase", 10, "selectedVersion(ConfigVersion const & context)", handleOf("PhaseVersion"),
     {handle("ConfigVersion", "context")},
     on<Phase>([](const Phase& h, A a) { return h->selectedVersion(a.handle<ConfigVersion>(0)); })},

    // PhaseList
    {"PhaseList", 1, "find(String const & name, PhaseType const & type)", handleOf("Phase"),
     {text("name"), text("type")},
     on<PhaseList>([](const PhaseList& h, A a) { return h->find(a.text(0), a.text(1)); })},
    {"PhaseList", 2, "first()", handleOf("Phase"), {},
     on<PhaseList>([](const PhaseList& h, A) { return h->first(); })},
    {"PhaseList", 3, "last()", handleOf("Phase"), {},
     on<PhaseList>([](const PhaseList& h, A) { return h->last(); })},

    // ConfigVersion
    {"ConfigVersion", 1, "phaseVersions()", sequenceOf("PhaseVersion"), {},
     on<ConfigVersion>([](const ConfigVersion& h, A) { return h->phaseVersions(); })},
    {"ConfigVersion", 2, "phaseVersionLinks()", sequenceOf("ConfigPhaseLink"), {},
     on<ConfigVersion>([](const ConfigVersion& h, A) { return h->phaseVersionLinks(); })},
    {"ConfigVersion", 3, "derivedConfigVersions()", sequenceOf("ConfigVersion"), {},
     on<ConfigVersion>([](const ConfigVersion& h, A) { return h->derivedConfigVersions(); })},
    {"ConfigVersion", 4, "deriveStub()", handleOf("ConfigVersion"), {},
     on<ConfigVersion>([](const ConfigVersion& h, A) { return h->deriveStub(); })},
    {"ConfigVersion", 5, "copyStub(ConfigVersion const & other)", integer,
     {handle("ConfigVersion", "other")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->copyStub(a.handle<ConfigVersion>(0)); })},
    {"ConfigVersion", 6, "freezeStub(String const & comments)", integer, {text("comments")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->freezeStub(a.text(0)); })},
    {"ConfigVersion", 7, "findPhaseVersion(String const & name, PhaseType const & type)",
     handleOf("PhaseVersion"), {text("name"), text("type")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->findPhaseVersion(a.text(0), a.text(1)); })},
    {"ConfigVersion", 8, "findPhaseVersion(Phase const & phase)", handleOf("PhaseVersion"),
     {handle("Phase", "phase")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->findPhaseVersion(a.handle<Phase>(0)); })},
    {"ConfigVersion", 9, "findPhaseVersionLink(PhaseVersion const & version)", handleOf("ConfigPhaseLink"),
     {handle("PhaseVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) {
         // The class of the handle selects the stub. With PhaseVersion the call must go out under
         // index 9, while a Phase leads to index 10 and two strings to index 11.
         return h->findPhaseVersionLink(a.handle<PhaseVersion>(0));
     })},
    {"ConfigVersion", 10, "findPhaseVersionLink(Phase const & phase)", handleOf("ConfigPhaseLink"),
     {handle("Phase", "phase")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->findPhaseVersionLink(a.handle<Phase>(0)); })},
    {"ConfigVersion", 11, "findPhaseVersionLink(String const & name, PhaseType const & type)",
     handleOf("ConfigPhaseLink"), {text("name"), text("type")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) {
         // The version is described by name and type instead of by a handle. There is no handle to
         // be nil, so this row has no refusal to check.
         return h->findPhaseVersionLink(a.text(0), a.text(1));
     })},
    {"ConfigVersion", 12, "firstPhaseVersion()", handleOf("PhaseVersion"), {},
     on<ConfigVersion>([](const ConfigVersion& h, A) { return h->firstPhaseVersion(); })},
    {"ConfigVersion", 13, "lastPhaseVersion()", handleOf("PhaseVersion"), {},
     on<ConfigVersion>([](const ConfigVersion& h, A) { return h->lastPhaseVersion(); })},
    {"ConfigVersion", 14, "createPhaseVersion(String const & name, PhaseType const & type)",
     handleOf("PhaseVersion"), {text("name"), text("type")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->createPhaseVersion(a.text(0), a.text(1)); })},
    {"ConfigVersion", 15,
     "createPhaseVersionBefore(String const & name, PhaseType const & type, Phase const & next)",
     handleOf("PhaseVersion"), {text("name"), text("type"), handle("Phase", "next")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) {
         // Unlike createPhaseBefore in Project, `next` must not be nil here. The repetition with a
         // nil handle has to end in the preset with nothing sent.
         return h->createPhaseVersionBefore(a.text(0), a.text(1), a.handle<Phase>(2));
     })},
    {"ConfigVersion", 16,
     "createPhaseVersionBehind(String const & name, PhaseType const & type, Phase const & previous)",
     handleOf("PhaseVersion"), {text("name"), text("type"), handle("Phase", "previous")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) {
         // `previous` is required too, so the row uses handle() where the matching row of Project
         // uses nilOk().
         return h->createPhaseVersionBehind(a.text(0), a.text(1), a.handle<Phase>(2));
     })},
    {"ConfigVersion", 17, "deriveStub(PhaseVersion const & version)", handleOf("PhaseVersion"),
     {handle("PhaseVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->deriveStub(a.handle<PhaseVersion>(0)); })},
    {"ConfigVersion", 18, "selectStub(PhaseVersion const & version, LinkObject::LinkStatus status)",
     integer, {handle("PhaseVersion", "version"), number("status")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) {
         // The status is 101, the number of its position, without regard to which enumerators
         // exist. The row checks that the number is carried unchanged, and the cast is there to
         // satisfy the parameter type.
         return h->selectStub(a.handle<PhaseVersion>(0), static_cast<LinkObject::LinkStatus>(a.number(1)));
     })},
    {"ConfigVersion", 19, "deselectStub(PhaseVersion const & version)", integer,
     {handle("PhaseVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->deselectStub(a.handle<PhaseVersion>(0)); })},
    {"ConfigVersion", 20, "removeStub(PhaseVersion const & version)", integer,
     {handle("PhaseVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->removeStub(a.handle<PhaseVersion>(0)); })},
    {"ConfigVersion", 21, "derive(CustomFileVersion const & version)", handleOf("CustomFileVersion"),
     {handle("CustomFileVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->derive(a.handle<CustomFileVersion>(0)); })},
    {"ConfigVersion", 22, "copy(CustomFileVersion const & version)", handleOf("CustomFileVersion"),
     {handle("CustomFileVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->copy(a.handle<CustomFileVersion>(0)); })},
    {"ConfigVersion", 23, "select(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->select(a.handle<CustomFileVersion>(0)); })},
    {"ConfigVersion", 24, "deselect(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->deselect(a.handle<CustomFileVersion>(0)); })},
    {"ConfigVersion", 25, "remove(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->remove(a.handle<CustomFileVersion>(0)); })},
    {"ConfigVersion", 26, "createCustomFileVersion(String const & name, FileType const & type)",
     handleOf("CustomFileVersion"), {text("name"), text("type")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) {
         // The same signature appears in several interfaces under different indexes: 26 here, 20
         // in Corporate and 19 in Project. A stub that borrowed the index of another class would
         // fail on the call's bytes.
         return h->createCustomFileVersion(a.text(0), a.text(1));
     })},

    // ConfigVersionList
    {"ConfigVersionList", 1, "find(VersionNumber const & nr)", handleOf("ConfigVersion"), {version("nr")},
     on<ConfigVersionList>([](const ConfigVersionList& h, A a) { return h->find(a.version(0)); })},

    // ConfigPhaseLinkList
    {"ConfigPhaseLinkList", 1, "phaseVersions()", sequenceOf("PhaseVersion"), {},
     on<ConfigPhaseLinkList>([](const ConfigPhaseLinkList& h, A) { return h->phaseVersions(); })},
    {"ConfigPhaseLinkList", 2, "project()", handleOf("Project"), {},
     on<ConfigPhaseLinkList>([](const ConfigPhaseLinkList& h, A) { return h->project(); })},
    {"ConfigPhaseLinkList", 3, "find(PhaseVersion const & version)", handleOf("ConfigPhaseLink"),
     {handle("PhaseVersion", "version")},
     on<ConfigPhaseLinkList>([](const ConfigPhaseLinkList& h, A a) {
         // The lists have several overloads of find(), and the argument type alone picks one. A
         // PhaseVersion must go out as index 3.
         return h->find(a.handle<PhaseVersion>(0));
     })},
    {"ConfigPhaseLinkList", 4, "find(Phase const & phase)", handleOf("ConfigPhaseLink"),
     {handle("Phase", "phase")},
     on<ConfigPhaseLinkList>([](const ConfigPhaseLinkList& h, A a) { return h->find(a.handle<Phase>(0)); })},
    {"ConfigPhaseLinkList", 5, "find(String const & name, PhaseType const & type)", handleOf("ConfigPhaseLink"),
     {text("name"), text("type")},
     on<ConfigPhaseLinkList>([](const ConfigPhaseLinkList& h, A a) { return h->find(a.text(0), a.text(1)); })},

    // PhaseVersion
    {"PhaseVersion", 1, "configVersions()", sequenceOf("ConfigVersion"), {},
     on<PhaseVersion>([](const PhaseVersion& h, A) { return h->configVersions(); })},
    {"PhaseVersion", 2, "configVersionLinks()", sequenceOf("ConfigPhaseLink"), {},
     on<PhaseVersion>([](const PhaseVersion& h, A) { return h->configVersionLinks(); })},
    {"PhaseVersion", 3, "systemVersions()", sequenceOf("SystemVersion"), {},
     on<PhaseVersion>([](const PhaseVersion& h, A) { return h->systemVersions(); })},
    {"PhaseVersion", 4, "systemVersionLinks()", sequenceOf("PhaseSystemLink"), {},
     on<PhaseVersion>([](const PhaseVersion& h, A) { return h->systemVersionLinks(); })},
    {"PhaseVersion", 5, "derivedPhaseVersions()", sequenceOf("PhaseVersion"), {},
     on<PhaseVersion>([](const PhaseVersion& h, A) { return h->derivedPhaseVersions(); })},
    {"PhaseVersion", 6, "previous(ConfigVersion const & configV)", handleOf("PhaseVersion"),
     {handle("ConfigVersion", "configV")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->previous(a.handle<ConfigVersion>(0)); })},
    {"PhaseVersion", 7, "next(ConfigVersion const & configV)", handleOf("PhaseVersion"),
     {handle("ConfigVersion", "configV")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->next(a.handle<ConfigVersion>(0)); })},
    {"PhaseVersion", 8, "copyStub(PhaseVersion const & other)", integer, {handle("PhaseVersion", "other")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->copyStub(a.handle<PhaseVersion>(0)); })},
    {"PhaseVersion", 9, "freezeStub(String const & comments)", integer, {text("comments")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->freezeStub(a.text(0)); })},
    {"PhaseVersion", 10, "findSystemVersion(System const & system)", handleOf("SystemVersion"),
     {handle("System", "system")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->findSystemVersion(a.handle<System>(0)); })},
    {"PhaseVersion", 11, "findSystemVersion(String const & name, SystemType const & type)",
     handleOf("SystemVersion"), {text("name"), text("type")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->findSystemVersion(a.text(0), a.text(1)); })},
    {"PhaseVersion", 12, "findSystemVersion(Item const & item, SystemType const & type)",
     handleOf("SystemVersion"), {handle("Item", "item"), text("type")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         // A handle and then a string: Item number 100 followed by "type". The overload with two
         // strings has the index before this one.
         return h->findSystemVersion(a.handle<Item>(0), a.text(1));
     })},
    {"PhaseVersion", 13, "findSystemVersionLink(SystemVersion const & version)", handleOf("PhaseSystemLink"),
     {handle("SystemVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         // Takes a SystemVersion where the next row takes a System. Both handles are numbered 100,
         // so the identifiers differ by class alone, and the calls also by index.
         return h->findSystemVersionLink(a.handle<SystemVersion>(0));
     })},
    {"PhaseVersion", 14, "findSystemVersionLink(System const & system)", handleOf("PhaseSystemLink"),
     {handle("System", "system")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->findSystemVersionLink(a.handle<System>(0)); })},
    {"PhaseVersion", 15, "findSystemVersionLink(String const & name, SystemType const & type)",
     handleOf("PhaseSystemLink"), {text("name"), text("type")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->findSystemVersionLink(a.text(0), a.text(1)); })},
    {"PhaseVersion", 16, "findSystemVersionLink(Item const & item, SystemType const & type)",
     handleOf("PhaseSystemLink"), {handle("Item", "item"), text("type")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         // The fourth way to find a link, by item and type. Only the first of the two arguments
         // can be nil, so one refusal is checked.
         return h->findSystemVersionLink(a.handle<Item>(0), a.text(1));
     })},
    {"PhaseVersion", 17,
     "createSystemVersion(String const & name, ItemType const & itemType, SystemType const & type, "
     "ConfigVersion const & configVersion, int itemDef)",
     handleOf("SystemVersion"),
     {text("name"), text("itemType"), text("type"), handle("ConfigVersion", "configVersion"), number("itemDef")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         // Five arguments of three kinds: the strings "name", "itemType" and "type", then
         // ConfigVersion number 103, then the int 104. The handle stands in the middle, so a
         // refusal must come before the strings ahead of it have been sent.
         return h->createSystemVersion(a.text(0), a.text(1), a.text(2), a.handle<ConfigVersion>(3), a.number(4));
     })},
    {"PhaseVersion", 18,
     "createSystemVersion(Item const & item, SystemType const & type, ConfigVersion const & configVersion, "
     "int itemDef)",
     handleOf("SystemVersion"),
     {handle("Item", "item"), text("type"), handle("ConfigVersion", "configVersion"), number("itemDef")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         // With an item in place of the name and item type the later arguments move up by one:
         // ConfigVersion number 102 and the int 103. Two handles mean two separate nil calls.
         return h->createSystemVersion(a.handle<Item>(0), a.text(1), a.handle<ConfigVersion>(2), a.number(3));
     })},
    {"PhaseVersion", 19, "deriveStub(SystemVersion const & version, ConfigVersion const & configVersion)",
     handleOf("SystemVersion"), {handle("SystemVersion", "version"), handle("ConfigVersion", "configVersion")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         // Both handles are required, and each is made nil in turn while the other stays valid.
         // This shows that the second is checked as well as the first.
         return h->deriveStub(a.handle<SystemVersion>(0), a.handle<ConfigVersion>(1));
     })},
    {"PhaseVersion", 20, "copyStub(SystemVersion const & version, ConfigVersion const & configVersion)",
     handleOf("SystemVersion"), {handle("SystemVersion", "version"), handle("ConfigVersion", "configVersion")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         // Takes the same arguments as deriveStub in the row above and returns the same class. The
         // index, 20 against 19, is what tells the two calls apart.
         return h->copyStub(a.handle<SystemVersion>(0), a.handle<ConfigVersion>(1));
     })},
    {"PhaseVersion", 21, "selectStub(SystemVersion const & version, LinkObject::LinkStatus status)",
     integer, {handle("SystemVersion", "version"), number("status")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         // The handle comes first and the status second, sent as SystemVersion number 100 and the
         // int 101.
         return h->selectStub(a.handle<SystemVersion>(0), static_cast<LinkObject::LinkStatus>(a.number(1)));
     })},
    {"PhaseVersion", 22, "deselectStub(SystemVersion const & version)", integer,
     {handle("SystemVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->deselectStub(a.handle<SystemVersion>(0)); })},
    {"PhaseVersion", 23, "removeStub(SystemVersion const & version)", integer,
     {handle("SystemVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->removeStub(a.handle<SystemVersion>(0)); })},
    {"PhaseVersion", 24, "derive(CustomFileVersion const & version)", handleOf("CustomFileVersion"),
     {handle("CustomFileVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->derive(a.handle<CustomFileVersion>(0)); })},
    {"PhaseVersion", 25, "copy(CustomFileVersion const & version)", handleOf("CustomFileVersion"),
     {handle("CustomFileVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->copy(a.handle<CustomFileVersion>(0)); })},
    {"PhaseVersion", 26, "select(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->select(a.handle<CustomFileVersion>(0)); })},
    {"PhaseVersion", 27, "deselect(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->deselect(a.handle<CustomFileVersion>(0)); })},
    {"PhaseVersion", 28, "remove(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->remove(a.handle<CustomFileVersion>(0)); })},
    {"PhaseVersion", 29, "createCustomFileVersion(String const & name, FileType const & type)",
     handleOf("CustomFileVersion"), {text("name"), text("type")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         // Two strings and no handle, so after the answered call the test goes straight on to the
         // refused connection.
         return h->createCustomFileVersion(a.text(0), a.text(1));
     })},

    // PhaseVersionList
    {"PhaseVersionList", 1, "find(Config const & config, VersionNumber const & nr)", handleOf("PhaseVersion"),
     {handle("Config", "config"), version("nr")},
     on<PhaseVersionList>([](const PhaseVersionList& h, A a) {
         // A version number is not enough to find an entry in this list, so the configuration goes
         // with it. On the wire this is Config number 100 and the string "2.1".
         return h->find(a.handle<Config>(0), a.version(1));
     })},

    // System
    {"System", 1, "systemVersions()", sequenceOf("SystemVersion"), {},
     on<System>([](const System& h, A) { return h->systemVersions(); })},
    {"System", 2, "files()", sequenceOf("File"), {}, on<System>([](const System& h, A) { return h->files(); })},
    {"System", 3, "groups()", sequenceOf("Group"), {}, on<System>([](const System& h, A) { return h->groups(); })},
    {"System", 4, "savedGroups()", sequenceOf("SavedGroup"), {},
     on<System>([](const System& h, A) { return h->savedGroups(); })},
    {"System", 5, "systemVersions(Config const & config)", sequenceOf("SystemVersion"),
     {handle("Config", "config")},
     on<System>([](const System& h, A a) { return h->systemVersions(a.handle<Config>(0)); })},
    {"System", 6, "findFile(String const & name, FileType const & type)", handleOf("File"),
     {text("name"), text("type")},
     on<System>([](const System& h, A a) { return h->findFile(a.text(0), a.text(1)); })},
    {"System", 7, "findFile(Item const & item, FileType const & type)", handleOf("File"),
     {handle("Item", "item"), text("type")},
     on<System>([](const System& h, A a) { return h->findFile(a.handle<Item>(0), a.text(1)); })},
    {"System", 8,
     "createFile(String const & name, ItemType const & itemType, int scopePhase, FileType const & type, "
     "File::FileClass fileClass)",
     handleOf("File"),
     {text("name"), text("itemType"), number("scopePhase"), text("type"), number("fileClass")},
     on<System>([](const System& h, A a) {
         // The ints stand at positions 2 and 4 and are sent as 102 and 104, with the string "type"
         // between them. Swapping the scope phase and the file class would therefore show in the
         // bytes.
         return h->createFile(a.text(0), a.text(1), a.number(2), a.text(3),
                              static_cast<File::FileClass>(a.number(4)));
     })},
    {"System", 9,
     "createFile(Item const & item, int scopePhase, FileType const & type, File::FileClass fileClass)",
     handleOf("File"), {handle("Item", "item"), number("scopePhase"), text("type"), number("fileClass")},
     on<System>([](const System& h, A a) {
         // Without the separate item type the positions close up: Item number 100, the int 101,
         // the string "type" and the int 103.
         return h->createFile(a.handle<Item>(0), a.number(1), a.text(2),
                              static_cast<File::FileClass>(a.number(3)));
     })},
    {"System", 10, "selectedVersion(ConfigVersion const & context)", handleOf("SystemVersion"),
     {handle("ConfigVersion", "context")},
     on<System>([](const System& h, A a) { return h->selectedVersion(a.handle<ConfigVersion>(0)); })},
    {"System", 11, "findGroup(String const & name)", handleOf("Group"), {text("name")},
     on<System>([](const System& h, A a) { return h->findGroup(a.text(0)); })},
    {"System", 12, "createGroup(String const & name)", handleOf("Group"), {text("name")},
     on<System>([](const System& h, A a) { return h->createGroup(a.text(0)); })},
    {"System", 13, "findSavedGroup(String const & name)", handleOf("SavedGroup"), {text("name")},
     on<System>([](const System& h, A a) { return h->findSavedGroup(a.text(0)); })},
    {"System", 14, "removeSavedGroup(SavedGroup const & savedGroup)", integer,
     {handle("SavedGroup", "savedGroup")},
     on<System>([](const System& h, A a) { return h->removeSavedGroup(a.handle<SavedGroup>(0)); })},

    // SystemList
    {"SystemList", 1, "find(String const & name, SystemType const & type)", handleOf("System"),
     {text("name"), text("type")},
     on<SystemList>([](const SystemList& h, A a) { return h->find(a.text(0), a.text(1)); })},
    {"SystemList", 2, "find(Item const & item, SystemType const & type)", handleOf("System"),
     {handle("Item", "item"), text("type")},
     on<SystemList>([](const SystemList& h, A a) { return h->find(a.handle<Item>(0), a.text(1)); })},

    // SystemVersionList
    {"SystemVersionList", 1, "find(Config const & config, VersionNumber const & nr)", handleOf("SystemVersion"),
     {handle("Config", "config"), version("nr")},
     on<SystemVersionList>([](const SystemVersionList& h, A a) {
         // The arguments are the same as for the list of phase versions. The interface name in the
         // call is what keeps the two find() operations with index 1 apart.
         return h->find(a.handle<Config>(0), a.version(1));
     })},

    // PhaseSystemLinkList
    {"PhaseSystemLinkList", 1, "systemVersions()", sequenceOf("SystemVersion"), {},
     on<PhaseSystemLinkList>([](const PhaseSystemLinkList& h, A) { return h->systemVersions(); })},
    {"PhaseSystemLinkList", 2, "find(SystemVersion const & version)", handleOf("PhaseSystemLink"),
     {handle("SystemVersion", "version")},
     on<PhaseSystemLinkList>([](const PhaseSystemLinkList& h, A a) {
         // Index 2 here, while the corresponding find() of the configuration's link list has index
         // 3, because that list has a project() operation in front.
         return h->find(a.handle<SystemVersion>(0));
     })},
    {"PhaseSystemLinkList", 3, "find(System const & system)", handleOf("PhaseSystemLink"),
     {handle("System", "system")},
     on<PhaseSystemLinkList>([](const PhaseSystemLinkList& h, A a) { return h->find(a.handle<System>(0)); })},
    {"PhaseSystemLinkList", 4, "find(String const & name, SystemType const & type)", handleOf("PhaseSystemLink"),
     {text("name"), text("type")},
     on<PhaseSystemLinkList>([](const PhaseSystemLinkList& h, A a) { return h->find(a.text(0), a.text(1)); })},
    {"PhaseSystemLinkList", 5, "find(Item const & item, SystemType const & type)", handleOf("PhaseSystemLink"),
     {handle("Item", "item"), text("type")},
     on<PhaseSystemLinkList>([](const PhaseSystemLinkList& h, A a) {
         // Item number 100 and the string "type". The stub with two strings above it has index 4,
         // so confusing the two overloads changes both the index and the first argument.
         return h->find(a.handle<Item>(0), a.text(1));
     })},

    // SystemVersion
    {"SystemVersion", 1, "phaseVersions()", sequenceOf("PhaseVersion"), {},
     on<SystemVersion>([](const SystemVersion& h, A) { return h->phaseVersions(); })},
    {"SystemVersion", 2, "phaseVersionLinks()", sequenceOf("PhaseSystemLink"), {},
     on<SystemVersion>([](const SystemVersion& h, A) { return h->phaseVersionLinks(); })},
    {"SystemVersion", 3, "localFileVersions()", sequenceOf("FileVersion"), {},
     on<SystemVersion>([](const SystemVersion& h, A) { return h->localFileVersions(); })},
    {"SystemVersion", 4, "fileVersionLinks()", sequenceOf("SystemFileLink"), {},
     on<SystemVersion>([](const SystemVersion& h, A) { return h->fileVersionLinks(); })},
    {"SystemVersion", 5, "fileVersionReferences()", sequenceOf("SystemFileReference"), {},
     on<SystemVersion>([](const SystemVersion& h, A) { return h->fileVersionReferences(); })},
    {"SystemVersion", 6, "externalLinks()", sequenceOf("ExternalLink"), {},
     on<SystemVersion>([](const SystemVersion& h, A) { return h->externalLinks(); })},
    {"SystemVersion", 7, "groupVersions()", sequenceOf("GroupVersion"), {},
     on<SystemVersion>([](const SystemVersion& h, A) { return h->groupVersions(); })},
    {"SystemVersion", 8, "groupVersionLinks()", sequenceOf("SystemGroupLink"), {},
     on<SystemVersion>([](const SystemVersion& h, A) { return h->groupVersionLinks(); })},
    {"SystemVersion", 9, "corporateGroupVersionLinks()", sequenceOf("SystemCorporateLink"), {},
     on<SystemVersion>([](const SystemVersion& h, A) { return h->corporateGroupVersionLinks(); })},
    {"SystemVersion", 10, "propertyReferences()", sequenceOf("PropertyReference"), {},
     on<SystemVersion>([](const SystemVersion& h, A) { return h->propertyReferences(); })},
    {"SystemVersion", 11, "derivedSystemVersions()", sequenceOf("SystemVersion"), {},
     on<SystemVersion>([](const SystemVersion& h, A) { return h->derivedSystemVersions(); })},
    {"SystemVersion", 12, "copyStub(SystemVersion const & other, ConfigVersion const & configTo)", integer,
     {handle("SystemVersion", "other"), handle("ConfigVersion", "configTo")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // Copies into the object called, so there are two handles and an int as result. The
         // operation of the same name that takes a FileVersion returns a handle and has index 24.
         return h->copyStub(a.handle<SystemVersion>(0), a.handle<ConfigVersion>(1));
     })},
    {"SystemVersion", 13, "freezeStub(String const & comments)", integer, {text("comments")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->freezeStub(a.text(0)); })},
    {"SystemVersion", 14, "findFileVersion(File const & file)", handleOf("FileVersion"), {handle("File", "file")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->findFileVersion(a.handle<File>(0)); })},
    {"SystemVersion", 15, "findFileVersion(String const & name, FileType const & type)", handleOf("FileVersion"),
     {text("name"), text("type")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->findFileVersion(a.text(0), a.text(1)); })},
    {"SystemVersion", 16, "findFileVersion(Item const & item, FileType const & type)", handleOf("FileVersion"),
     {handle("Item", "item"), text("type")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // The item replaces the name. The type stays a string at position 1 in both forms.
         return h->findFileVersion(a.handle<Item>(0), a.text(1));
     })},
    {"SystemVersion", 17, "findFileVersionLink(FileVersion const & version)", handleOf("SystemFileLink"),
     {handle("FileVersion", "version")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // A FileVersion leads to index 17 and a File to index 18. The handle classes are all that
         // separates the two lambdas.
         return h->findFileVersionLink(a.handle<FileVersion>(0));
     })},
    {"SystemVersion", 18, "findFileVersionLink(File const & file)", handleOf("SystemFileLink"),
     {handle("File", "file")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->findFileVersionLink(a.handle<File>(0)); })},
    {"SystemVersion", 19, "findFileVersionLink(String const & name, FileType const & type)",
     handleOf("SystemFileLink"), {text("name"), text("type")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->findFileVersionLink(a.text(0), a.text(1)); })},
    {"SystemVersion", 20, "findFileVersionLink(Item const & item, FileType const & type)",
     handleOf("SystemFileLink"), {handle("Item", "item"), text("type")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // The last of the four link searches by file. It returns the link, where the
         // corresponding findFileVersion returns the version itself.
         return h->findFileVersionLink(a.handle<Item>(0), a.text(1));
     })},
    {"SystemVersion", 21,
     "createFileVersion(String const & name, ItemType const & itemType, int scopePhase, FileType const & type, "
     "File::FileClass fileClass, ConfigVersion const & configVersion)",
     handleOf("FileVersion"),
     {text("name"), text("itemType"), number("scopePhase"), text("type"), number("fileClass"),
      handle("ConfigVersion", "configVersion")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // The longest form, with six arguments: "name", "itemType", the int 102, "type", the int
         // 104 and ConfigVersion number 105. The handle comes last, so its nil check must still
         // happen before anything is sent.
         return h->createFileVersion(a.text(0), a.text(1), a.number(2), a.text(3),
                                     static_cast<File::FileClass>(a.number(4)), a.handle<ConfigVersion>(5));
     })},
    {"SystemVersion", 22,
     "createFileVersion(Item const & item, int scopePhase, FileType const & type, File::FileClass fileClass, "
     "ConfigVersion const & configVersion)",
     handleOf("FileVersion"),
     {handle("Item", "item"), number("scopePhase"), text("type"), number("fileClass"),
      handle("ConfigVersion", "configVersion")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // With handles at both ends, the first nil call tests Item number 100 and the second
         // ConfigVersion number 104. The ints between them are 101 and 103.
         return h->createFileVersion(a.handle<Item>(0), a.number(1), a.text(2),
                                     static_cast<File::FileClass>(a.number(3)), a.handle<ConfigVersion>(4));
     })},
    {"SystemVersion", 23, "deriveStub(FileVersion const & version, ConfigVersion const & configVersion)",
     handleOf("FileVersion"), {handle("FileVersion", "version"), handle("ConfigVersion", "configVersion")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // FileVersion number 100 and ConfigVersion number 101. The single-argument deriveStub
         // belongs to ConfigVersion, so here the configuration has to be passed along.
         return h->deriveStub(a.handle<FileVersion>(0), a.handle<ConfigVersion>(1));
     })},
    {"SystemVersion", 24, "copyStub(FileVersion const & version, ConfigVersion const & configVersion)",
     handleOf("FileVersion"), {handle("FileVersion", "version"), handle("ConfigVersion", "configVersion")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // One of three operations called copyStub in this interface. This one copies a single
         // file version and returns a handle, while the form with sequences returns an int and
         // fills a sequence.
         return h->copyStub(a.handle<FileVersion>(0), a.handle<ConfigVersion>(1));
     })},
    {"SystemVersion", 25, "selectStub(FileVersion const & version, LinkObject::LinkStatus status)", integer,
     {handle("FileVersion", "version"), number("status")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // A nil version must be refused whatever the status is. The status is an int and has no
         // nil form to check.
         return h->selectStub(a.handle<FileVersion>(0), static_cast<LinkObject::LinkStatus>(a.number(1)));
     })},
    {"SystemVersion", 26, "deselectStub(FileVersion const & version)", integer,
     {handle("FileVersion", "version")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->deselectStub(a.handle<FileVersion>(0)); })},
    {"SystemVersion", 27, "removeStub(FileVersion const & version)", integer, {handle("FileVersion", "version")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->removeStub(a.handle<FileVersion>(0)); })},
    {"SystemVersion", 28, "referredFileVersions()", sequenceOf("FileVersion"), {},
     on<SystemVersion>([](const SystemVersion& h, A) { return h->referredFileVersions(); })},
    {"SystemVersion", 29, "allFileVersions()", sequenceOf("FileVersion"), {},
     on<SystemVersion>([](const SystemVersion& h, A) { return h->allFileVersions(); })},
    {"SystemVersion", 30,
     "createSelectedFileReference(String const & name, String const & type, File const & refFile, "
     "ConfigVersion const & refConfigVersion)",
     handleOf("SystemFileReference"),
     {text("name"), text("type"), handle("File", "refFile"), handle("ConfigVersion", "refConfigVersion")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // Takes a File, where the fixed reference in the next row takes a FileVersion. The
         // handles are File number 102 and ConfigVersion number 103.
         return h->createSelectedFileReference(a.text(0), a.text(1), a.handle<File>(2), a.handle<ConfigVersion>(3));
     })},
    {"SystemVersion", 31,
     "createFixedFileReference(String const & name, String const & type, FileVersion const & refFileVersion, "
     "ConfigVersion const & refConfigVersion)",
     handleOf("SystemFileReference"),
     {text("name"), text("type"), handle("FileVersion", "refFileVersion"),
      handle("ConfigVersion", "refConfigVersion")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // The referred object is a particular version, sent as FileVersion number 102. Apart from
         // that class and the index, the call has the same layout as the one for a selected
         // reference.
         return h->createFixedFileReference(a.text(0), a.text(1), a.handle<FileVersion>(2),
                                            a.handle<ConfigVersion>(3));
     })},
    {"SystemVersion", 32, "copy(SystemFileReference const & reference)", handleOf("SystemFileReference"),
     {handle("SystemFileReference", "reference")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->copy(a.handle<SystemFileReference>(0)); })},
    {"SystemVersion", 33, "findFileReference(String const & name, String const & type)",
     handleOf("SystemFileReference"), {text("name"), text("type")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->findFileReference(a.text(0), a.text(1)); })},
    {"SystemVersion", 34, "remove(SystemFileReference const & reference)", integer,
     {handle("SystemFileReference", "reference")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->remove(a.handle<SystemFileReference>(0)); })},
    {"SystemVersion", 35, "createExternalLink(String const & name, String const & type, PathName const & path)",
     handleOf("ExternalLink"), {text("name"), text("type"), path("path")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // Three arguments become five strings on the wire: "name", "type", "doc", "spec" and
         // "txt". An empty or missing extension is not covered by this row.
         return h->createExternalLink(a.text(0), a.text(1), a.path(2));
     })},
    {"SystemVersion", 36, "copy(ExternalLink const & link)", handleOf("ExternalLink"),
     {handle("ExternalLink", "link")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->copy(a.handle<ExternalLink>(0)); })},
    {"SystemVersion", 37, "findExternalLink(String const & name, String const & type)", handleOf("ExternalLink"),
     {text("name"), text("type")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->findExternalLink(a.text(0), a.text(1)); })},
    {"SystemVersion", 38, "remove(ExternalLink const & link)", integer, {handle("ExternalLink", "link")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->remove(a.handle<ExternalLink>(0)); })},
    {"SystemVersion", 39,
     "moveDefinition(WorkItem const & def, ConfigVersion const & context, SystemVersion const & newKeeper)",
     integer,
     {handle("WorkItem", "def"), handle("ConfigVersion", "context"), handle("SystemVersion", "newKeeper")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // Three required handles of three classes, so the row makes three refused calls, each
         // with one handle nil. The numbers sent are 100, 101 and 102.
         return h->moveDefinition(a.handle<WorkItem>(0), a.handle<ConfigVersion>(1), a.handle<SystemVersion>(2));
     })},
    {"SystemVersion", 40, "copy(CustomFileVersion const & version)", handleOf("CustomFileVersion"),
     {handle("CustomFileVersion", "version")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->copy(a.handle<CustomFileVersion>(0)); })},
    {"SystemVersion", 41, "derive(CustomFileVersion const & version)", handleOf("CustomFileVersion"),
     {handle("CustomFileVersion", "version")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->derive(a.handle<CustomFileVersion>(0)); })},
    {"SystemVersion", 42, "select(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->select(a.handle<CustomFileVersion>(0)); })},
    {"SystemVersion", 43, "deselect(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->deselect(a.handle<CustomFileVersion>(0)); })},
    {"SystemVersion", 44, "remove(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->remove(a.handle<CustomFileVersion>(0)); })},
    {"SystemVersion", 45, "createCustomFileVersion(String const & name, FileType const & type)",
     handleOf("CustomFileVersion"), {text("name"), text("type")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // Index 45 in this interface. The arguments equal those of the other classes that create
         // a custom file version, so interface and index carry the difference.
         return h->createCustomFileVersion(a.text(0), a.text(1));
     })},
    {"SystemVersion", 46, "findGroupVersion(Group const & group)", handleOf("GroupVersion"),
     {handle("Group", "group")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->findGroupVersion(a.handle<Group>(0)); })},
    {"SystemVersion", 47, "findGroupVersion(String const & name)", handleOf("GroupVersion"), {text("name")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->findGroupVersion(a.text(0)); })},
    {"SystemVersion", 48, "findGroupVersionLink(String const & name)", handleOf("SystemGroupLink"),
     {text("name")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->findGroupVersionLink(a.text(0)); })},
    {"SystemVersion", 49, "findGroupVersionLink(GroupVersion const & version)", handleOf("SystemGroupLink"),
     {handle("GroupVersion", "version")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // The handle form takes index 49, between the search by name with 48 and the search by
         // group with 50.
         return h->findGroupVersionLink(a.handle<GroupVersion>(0));
     })},
    {"SystemVersion", 50, "findGroupVersionLink(Group const & group)", handleOf("SystemGroupLink"),
     {handle("Group", "group")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->findGroupVersionLink(a.handle<Group>(0)); })},
    {"SystemVersion", 51, "createGroupVersion(String const & name)", handleOf("GroupVersion"), {text("name")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->createGroupVersion(a.text(0)); })},
    {"SystemVersion", 52, "derive(GroupVersion const & version, ConfigVersion const & configVersion)",
     handleOf("GroupVersion"), {handle("GroupVersion", "version"), handle("ConfigVersion", "configVersion")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // Called derive and not deriveStub, unlike the operation for file versions. The signature
         // is compared as text, so the name must stay as the descriptor has it.
         return h->derive(a.handle<GroupVersion>(0), a.handle<ConfigVersion>(1));
     })},
    {"SystemVersion", 53, "remove(GroupVersion const & version)", integer, {handle("GroupVersion", "version")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->remove(a.handle<GroupVersion>(0)); })},
    {"SystemVersion", 54, "restore(SavedGroupVersion const & version)", integer,
     {handle("SavedGroupVersion", "version")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->restore(a.handle<SavedGroupVersion>(0)); })},
    {"SystemVersion", 55, "deselect(GroupVersion const & groupVersion)", integer,
     {handle("GroupVersion", "groupVersion")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->deselect(a.handle<GroupVersion>(0)); })},
    {"SystemVersion", 56, "select(GroupVersion const & version, LinkObject::LinkStatus status)", integer,
     {handle("GroupVersion", "version"), number("status")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // Shares its name with the select() for custom file versions, which has no status. The
         // number of arguments and the handle class both lead to index 56.
         return h->select(a.handle<GroupVersion>(0), static_cast<LinkObject::LinkStatus>(a.number(1)));
     })},
    {"SystemVersion", 57,
     "copy(GroupVersion const & version, SystemVersion const & fromSv, ConfigVersion const & fromCtx, "
     "ConfigVersion const & toCtx, SystemVersion::GroupVersionCopyMode mode)",
     integer,
     {handle("GroupVersion", "version"), handle("SystemVersion", "fromSv"), handle("ConfigVersion", "fromCtx"),
      handle("ConfigVersion", "toCtx"), number("mode")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // Two ConfigVersion arguments stand side by side. They are numbered 102 and 103, so
         // exchanging the source and target contexts would change the bytes although the types
         // agree. Four handles give four refused calls, and the mode goes out as 104.
         return h->copy(a.handle<GroupVersion>(0), a.handle<SystemVersion>(1), a.handle<ConfigVersion>(2),
                        a.handle<ConfigVersion>(3), static_cast<SystemVersion::GroupVersionCopyMode>(a.number(4)));
     })},
    {"SystemVersion", 58, "filterResult(GroupFilter const & filter)", sequenceOf("RepositoryObject"),
     {handle("GroupFilter", "filter")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->filterResult(a.handle<GroupFilter>(0)); })},
    {"SystemVersion", 59, "copy(SavedGroupVersion const & version, ConfigVersion const & ctx)", integer,
     {handle("SavedGroupVersion", "version"), handle("ConfigVersion", "ctx")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // The operation copies a whole saved group version and answers with an int, whereas the
         // copy() for a file reference or a link answers with a handle.
         return h->copy(a.handle<SavedGroupVersion>(0), a.handle<ConfigVersion>(1));
     })},
    {"SystemVersion", 60, "reuse(CorporateGroupVersion const & version, ConfigVersion const & context)", integer,
     {handle("CorporateGroupVersion", "version"), handle("ConfigVersion", "context")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // The counterpart, unuse(), needs the version alone. Here the context is required too and
         // is checked for nil on its own.
         return h->reuse(a.handle<CorporateGroupVersion>(0), a.handle<ConfigVersion>(1));
     })},
    {"SystemVersion", 61, "unuse(CorporateGroupVersion const & version)", integer,
     {handle("CorporateGroupVersion", "version")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->unuse(a.handle<CorporateGroupVersion>(0)); })},
    {"SystemVersion", 62, "reused()", sequenceOf("CorporateGroupVersion"), {},
     on<SystemVersion>([](const SystemVersion& h, A) { return h->reused(); })},
    {"SystemVersion", 63, "reusedIn(FileVersion const & version)", sequenceOf("CorporateGroupVersion"),
     {handle("FileVersion", "version")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->reusedIn(a.handle<FileVersion>(0)); })},
    {"SystemVersion", 64, "initialScope()", scope, {},
     on<SystemVersion>([](const SystemVersion& h, A) { return static_cast<int>(h->initialScope()); })},
    {"SystemVersion", 65,
     "createItemPropRef(String const & name, String const & type, Versionable const & object, Item const & item)",
     handleOf("ItemPropertyReference"),
     {text("name"), text("type"), handle("Versionable", "object"), handle("Item", "item")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // The third argument is typed as the general class Versionable and goes out under that
         // class name, as Versionable number 102. The last is Item number 103.
         return h->createItemPropRef(a.text(0), a.text(1), a.handle<Versionable>(2), a.handle<Item>(3));
     })},
    {"SystemVersion", 66, "createFilePropRef(String const & name, String const & type, File const & file)",
     handleOf("FilePropertyReference"), {text("name"), text("type"), handle("File", "file")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // The result is a handle of the specific class FilePropertyReference, while the find,
         // copy and remove rows for such references use PropertyReference.
         return h->createFilePropRef(a.text(0), a.text(1), a.handle<File>(2));
     })},
    {"SystemVersion", 67, "remove(PropertyReference const & obj)", integer, {handle("PropertyReference", "obj")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->remove(a.handle<PropertyReference>(0)); })},
    {"SystemVersion", 68, "copy(PropertyReference const & obj)", handleOf("PropertyReference"),
     {handle("PropertyReference", "obj")},
     on<SystemVersion>([](const SystemVersion& h, A a) { return h->copy(a.handle<PropertyReference>(0)); })},
    {"SystemVersion", 69, "findPropertyReference(String const & name, String const & type)",
     handleOf("PropertyReference"), {text("name"), text("type")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // The answer is a PropertyReference whichever kind was created, and name and type
         // together are the search key.
         return h->findPropertyReference(a.text(0), a.text(1));
     })},
    // `copied` is filled from the reply: the row shows the result and then
    // `copied` (the reply's element, or its two elements as they were before
    // a failed or refused call).
    {"SystemVersion", 70,
     "copyStub(ORB_Sequence<FileVersion> const & fileVers, ORB_Sequence<String> const & confSpecs, "
     "SystemVersion::Conflict atConflict, ORB_Sequence<FileVersion> & copied, "
     "ConfigVersion const & configVersion)",
     integer,
     {handles("FileVersion", "fileVers"), texts("confSpecs"), number("atConflict"),
      outHandles("FileVersion", "copied"), handle("ConfigVersion", "configVersion")},
     on<SystemVersion>([](const SystemVersion& h, A a) {
         // A named variable is needed because the stub writes into it. It starts with FileVersion
         // numbers 103 and 203, so the test can tell a replaced sequence from an untouched one.
         ORB_Sequence<FileVersion> copied = a.handles<FileVersion>(3);
         // The result is stored before the pair is built. In std::pair(h->copyStub(...), copied)
         // the order of evaluation is not fixed, so `copied` might be taken before the call had
         // filled it. The bytes expected are two file versions, two strings, the int 102 and
         // ConfigVersion number 104, with nothing for `copied`.
         const int result = h->copyStub(a.handles<FileVersion>(0), a.texts(1),
                                        static_cast<SystemVersion::Conflict>(a.number(2)), copied,
                                        a.handle<ConfigVersion>(4));
         // Both values reach shown() as one, which picks the overload for pairs. An answered call
         // gives "7 [FileVersion#77]".
         return std::pair(result, copied);
     })},

    // A link inherits its status operation: sent under the base's name, and
    // `fixed` keeps the link's numbering (the file reference's is 2).
    {"LinkObject", 1, "status(LinkObject::LinkStatus newStatus)", integer, {enumerator("newStatus", 1)},
     on<SystemFileLink>([](const SystemFileLink& h, A) { return h->status(LinkObject::fixed); }),
     "SystemFileLink"},

    // SystemFileLinkList
    {"SystemFileLinkList", 1, "fileVersions()", sequenceOf("FileVersion"), {},
     on<SystemFileLinkList>([](const SystemFileLinkList& h, A) { return h->fileVersions(); })},
    {"SystemFileLinkList", 2, "find(FileVersion const & version)", handleOf("SystemFileLink"),
     {handle("FileVersion", "version")},
     on<SystemFileLinkList>([](const SystemFileLinkList& h, A a) { return h->find(a.handle<FileVersion>(0)); })},
    {"SystemFileLinkList", 3, "find(File const & file)", handleOf("SystemFileLink"), {handle("File", "file")},
     on<SystemFileLinkList>([](const SystemFileLinkList& h, A a) { return h->find(a.handle<File>(0)); })},
    {"SystemFileLinkList", 4, "find(String const & name, FileType const & type)", handleOf("SystemFileLink"),
     {text("name"), text("type")},
     on<SystemFileLinkList>([](const SystemFileLinkList& h, A a) { return h->find(a.text(0), a.text(1)); })},
    {"SystemFileLinkList", 5, "find(Item const & item, FileType const & type)", handleOf("SystemFileLink"),
     {handle("Item", "item"), text("type")},
     on<SystemFileLinkList>([](const SystemFileLinkList& h, A a) {
         // Item and type, index 5. The handle is the one argument that can be refused.
         return h->find(a.handle<Item>(0), a.text(1));
     })},

    // SystemGroupLinkList
    {"SystemGroupLinkList", 1, "groupVersions()", sequenceOf("GroupVersion"), {},
     on<SystemGroupLinkList>([](const SystemGroupLinkList& h, A) { return h->groupVersions(); })},
    {"SystemGroupLinkList", 2, "find(GroupVersion const & version)", handleOf("SystemGroupLink"),
     {handle("GroupVersion", "version")},
     on<SystemGroupLinkList>([](const SystemGroupLinkList& h, A a) {
         // Groups are found by version, by group or by name. There is no form with a type, so this
         // list has one find() fewer than the one for files.
         return h->find(a.handle<GroupVersion>(0));
     })},
    {"SystemGroupLinkList", 3, "find(Group const & group)", handleOf("SystemGroupLink"),
     {handle("Group", "group")},
     on<SystemGroupLinkList>([](const SystemGroupLinkList& h, A a) { return h->find(a.handle<Group>(0)); })},
    {"SystemGroupLinkList", 4, "find(String const & name)", handleOf("SystemGroupLink"), {text("name")},
     on<SystemGroupLinkList>([](const SystemGroupLinkList& h, A a) { return h->find(a.text(0)); })},

    // SystemCorporateLinkList
    {"SystemCorporateLinkList", 1, "corporateGroupVersions()", sequenceOf("CorporateGroupVersion"), {},
     on<SystemCorporateLinkList>([](const SystemCorporateLinkList& h, A) { return h->corporateGroupVersions(); })},
    {"SystemCorporateLinkList", 2, "find(CorporateGroupVersion const & object)", handleOf("SystemCorporateLink"),
     {handle("CorporateGroupVersion", "object")},
     on<SystemCorporateLinkList>([](const SystemCorporateLinkList& h, A a) {
         // A CorporateGroupVersion selects index 2. Its parameter is called `object` like the one
         // of the next row, so the signatures differ in the type alone.
         return h->find(a.handle<CorporateGroupVersion>(0));
     })},
    {"SystemCorporateLinkList", 3, "find(CorporateGroup const & object)", handleOf("SystemCorporateLink"),
     {handle("CorporateGroup", "object")},
     on<SystemCorporateLinkList>([](const SystemCorporateLinkList& h, A a) {
         // Passing the group instead of its version selects index 3. The identifier sent is
         // CorporateGroup number 100.
         return h->find(a.handle<CorporateGroup>(0));
     })},
    {"SystemCorporateLinkList", 4, "find(String const & name)", handleOf("SystemCorporateLink"), {text("name")},
     on<SystemCorporateLinkList>([](const SystemCorporateLinkList& h, A a) { return h->find(a.text(0)); })},

    // SystemFileReference
    {"SystemFileReference", 1, "referredFileVersion()", handleOf("FileVersion"), {},
     on<SystemFileReference>([](const SystemFileReference& h, A) { return h->referredFileVersion(); })},
    {"SystemFileReference", 2, "makeFixed()", integer, {},
     on<SystemFileReference>([](const SystemFileReference& h, A) { return h->makeFixed(); })},
    {"SystemFileReference", 3, "makeFixed(FileVersion const & version)", integer,
     {handle("FileVersion", "version")},
     on<SystemFileReference>([](const SystemFileReference& h, A a) {
         // The overload without an argument has index 2. A nil version given to this one must be
         // refused and must not turn into that other call.
         return h->makeFixed(a.handle<FileVersion>(0));
     })},
    {"SystemFileReference", 4, "makeSelected()", integer, {},
     on<SystemFileReference>([](const SystemFileReference& h, A) { return h->makeSelected(); })},

    // SystemFileReferenceList
    {"SystemFileReferenceList", 1, "fileVersions()", sequenceOf("FileVersion"), {},
     on<SystemFileReferenceList>([](const SystemFileReferenceList& h, A) { return h->fileVersions(); })},
    {"SystemFileReferenceList", 2, "find(String name, String type)", handleOf("SystemFileReference"),
     {text("name"), text("type")},
     on<SystemFileReferenceList>([](const SystemFileReferenceList& h, A a) {
         // The descriptor has plain `String name, String type` here, without const and reference.
         // The text must keep that form, although the strings are encoded like any others.
         return h->find(a.text(0), a.text(1));
     })},

    // CorporateGroup
    {"CorporateGroup", 1, "corporateGroupVersions()", sequenceOf("CorporateGroupVersion"), {},
     on<CorporateGroup>([](const CorporateGroup& h, A) { return h->corporateGroupVersions(); })},
    {"CorporateGroup", 2, "removeVersion(CorporateGroupVersion const & cgv)", integer,
     {handle("CorporateGroupVersion", "cgv")},
     on<CorporateGroup>([](const CorporateGroup& h, A a) {
         // The version to remove is required. A nil one leaves -1 and sends nothing.
         return h->removeVersion(a.handle<CorporateGroupVersion>(0));
     })},
    {"CorporateGroup", 3, "ownerId()", integer, {},
     on<CorporateGroup>([](const CorporateGroup& h, A) { return h->ownerId(); })},

    // CorporateGroupVersion
    {"CorporateGroupVersion", 1, "reusedIn()", sequenceOf("SystemVersion"), {},
     on<CorporateGroupVersion>([](const CorporateGroupVersion& h, A) { return h->reusedIn(); })},
    {"CorporateGroupVersion", 2, "project()", handleOf("Project"), {},
     on<CorporateGroupVersion>([](const CorporateGroupVersion& h, A) { return h->project(); })},
    {"CorporateGroupVersion", 3, "isOperable()", integer, {},
     on<CorporateGroupVersion>([](const CorporateGroupVersion& h, A) { return h->isOperable(); })},
    {"CorporateGroupVersion", 4, "ownerId()", integer, {},
     on<CorporateGroupVersion>([](const CorporateGroupVersion& h, A) { return h->ownerId(); })},

    // Model
    {"Model", 1, "currentUsers()", sequenceOf("User"), {},
     on<Model>([](const Model& h, A) { return h->currentUsers(); })},
    {"Model", 2, "name(String const & newName)", integer, {text("newName")},
     on<Model>([](const Model& h, A a) { return h->name(a.text(0)); })},
    {"Model", 3, "reserve(String const & comments)", integer, {text("comments")},
     on<Model>([](const Model& h, A a) { return h->reserve(a.text(0)); })},
    {"Model", 4, "unreserve()", integer, {}, on<Model>([](const Model& h, A) { return h->unreserve(); })},
    {"Model", 5, "destroy()", integer, {}, on<Model>([](const Model& h, A) { return h->destroy(); })},
    {"Model", 6, "repositoryDirectory()", location, {},
     on<Model>([](const Model& h, A) { return h->repositoryDirectory(); })},
    {"Model", 7, "ownerId()", integer, {}, on<Model>([](const Model& h, A) { return h->ownerId(); })},

    // ModelList
    {"ModelList", 1, "find(String const & name, String const & type)", handleOf("Model"),
     {text("name"), text("type")},
     on<ModelList>([](const ModelList& h, A a) { return h->find(a.text(0), a.text(1)); })},

    // SavedGroup
    {"SavedGroup", 1, "savedGroupVersions()", sequenceOf("SavedGroupVersion"), {},
     on<SavedGroup>([](const SavedGroup& h, A) { return h->savedGroupVersions(); })},
    {"SavedGroup", 2, "removeVersion(SavedGroupVersion const & sgv)", integer,
     {handle("SavedGroupVersion", "sgv")},
     on<SavedGroup>([](const SavedGroup& h, A a) { return h->removeVersion(a.handle<SavedGroupVersion>(0)); })},

    // SavedGroupVersion
    {"SavedGroupVersion", 1, "corporateGroupVersion()", handleOf("CorporateGroupVersion"), {},
     on<SavedGroupVersion>([](const SavedGroupVersion& h, A) { return h->corporateGroupVersion(); })},
    {"SavedGroupVersion", 2, "fileLinks()", sequenceOf("SavedGroupFileLink"), {},
     on<SavedGroupVersion>([](const SavedGroupVersion& h, A) { return h->fileLinks(); })},
    {"SavedGroupVersion", 3, "fileVersions()", sequenceOf("FileVersion"), {},
     on<SavedGroupVersion>([](const SavedGroupVersion& h, A) { return h->fileVersions(); })},
    {"SavedGroupVersion", 4, "toCorporateStub(String const & comment)", handleOf("CorporateGroupVersion"),
     {text("comment")},
     on<SavedGroupVersion>([](const SavedGroupVersion& h, A a) { return h->toCorporateStub(a.text(0)); })},
    {"SavedGroupVersion", 5, "toCorporateStub(String const & comment, String const & name)",
     handleOf("CorporateGroupVersion"), {text("comment"), text("name")},
     on<SavedGroupVersion>([](const SavedGroupVersion& h, A a) {
         // The comment stands before the name, so the strings go out as "comment" and then "name".
         // The form without a name has its own index, 4, and sends one string.
         return h->toCorporateStub(a.text(0), a.text(1));
     })},
};

// --- The test ----------------------------------------------------------------------

class StructureOperations : public CaseTables, public testing::WithParamInterface<Row> {};

// One row passes through four stages: the descriptor's text, an answered call with its bytes, a
// repetition for each handle argument made nil, and a call whose connection is refused. They share
// one server and its list of calls, so the later stages compare counts with those before.
TEST_P(StructureOperations, GoOutAsTheTableSaysAndAnswerTheirPresetsWhenTheyFail) {
    const Row& row = GetParam();
    // Looks the interface up by name as the bindings know it. An interface that is not found ends
    // the test at once, since the descriptor is read through this pointer.
    BindingDef* binding = findBinding(row.interface);
    ASSERT_NE(binding, nullptr);
    const InterfaceDescriptor& d = *binding->descriptor;
    const OperationEntry* entry = nullptr;
    // Searches the whole array by the stored index, so the order of the descriptor's entries does
    // not matter.
    for (int k = 0; k < d.operationCount; ++k)
        if (d.operations[k].index == static_cast<int>(row.index))
            entry = &d.operations[k];
    // Fatal, because the next line follows the pointer. The signature comparison itself is not
    // fatal: with a wrong text the bytes and presets are still checked.
    ASSERT_NE(entry, nullptr) << "no entry of index " << row.index;
    EXPECT_STREQ(entry->signature, row.signature);

    ScriptedServer server;
    // The implementation is kept because the last stage uses it to turn connections away.
    TestImplementation* imp = serve(server);
    // For an inherited operation the object is of the derived class while the call carries the
    // base's name. The LinkObject row calls a SystemFileLink numbered 1.
    const OBID self = makeId(row.objectClass ? row.objectClass : row.interface, 1);
    // One past the last position, which no argument has. It stands for "no handle is nil" both in
    // Args and in argumentBytes().
    const size_t noNil = row.params.size();
    // Built once and queued again for the nil calls that are allowed, since the answer does not
    // depend on the arguments.
    const Bytes answer = resultBytes(replyBytes(row));

    // The answer must be queued before the call is made, because the stub waits for its reply
    // inside row.call().
    server.then(answerOk(answer));
    EXPECT_EQ(row.call(self, Args(row.params, noNil)), answeredBy(row));
    // Fatal, because the next check reads calls[0]. It also shows that the stub made one call and
    // not several.
    ASSERT_EQ(server.calls.size(), 1u);
    // Only the end of the record is compared: index, interface name and arguments. What stands
    // before them is left to other checks. The interface is the row's and not the object's class,
    // which is how an inherited operation is expected under its base's name.
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]),
                         callTail(row.index, row.interface, argumentBytes(row.params, noNil))));
    // An answered call must leave no message behind, so a stub that succeeds but still reports
    // something fails here.
    EXPECT_EQ(numbers(), std::vector<int>{});

    // One handle is made nil at a time while the others stay valid, so a refusal can be put down
    // to that argument.
    for (size_t i = 0; i < row.params.size(); ++i) {
        const Param& p = row.params[i];
        // Strings, numbers and sequences have no nil form in this table.
        if (p.kind != Kind::handle)
            continue;
        // Adds the parameter's name to failures inside this pass. Without it a row with several
        // handles would not show which one was at fault.
        SCOPED_TRACE(std::string("nil ") + p.name);
        // Messages from the previous pass would otherwise be counted in this one, and a refusal
        // would spoil the check for an empty list.
        handler.clear();
        // Calls are counted from here, because the server's list keeps growing over the whole
        // test.
        const size_t sent = server.calls.size();
        if (p.nilAllowed) {
            // Each sent call uses up an answer, so another is queued. In the other branch none is
            // queued, since nothing may reach the server.
            server.then(answerOk(answer));
            EXPECT_EQ(row.call(self, Args(row.params, i)), answeredBy(row));
            // Fatal for the same reason as above: back() is read next and must be the call just
            // made, not an earlier one.
            ASSERT_EQ(server.calls.size(), sent + 1);
            // The expected bytes are made with the same position i, so nilId stands where this
            // handle's identifier was and the rest is unchanged.
            EXPECT_TRUE(endsWith(recordBody(server.calls.back()),
                                 callTail(row.index, row.interface, argumentBytes(row.params, i))));
            EXPECT_EQ(numbers(), std::vector<int>{});
        } else {
            // The call is handed over as a function that reports whether the preset came back, so
            // expectRefused() decides when to run it. Capturing by reference is enough because the
            // function is used within this statement. The preset includes the filled sequence,
            // which must be left as it was.
            expectRefused({p.name, [&] { return row.call(self, Args(row.params, i)) == presetOf(row); },
                           p.name});
            // A refusal after sending would return the same preset, so the unchanged count is what
            // proves that the check comes first.
            EXPECT_EQ(server.calls.size(), sent);
        }
    }

    // A call that cannot reach its server shows only in the messages.
    handler.clear();
    // Comes last because the flag stays set from here on, and the calls above need a working
    // connection.
    imp->refuseConnections = true;
    const size_t sent = server.calls.size();
    // The arguments are all valid, so the preset can only stem from the failed connection and not
    // from a refused handle.
    EXPECT_EQ(row.call(self, Args(row.params, noNil)), presetOf(row));
    // No call was received, in contrast to a request that arrived and was left unanswered.
    EXPECT_EQ(server.calls.size(), sent);
    // The return value alone does not say why a call failed, so at least one message is required.
    // Which one is not fixed here.
    EXPECT_FALSE(numbers().empty());
}

// Makes one test of each row, so a failing operation does not stop the others. Rows added to the
// table are picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Table, StructureOperations, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<Row>& info) {
                             // Test names may hold letters, digits and underscores and must be
                             // unique, so the signature cannot serve. Interface and index give
                             // names such as "Corporate_7". The class is added when the operation
                             // is inherited, as in "LinkObject_1_onSystemFileLink", which leaves
                             // room for the same operation on another class.
                             const Row& row = info.param;
                             return std::string(row.interface) + "_" + std::to_string(row.index) +
                                    (row.objectClass ? std::string("_on") + row.objectClass : "");
                         });

} // namespace
