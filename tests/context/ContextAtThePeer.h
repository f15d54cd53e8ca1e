// The fixture of the client-context tests that reach the peer's fixture
// repository: the request log (name-service requests and calls on fixture
// objects, image requests aside), the configuration the context publishes
// into, and a subscriber that counts what it is told.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "context/ClContextSubscriber.h"
#include "context/ClientContext.h"
#include "tests/context/PostedMessages.h"
#include "tests/repository/FixtureRepositoryPeer.h"

inline std::string hexOf(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// One entry of the request log: the target's fixture path, the interface
// and operation, the argument bytes.
inline std::string call(const std::string& target, const std::string& interface, int op,
                        const Bytes& arguments) {
    return target + " " + interface + " " + std::to_string(op) + " " + hexOf(arguments);
}

// The name-service request asking for a name.
inline std::string nameRequest(const std::string& name) {
    return "name service " + hexOf(xdrString(name));
}

using fixtureRepository::idText;

// The request of an id path of fixture objects.
inline std::string idPath(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths)
        text.append("/").append(idText(path));
    return text;
}

class CountingSubscriber : public ClContextSubscriber {
public:
    void notify() override {
        ++told;
        if (onNotify)
            onNotify();
    }
    int told = 0;
    std::function<void()> onNotify;
};

// The roles a record of a context holds at the level.
inline std::set<std::string> recorded(const ClientContext::RoleRecord& record,
                                      const SecurityLevel& level) {
    std::set<std::string> roles;
    if (const ValueSet<String>* set = record.find(level)) {
        ValueSetIter<String> walk(*set);
        for (String* role = walk.first(); role != nullptr; role = walk.next())
            roles.insert(role->chars());
    }
    return roles;
}

namespace fixturePaths {
inline const std::string corporate = "Corp";
inline const std::string project = "Corp/Proj";
inline const std::string configVersion = "Corp/Proj/Main/1";
inline const std::string phaseVersion = configVersion + "/Analysis";
inline const std::string systemVersion = phaseVersion + "/Billing";
inline const std::string orders = systemVersion + "/Orders";
inline const std::string accounts = systemVersion + "/Accounts";
inline const std::string fileReference = systemVersion + "/fileReferences/Ledger";
} // namespace fixturePaths

// Level paths by names of the fixture: down to the system version, and on
// to its class diagram.
inline const char* const billingPath = "/Corp/Proj/Main:1/Analysis.Analysis/Billing.system";
inline const char* const ordersPath =
    "/Corp/Proj/Main:1/Analysis.Analysis/Billing.system/Orders.cad";

class ContextAtThePeer : public FixtureRepositoryPeer {
protected:
    // Every entry of the request log so far.
    std::vector<std::string> requestLog() const {
        std::vector<std::string> log;
        for (const OrbPeer::Entry& e : peer->calls()) {
            const std::string arguments = e.text("args_hex");
            if (e.number("kind") == 3)
                log.push_back("name service " + arguments);
            else if (!e.text("target_path").empty() && e.number("op") != 0)
                log.push_back(e.text("target_path") + " " + e.text("interface") + " " +
                              e.text("op") + " " + arguments);
        }
        return log;
    }
    // The entries after the first n.
    std::vector<std::string> requestLogFrom(size_t n) const {
        const std::vector<std::string> all = requestLog();
        return {all.begin() + static_cast<long>(std::min(n, all.size())), all.end()};
    }

    // A variable's value, "<none>" when it does not exist.
    std::string variable(const char* name) const {
        const K5Var* found = configuration.find(name);
        return found ? found->value.chars() : "<none>";
    }
    int accessOf(const char* name) const {
        const K5Var* found = configuration.find(name);
        return found ? found->access : -1;
    }

    std::vector<Seen> messages(int from = 0) const { return seen(handler, from); }
};
