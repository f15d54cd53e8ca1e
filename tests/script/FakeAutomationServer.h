// A fake automation server for the tests of "OleAutoObject": registered
// under the ProgID "Fake.Server", it knows a few members by name, records
// every lookup and every invocation with its arguments, and answers each
// member in its own way (see the member table in the .cpp file). A type
// library "fake.tlb" knows some of the names with other identifiers.
#pragma once

#include "platform/OleAutomation.h"

#include <map>
#include <string>
#include <vector>

class FakeAutomationServer : public platform::Dispatch {
public:
    struct Invocation {
        platform::DispId member;
        platform::InvokeKind kind;
        std::vector<platform::Variant> arguments; // as passed: the last first
        std::vector<platform::DispId> namedArguments;
        bool wantsResult;
    };

    // The identifiers of the members it knows.
    enum : platform::DispId {
        echo = 1,         // answers its first argument
        count = 2,        // a property holding a text
        child = 3,        // answers its one sub-object
        isChild = 4,      // answers true when its argument is that sub-object
        fail = 5,         // fails with an exception (source and description)
        money = 6,        // answers a currency value
        truth = 7,        // answers true for the argument "yes", else false
        numbers = 8,      // answers an array of 32-bit numbers
        bytes = 9,        // answers an array of bytes
        reference = 10,   // answers a reference to a 32-bit number
        nothing = 11,     // answers an empty interface
        real = 12,        // answers the double 2.5
        words = 13,       // answers an array of texts
        retried = 0x8000, // fails with an exception whenever a result is asked for
    };

    FakeAutomationServer();
    ~FakeAutomationServer() override;

    platform::HResult getIdsOfNames(const std::string& name, platform::DispId& id) override;
    platform::HResult invoke(platform::DispId member, platform::InvokeKind kind,
                             platform::DispParams& params, platform::Variant* result,
                             platform::ExceptionInfo& exception, unsigned& argumentError) override;

    // Registers the ProgID "Fake.Server" and the type library "fake.tlb";
    // forgets what earlier tests recorded.
    static void install();
    static void uninstall();

    // The objects alive now, the last one the ProgID made, and everything
    // asked of any of them.
    static int live;
    static FakeAutomationServer* lastCreated;
    static std::vector<std::string> lookups;
    static std::vector<Invocation> invocations;

private:
    FakeAutomationServer* child_ = nullptr;
    std::string count_;
    platform::Variant referenced_;
};
