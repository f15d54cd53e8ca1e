// Helpers of the proxy, record and call-path tests: small interfaces with
// proxies of the generated pattern, an implementation whose server runs in the
// test, a fixed client credential, and reply bytes spelt out by hand from the
// record layouts (never produced by the writers under test).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "foundation/ExceptionHandler.h"
#include "orb/BindingDef.h"
#include "tests/support/TestCredential.h"
#include "orb/Implementation.h"
#include "orb/InProcessConnection.h"
#include "orb/InterfaceDescriptor.h"
#include "orb/ORB_admin.h"
#include "orb/ORB_object.h"
#include "orb/ORB_proxy.h"
#include "orb/PackedObject.h"
#include "tests/orb/StreamTestSupport.h"

// --- Interfaces -----------------------------------------------------------

// "Widget" has one cached field, its colour, in a section of its own;
// "Gadget" derives from it; "Other" is unrelated to both.
extern const InterfaceDescriptor widgetInterface;
extern const InterfaceDescriptor gadgetInterface;
extern const InterfaceDescriptor otherInterface;
extern const InterfaceDescriptor twinInterface;

class Widget_proxy : public virtual ORB_proxy {
public:
    explicit Widget_proxy(const OBID& id) { bind(id, notLoaded); }
    static ORB_proxy* create(const OBID& id) { return new Widget_proxy(id); }

    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<Widget_proxy, ORB_proxy>(this, type);
    }
    void pack(PackedObject& image) override {
        ORB_proxy::pack(image);
        image.writeSectionTag("Widget");
        image << colour;
        image.endRecord();
    }
    void unpack(PackedObject& image) override {
        ORB_proxy::unpack(image);
        if (image.seekSection("Widget"))
            image >> colour;
    }
    int loadImage() override { return requestImage(widgetInterface); }

    int colour = 0;

protected:
    Widget_proxy() = default;
};

class Gadget_proxy : public Widget_proxy {
public:
    explicit Gadget_proxy(const OBID& id) { bind(id, notLoaded); }
    static ORB_proxy* create(const OBID& id) { return new Gadget_proxy(id); }

    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<Gadget_proxy, Widget_proxy>(this, type);
    }
    int loadImage() override { return requestImage(gadgetInterface); }
};

class Other_proxy : public virtual ORB_proxy {
public:
    explicit Other_proxy(const OBID& id) { bind(id, notLoaded); }
    static ORB_proxy* create(const OBID& id) { return new Other_proxy(id); }

    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<Other_proxy, ORB_proxy>(this, type);
    }
};

// An identifier of a class and implementation, made by hand.
inline OBID makeId(const char* className, uint32_t counter, uint32_t implementation = 0x00050001) {
    OBID id;
    id.counter = counter;
    id.hostId = 0x7F000001;
    id.time = 1000;
    id.className = className;
    id.user1 = implementation;
    return id;
}

// --- The XDR forms, by hand ------------------------------------------------

// Made at its full size and filled byte by byte, and never inlined: an
// optimised build reads the vector's growth, or the fill of one whose size
// a literal fixes, as writes beyond its end.
[[gnu::noinline]] inline Bytes xdrString(const std::string& text) {
    Bytes b(4 + (text.size() + 3) / 4 * 4, 0);
    const uint32_t size = static_cast<uint32_t>(text.size());
    for (std::size_t i = 0; i < 4; ++i)
        b[i] = static_cast<uint8_t>(size >> (24 - 8 * i));
    for (std::size_t i = 0; i < text.size(); ++i)
        b[4 + i] = static_cast<uint8_t>(text[i]);
    return b;
}

inline Bytes xdrOpaque(const Bytes& bytes) {
    Bytes b = words({static_cast<uint32_t>(bytes.size())}) + bytes;
    while (b.size() % 4)
        b.push_back(0);
    return b;
}

// counter, host id, time, class name, user word 1, user word 2.
inline Bytes xdrId(const OBID& id) {
    return words({id.counter, id.hostId, static_cast<uint32_t>(id.time)}) +
           xdrString(id.className.chars()) + words({id.user1, static_cast<uint32_t>(id.user2)});
}

// The opaque of result bytes of a reply: one record of the given body.
inline Bytes resultBytes(const Bytes& body) {
    return xdrOpaque(record(body));
}

// An accepted reply: id, kind 0, status, verifier (flavor, body), reset flag,
// the deltas (already counted), then the results when given.
inline Bytes acceptedReply(uint32_t id, int32_t status, const Bytes& results = {},
                           const Bytes& deltas = words({0}), uint32_t verifierFlavor = 0,
                           const Bytes& verifierBody = {}, uint32_t reset = 0) {
    return words({id, 0, static_cast<uint32_t>(status), verifierFlavor}) + xdrOpaque(verifierBody) +
           words({reset}) + deltas + results;
}

inline Bytes rejectedReply(uint32_t id, uint32_t status, uint32_t reason) {
    return status == 1 ? words({id, 1, status, reason}) : words({id, 1, status});
}

inline Bytes infoReply(uint32_t id, const std::string& text) {
    return words({id, 2}) + xdrString(text);
}

struct ListedMessage {
    int severity;
    int number;
    std::string text;
};

inline Bytes messageList(const std::vector<ListedMessage>& messages = {}) {
    Bytes b = words({static_cast<uint32_t>(messages.size())});
    for (const auto& m : messages)
        b = b + words({static_cast<uint32_t>(m.severity), static_cast<uint32_t>(m.number)}) +
            xdrString(m.text);
    return b;
}

// The unmarked bytes of the one record in a record-marked call.
inline Bytes recordBody(const Bytes& marked) {
    Bytes body;
    size_t at = 0;
    while (at + 4 <= marked.size()) {
        uint32_t h = (uint32_t(marked[at]) << 24) | (uint32_t(marked[at + 1]) << 16) |
                     (uint32_t(marked[at + 2]) << 8) | marked[at + 3];
        at += 4;
        uint32_t n = h & 0x7FFFFFFF;
        body.insert(body.end(), marked.begin() + at, marked.begin() + at + n);
        at += n;
        if (h & 0x80000000)
            break;
    }
    return body;
}

inline uint32_t wordAt(const Bytes& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
           b[at + 3];
}

// The request id of a call record (the word after the version).
inline uint32_t callId(const Bytes& call) {
    return wordAt(recordBody(call), 4);
}

// --- A server in the test ----------------------------------------------------

// Answers the calls it receives in order from a script of answer makers; a
// call beyond the script is answered with nothing (the server closes).
struct ScriptedServer {
    using Answer = std::function<Bytes(const Bytes& call)>;
    std::deque<Answer> script;
    std::vector<Bytes> calls;

    Bytes operator()(const Bytes& call) {
        calls.push_back(call);
        if (script.empty())
            return {};
        Answer next = script.front();
        script.pop_front();
        return next(call);
    }
    void then(Answer answer) { script.push_back(std::move(answer)); }
};

// Accepted, with the results and the message list given.
inline ScriptedServer::Answer answerOk(Bytes results = resultBytes({}),
                                       std::vector<ListedMessage> messages = {},
                                       Bytes deltas = words({0})) {
    return [=](const Bytes& call) {
        return record(acceptedReply(callId(call), 1, results, deltas)) +
               record(messageList(messages));
    };
}

inline ScriptedServer::Answer answerRejected(uint32_t status, uint32_t reason) {
    return [=](const Bytes& call) {
        return record(rejectedReply(callId(call), status, reason)) + record(messageList());
    };
}

// The implementation 5.1 ("widgets" on "wshost"), whose one connection talks
// to a server in the test. A new connection is made whenever the last one was
// deleted.
class TestImplementation : public Implementation {
public:
    explicit TestImplementation(std::function<Bytes(const Bytes&)> server, uint32_t id = 0x00050001,
                                const char* name = "widgets")
        : Implementation(descriptor(id, name)), server_(std::move(server)) {}
    ~TestImplementation() override { delete connection_; }

    ServerConnection* getConnection(const OBID&, int, const String& host) override {
        lastHost = host;
        if (refuseConnections)
            return nullptr;
        if (connection_ == nullptr) {
            connection_ = new InProcessConnection(this, server_);
            ++connectionsMade;
        }
        return connection_;
    }
    void connectionClosed(ServerConnection* connection) override {
        if (connection == connection_)
            connection_ = nullptr;
    }
    void proxyImaged(ORB_proxy* proxy) override {
        ++imaged;
        if (connection_)
            connection_->watch(ORB_object(proxy));
    }
    Implementation* localView() override { return inProcess ? this : nullptr; }

    ServerConnection* connection() const { return connection_; }

    int connectionsMade = 0;
    int imaged = 0;
    bool inProcess = false;
    bool refuseConnections = false;
    String lastHost;

private:
    static ImpDescriptor descriptor(uint32_t id, const char* name) {
        ImpDescriptor d;
        d.id = id;
        d.name = name;
        d.host = "wshost";
        d.protocol = "tcp";
        return d;
    }

    std::function<Bytes(const Bytes&)> server_;
    InProcessConnection* connection_ = nullptr;
};

// The credential fields of every test: time 1000000000, process 200, parent
// 0, host "abc", user "user".
inline void fixedCredential(AuthORB_parms& parms) {
    parms.time = 1000000000;
    parms.processId = 200;
    parms.parentProcessId = 0;
    parms.host = "abc";
    parms.user = "user";
}

// The body of that credential, by hand.
inline Bytes fixedCredentialBody() {
    return words({1000000000, 200, 0, 3, 0x61626300, 4, 0x75736572});
}

// --- Fixtures --------------------------------------------------------------

struct Posted {
    int severity;
    int number;
    bool operator==(const Posted&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Posted& p) {
    return out << "{" << p.severity << " " << p.number << "}";
}

// A fresh broker administration with every factory bound, a handler of the
// test's own and the fixed credential; the administration goes at the end.
class BrokerTest : public testing::Test {
protected:
    void SetUp() override {
        previousHandler = setExceptionHandler(&handler);
        previousSource = setCredentialSource(fixedCredential);
        ORB_admin::destroyInstance();
        ORB_admin::instance().bindFactories();
    }
    void TearDown() override {
        ORB_admin::destroyInstance();
        setCredentialSource(previousSource);
        setExceptionHandler(previousHandler);
    }

    // An implementation of the test's server, entered in the administration.
    TestImplementation* serve(ScriptedServer& server, uint32_t id = 0x00050001,
                              const char* name = "widgets") {
        auto* imp = new TestImplementation(std::ref(server), id, name);
        ORB_admin::instance().enterImplementation(imp);
        return imp;
    }

    std::vector<Posted> posted() const {
        std::vector<Posted> result;
        for (int i = 0; i < handler.count(); ++i)
            result.push_back({handler[i]->severity(), handler[i]->number()});
        return result;
    }
    std::vector<int> numbers() const {
        std::vector<int> result;
        for (int i = 0; i < handler.count(); ++i)
            result.push_back(handler[i]->number());
        return result;
    }
    std::string textOf(int index) const { return handler[index]->text().chars(); }

    ExceptionHandler handler;
    ExceptionHandler* previousHandler = nullptr;
    CredentialSource previousSource = nullptr;
};
