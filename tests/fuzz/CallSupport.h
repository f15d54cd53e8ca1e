// What the targets of the reply path share: two interfaces with proxies of
// the generated pattern (so that packed images are unpacked section by
// section), a holder for object references read as results, the result
// holders of a call chosen by the input, and a fresh broker administration
// for every input.
#pragma once

#include "tests/fuzz/FuzzSupport.h"

#include "orb/ImpDescriptor.h"
#include "orb/Implementation.h"
#include "orb/InProcessConnection.h"
#include "orb/InterfaceDescriptor.h"
#include "orb/ORB_Arg.h"
#include "orb/ORB_Args.h"
#include "orb/ORB_object.h"
#include "orb/ORB_proxy.h"
#include "orb/PackedObject.h"
#include "orb/RemoteFile.h"

#include <memory>
#include <vector>

namespace fuzz {

// "Widget": operation 1 "spin(int turns)", a section "Widget" of a colour and
// a label. "Gadget" derives from it and adds a section "Gadget" of names.
extern const InterfaceDescriptor widgetInterface;
extern const InterfaceDescriptor gadgetInterface;

class Widget_proxy : public virtual ORB_proxy {
public:
    explicit Widget_proxy(const OBID& id) { bind(id, notLoaded); }
    static ORB_proxy* create(const OBID& id) { return new Widget_proxy(id); }

    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<Widget_proxy, ORB_proxy>(this, type);
    }
    void unpack(PackedObject& image) override;
    int loadImage() override { return requestImage(widgetInterface); }

    int colour = 0;
    String label;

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
    void unpack(PackedObject& image) override;
    int loadImage() override { return requestImage(gadgetInterface); }

    ORB_Sequence<String> names;
};

// The implementation of the fuzzed objects: 5.1, "widgets".
inline constexpr uint32_t fuzzImplementation = 0x00050001;

// A Widget or Gadget identifier of that implementation.
OBID fuzzId(const char* className, uint32_t counter);

// The implementation's description: "widgets" on 127.0.0.1 by the protocol.
ImpDescriptor fuzzDescriptor(const char* protocol);

// The request id the next attempt of a call gets (ids rise by one with every
// attempt in the process), so that an answer can carry it.
uint32_t nextRequestId();

// Sets the big-endian word at `at` of bytes when they reach that far.
void putWord(std::vector<uint8_t>& bytes, size_t at, uint32_t word);

// An object reference result: the identifier, then on streams that carry
// images the image behind it, read into the reference's proxy.
class ReferenceArg : public ORB_AbstractArgument {
public:
    ReferenceArg() : ORB_AbstractArgument(out) {}
    void marshal(ORB_ostream& s) override;
    void unmarshal(ORB_istream& s) override;
    void freeValue() override { value = ORB_object(); }

    ORB_object value;
};

// The result holders of one call, chosen by the input: up to four of int,
// double, string, sequences of ints and of strings, object references, and
// the handles of remote files in the stubs' own holder.
class Results {
public:
    explicit Results(Choices& choices);
    Results(const Results&) = delete;
    Results& operator=(const Results&) = delete;

    ORB_Args& args() { return *args_; }
    // Reads what the results hold as a caller would: the cached fields of
    // every object that came back.
    void use();

private:
    int ints_[4] = {};
    double doubles_[4] = {};
    String strings_[4];
    ORB_Sequence<int> intLists_[4];
    ORB_Sequence<String> stringLists_[4];
    RemoteFile files_[4];
    std::vector<std::unique_ptr<ORB_AbstractArgument>> holders_;
    std::vector<ORB_AbstractArgument*> list_;
    std::unique_ptr<ORB_Args> args_;
};

// For the length of one input: a new broker administration with the
// factories bound, the given implementation entered, and the objects a
// reply's deltas may name cached; all gone at the end.
class CallScope {
public:
    explicit CallScope(Implementation* implementation);
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

    // Cached objects: Widget 1 and 2, Gadget 3.
    ORB_object cached[3];
};

// The implementation of the fuzzed objects served in process: every call
// goes to `server`, whose answer is read by the real reading code.
class InProcessImplementation : public Implementation {
public:
    explicit InProcessImplementation(InProcessConnection::Server server)
        : Implementation(fuzzDescriptor("tcp")), server_(std::move(server)) {}
    ~InProcessImplementation() override { delete connection_; }

    ServerConnection* getConnection(const OBID&, int, const String&) override;
    void connectionClosed(ServerConnection* connection) override;
    void proxyImaged(ORB_proxy* proxy) override;

private:
    InProcessConnection::Server server_;
    InProcessConnection* connection_ = nullptr;
};

// The request id of a call record: its header, the version, then the id.
uint32_t requestIdOf(const InProcessConnection::Bytes& call);

// Reads every section of every cached proxy again from fields of zeros (nil
// references, empty texts and lists), so that proxies whose images name each
// other no longer keep each other alive when the administration goes: the
// cache forgets its proxies without deleting them.
void clearCachedImages();

// What a caller does with the reply path: a call of operation 1 with the
// result holders the choices give, or (when the first choice says so) the
// image request of a cached object, whose image is then unpacked.
void callOnce(Choices& choices, CallScope& scope);

// Once per process: the fixed credential of every call.
void initializeCalls();

} // namespace fuzz
