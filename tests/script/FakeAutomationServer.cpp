// The fake automation server: see FakeAutomationServer.h.
#include "FakeAutomationServer.h"

using namespace platform;

// Stands in for an automation server inside the test process. A client creates it under a
// registered name, turns a member name into an identifier through getIdsOfNames or the fake type
// library, and passes that identifier to invoke, which picks a canned answer. Lookups and calls
// are recorded in static members, so a test can examine them after the server object is gone.
// install() must come before any use and clears those records; uninstall() takes the registrations
// away again.
int FakeAutomationServer::live = 0;
// Set by the registered factory only; a child made inside invoke does not change it. It holds no
// counted reference, so it is good only while a client keeps the server.
FakeAutomationServer* FakeAutomationServer::lastCreated = nullptr;
// Shared by the server and the type library, whose entries start with "library:", so the order of
// lookups across both can be checked.
std::vector<std::string> FakeAutomationServer::lookups;
std::vector<FakeAutomationServer::Invocation> FakeAutomationServer::invocations;

namespace {

// Names are matched exactly, including upper and lower case.
const std::map<std::string, DispId> memberIds = {
    {"Echo", FakeAutomationServer::echo},       {"Count", FakeAutomationServer::count},
    {"Child", FakeAutomationServer::child},     {"IsChild", FakeAutomationServer::isChild},
    {"Fail", FakeAutomationServer::fail},       {"Money", FakeAutomationServer::money},
    {"Truth", FakeAutomationServer::truth},     {"Numbers", FakeAutomationServer::numbers},
    {"Bytes", FakeAutomationServer::bytes},     {"Reference", FakeAutomationServer::reference},
    {"Nothing", FakeAutomationServer::nothing}, {"Real", FakeAutomationServer::real},
    {"Words", FakeAutomationServer::words},     {"Retried", FakeAutomationServer::retried},
};

// Knows "Echo" under the identifier of "Real", and "Count".
class FakeTypeLibrary : public TypeLibrary {
public:
    // An unknown name is no error here: the status is still statusOk, and found stays 0.
    HResult findName(const std::string& name, unsigned short& found, DispId& memberId) override {
        FakeAutomationServer::lookups.push_back("library:" + name);
        found = 0;
        if (name == "Echo") {
            // The different identifier shows who resolved the name: "Echo" found through the
            // library answers 2.5, while through the server it gives back its argument.
            memberId = FakeAutomationServer::real;
            found = 1;
        } else if (name == "Count") {
            memberId = FakeAutomationServer::count;
            found = 1;
        }
        return statusOk;
    }
};

} // namespace

FakeAutomationServer::FakeAutomationServer() {
    ++live;
}

// Releasing the child here lets live fall back to its earlier value once clients have released
// their references too.
FakeAutomationServer::~FakeAutomationServer() {
    if (child_ != nullptr) {
        child_->release();
    }
    --live;
}

HResult FakeAutomationServer::getIdsOfNames(const std::string& name, DispId& id) {
    // Recorded before the search, so names that are not found are logged as well. For those, id is
    // left as it was.
    lookups.push_back(name);
    auto found = memberIds.find(name);
    if (found == memberIds.end()) {
        return dispUnknownName;
    }
    id = found->second;
    return statusOk;
}

HResult FakeAutomationServer::invoke(DispId member, InvokeKind kind, DispParams& params,
                                     Variant* result, ExceptionInfo& exception,
                                     unsigned& argumentError) {
    // Recorded before any check, so refused calls are logged too, along with whether the caller
    // asked for a result.
    invocations.push_back(
        {member, kind, params.arguments, params.namedArguments, result != nullptr});
    argumentError = 0;
    Variant answer;
    // The first argument of the script is the last one passed.
    const Variant* first = params.arguments.empty() ? nullptr : &params.arguments.back();
    switch (member) {
    case dispIdValue:
        if (first == nullptr || first->type() != vtBstr) {
            return dispTypeMismatch;
        }
        answer.setString("item " + first->stringValue());
        break;
    case echo:
        if (first != nullptr) {
            answer = *first;
        }
        break;
    case count:
        if (kind == invokePropertyPut) {
            // A property put must name its single argument with dispIdPropertyPut and pass a
            // string. It returns at once, as it has no answer to give.
            if (params.namedArguments != std::vector<DispId>{dispIdPropertyPut} ||
                params.arguments.size() != 1 || params.arguments[0].type() != vtBstr) {
                return dispBadParameterCount;
            }
            count_ = params.arguments[0].stringValue();
            return statusOk;
        }
        answer.setString(count_);
        break;
    case child:
        // Created on first use and then kept, so repeated calls answer the same object and IsChild
        // can compare pointers.
        if (child_ == nullptr) {
            child_ = new FakeAutomationServer;
        }
        answer.setDispatch(child_);
        break;
    case isChild:
        answer.setBool(first != nullptr && first->type() == vtDispatch &&
                               first->dispatchValue() == child_ && child_ != nullptr
                           ? variantTrue
                           : variantFalse);
        break;
    case fail:
        exception.source = "Fake server";
        exception.description = "The fake server was asked to fail.";
        return dispException;
    case money:
        answer.setCurrency(12345);
        break;
    case truth:
        answer.setBool(first != nullptr && first->stringValue() == "yes" ? variantTrue
                                                                         : variantFalse);
        break;
    case numbers: {
        SafeArray array{vtI4, 1, {}};
        for (int n : {-1, 0, 7}) {
            array.elements.emplace_back();
            array.elements.back().setLong(n);
        }
        answer.setArray(std::move(array));
        break;
    }
    case bytes: {
        SafeArray array{vtUI1, 0, {}};
        // The two ends of the byte range; 255 would turn negative if it were read as signed.
        for (int n : {0, 255}) {
            array.elements.emplace_back();
            array.elements.back().setByte(static_cast<std::uint8_t>(n));
        }
        answer.setArray(std::move(array));
        break;
    }
    case words: {
        SafeArray array{vtBstr, 0, {}};
        array.elements.emplace_back();
        array.elements.back().setString("a");
        answer.setArray(std::move(array));
        break;
    }
    case reference:
        // The target is a member, so the reference stays good after invoke returns, as long as the
        // server lives.
        referenced_.setLong(42);
        answer.setReference(&referenced_);
        break;
    case nothing:
        answer.setDispatch(nullptr);
        break;
    case real:
        answer.setDouble(2.5);
        break;
    case retried:
        // Succeeds only when no result is asked for, so a client has to call again without one.
        // That leaves two recorded calls, the first with a result wanted and the second without.
        if (result != nullptr) {
            exception.description = "There is no result to give.";
            return dispException;
        }
        return statusOk;
    default:
        return dispMemberNotFound;
    }
    // A caller may pass no result; the answer is then dropped.
    if (result != nullptr) {
        *result = std::move(answer);
    }
    return statusOk;
}

// Resets the records but not live, so objects kept from earlier tests still count.
void FakeAutomationServer::install() {
    lastCreated = nullptr;
    lookups.clear();
    invocations.clear();
    registerAutomationServer("Fake.Server", [](Dispatch*& object) {
        lastCreated = new FakeAutomationServer;
        object = lastCreated;
        return statusOk;
    });
    // A known name whose creation fails, unlike a name that was never registered.
    registerAutomationServer("Fake.Broken", [](Dispatch*&) { return classNotRegistered; });
    registerTypeLibrary("fake.tlb", [](TypeLibrary*& library) {
        library = new FakeTypeLibrary;
        return statusOk;
    });
}

void FakeAutomationServer::uninstall() {
    unregisterAutomationServer("Fake.Server");
    unregisterAutomationServer("Fake.Broken");
    unregisterTypeLibrary("fake.tlb");
    // Drops the recorded arguments, so that their values do not outlive the test.
    invocations.clear();
}
