// The interfaces, holders and administration of the reply-path targets.
#include "tests/fuzz/CallSupport.h"

#include "orb/BindingDef.h"
#include "orb/ObjectCache.h"
#include "tests/support/TestCredential.h"
#include "orb/ORB_ObjArg.h"
#include "orb/ORB_Request.h"
#include "orb/ORB_admin.h"
#include "orb/ORB_streamOperators.h"
#include "orb/PendingRequest.h"

namespace fuzz {

namespace {
// An operation is named by its position here: callOnce asks for entry 1, nextRequestId builds its
// request on entry 0. The count in the descriptors below must follow the length of these tables.
const OperationEntry widgetOperations[] = {{"_packObject()", 0}, {"spin(int turns)", 1}};
const OperationEntry gadgetOperations[] = {{"_packObject()", 0}, {"spin(int turns)", 7}};
} // namespace

const InterfaceDescriptor widgetInterface = {"Widget", "Widget", 2, widgetOperations};
const InterfaceDescriptor gadgetInterface = {"Gadget", "Gadget", 2, gadgetOperations};

namespace {
// Initialised for the side effect alone: the factories are registered during static
// initialisation, ahead of the bindFactories call in CallScope. The values themselves are not
// read.
[[maybe_unused]] const int registered[] = {
    registerProxyFactory(widgetInterface, typeid(Widget_proxy), Widget_proxy::create),
    registerProxyFactory(gadgetInterface, typeid(Gadget_proxy), Gadget_proxy::create),
};

// Time 1000000000, process 200, host "abc", user "user".
void fixedCredential(AuthORB_parms& parms) {
    parms.time = 1000000000;
    parms.processId = 200;
    parms.parentProcessId = 0;
    parms.host = "abc";
    parms.user = "user";
}
} // namespace

void Widget_proxy::unpack(PackedObject& image) {
    // The base class reads its section first, then each class its own. If a section is not found,
    // the fields it would fill keep their old values.
    ORB_proxy::unpack(image);
    if (image.seekSection("Widget"))
        image >> colour >> label;
}

void Gadget_proxy::unpack(PackedObject& image) {
    Widget_proxy::unpack(image);
    if (image.seekSection("Gadget"))
        image >> names;
}

// Equal arguments give equal identifiers, which is how a target made in callOnce can name an
// object that CallScope has cached.
OBID fuzzId(const char* className, uint32_t counter) {
    OBID id;
    id.counter = counter;
    id.hostId = 0x7F000001;
    id.time = 1000;
    id.className = className;
    id.user1 = fuzzImplementation;
    return id;
}

ImpDescriptor fuzzDescriptor(const char* protocol) {
    ImpDescriptor d;
    d.id = fuzzImplementation;
    d.name = "widgets";
    d.host = "127.0.0.1";
    d.protocol = protocol;
    return d;
}

uint32_t nextRequestId() {
    ORB_Args none(nullptr, 0);
    ORB_Request request(nilOBID(), widgetInterface, 0, none);
    // The attempt is made only to see which id it draws and is not sent. It uses that id up, so
    // the answer holds only until another attempt is made, including one by a further call of this
    // function.
    PendingRequest attempt(request, nullptr, 0);
    return attempt.id + 1;
}

void putWord(std::vector<uint8_t>& bytes, size_t at, uint32_t word) {
    // A word that would not fit is dropped whole; no part of it is written.
    if (bytes.size() < at + 4)
        return;
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(word >> (24 - 8 * i));
}

ServerConnection* InProcessImplementation::getConnection(const OBID&, int, const String&) {
    // One connection is made at the first call and shared by all later ones, whatever the object,
    // until connectionClosed forgets it; the next call then makes a new one.
    if (connection_ == nullptr)
        connection_ = new InProcessConnection(this, server_);
    return connection_;
}

void InProcessImplementation::connectionClosed(ServerConnection* connection) {
    if (connection == connection_)
        connection_ = nullptr;
}

void InProcessImplementation::proxyImaged(ORB_proxy* proxy) {
    if (connection_)
        connection_->watch(ORB_object(proxy));
}

uint32_t requestIdOf(const InProcessConnection::Bytes& call) {
    uint32_t id = 0;
    // Bytes 0 to 3 are the record mark, 4 to 7 the version, 8 to 11 the id, high byte first. A
    // shorter call gives the id from the bytes it has, or 0 if it has none.
    for (size_t i = 8; i < 12 && i < call.size(); ++i)
        id = (id << 8) | call[i];
    return id;
}

namespace {

// The section tags of the image the proxy packs, in their order.
std::vector<String> sectionTags(ORB_proxy& proxy) {
    PackedObject packed(0);
    proxy.pack(packed);
    // What was packed is copied into a second image opened for reading. Each section is a record
    // that begins with its tag, so beginRecord passes over the fields that are left unread.
    PackedObject image(1);
    image.writeFragment(packed.unreadBytes(), static_cast<int>(packed.unreadCount()));
    std::vector<String> tags;
    while (image.beginRecord() == 0) {
        String tag;
        image >> tag;
        if (image.failed())
            break;
        tags.push_back(tag);
    }
    return tags;
}

} // namespace

void clearCachedImages() {
    // Held meanwhile, so that no proxy goes while the others are read.
    std::vector<ORB_object> held;
    // The table is walked to its end before any proxy is unpacked, because unpacking replaces
    // references and could change the cache under the iterator.
    HashTableIter it(ORB_admin::instance().objectCache());
    for (void* entry = it.first(); entry != nullptr; entry = it.next())
        held.emplace_back(static_cast<ORB_proxy*>(entry));
    for (ORB_object& object : held) {
        std::vector<uint8_t> zeros;
        for (const String& tag : sectionTags(*object.proxy())) {
            const uint32_t length = tag.length();
            // Strings are padded to a multiple of four: "Widget" has length 6 and takes 8 bytes.
            // Its body is then 4 + 8 + 512 = 524 bytes, and the mark 0x8000020C, whose high bit
            // says that the record ends with this fragment.
            const uint32_t padded = (length + 3) & ~3u;
            const uint32_t body = 4 + padded + 512;
            std::vector<uint8_t> section(4 + body, 0);
            putWord(section, 0, 0x80000000u | body);
            putWord(section, 4, length);
            std::copy(tag.chars(), tag.chars() + length, section.begin() + 8);
            zeros.insert(zeros.end(), section.begin(), section.end());
        }
        PackedObject image(1);
        image.writeFragment(zeros.data(), static_cast<int>(zeros.size()));
        object.proxy()->unpack(image);
    }
}

void ReferenceArg::marshal(ORB_ostream& s) {
    if (value.isNil())
        s.setFail();
    else
        value.proxy()->marshalReference(s);
}

void ReferenceArg::unmarshal(ORB_istream& s) {
    OBID id;
    // The identifier decides who takes the image that may follow. That image has to be consumed
    // even for a nil reference, or the next result would be read from the middle of it.
    s >> id;
    if (s.failed())
        return;
    value = id;
    if (!value.isNil()) {
        value.proxy()->unmarshalPackedImage(s);
    } else if (s.packsImages()) {
        // No proxy to take it: the image behind a nil reference is passed
        // over.
        PackedObject image(1);
        s >> image;
    }
}

Results::Results(Choices& choices) {
    // From 1 to 4 holders, the size of the value arrays: a byte of 5 gives 2. Holder i writes only
    // to slot i, so two holders of the same kind do not share a value.
    const int count = 1 + choices.byte() % 4;
    for (int i = 0; i < count; ++i) {
        switch (choices.byte() % 7) {
        case 0: {
            auto* holder = new ORB_IntArg(ORB_AbstractArgument::out);
            holder->value = &ints_[i];
            holders_.emplace_back(holder);
            break;
        }
        case 1: {
            auto* holder = new ORB_Arg<double>(ORB_AbstractArgument::out);
            holder->value = &doubles_[i];
            holders_.emplace_back(holder);
            break;
        }
        case 2: {
            auto* holder = new ORB_StringArg(ORB_AbstractArgument::out);
            holder->value = &strings_[i];
            holders_.emplace_back(holder);
            break;
        }
        case 3: {
            auto* holder = new ORB_IntSeqArg(ORB_AbstractArgument::out);
            holder->value = &intLists_[i];
            holders_.emplace_back(holder);
            break;
        }
        case 4: {
            auto* holder = new ORB_StringSeqArg(ORB_AbstractArgument::out);
            holder->value = &stringLists_[i];
            holders_.emplace_back(holder);
            break;
        }
        case 5:
            holders_.emplace_back(new ReferenceArg());
            break;
        default: {
            auto* holder = new ORB_ObjArg<RemoteFile>(ORB_AbstractArgument::out);
            holder->value = &files_[i];
            holders_.emplace_back(holder);
            break;
        }
        }
        list_.push_back(holders_.back().get());
    }
    // A null ends the list. The arguments are built after it because they take the address of the
    // list's storage, which another push_back could move.
    list_.push_back(nullptr);
    args_ = std::make_unique<ORB_Args>(list_.data(), 0);
}

void Results::use() {
    for (auto& holder : holders_) {
        auto* reference = dynamic_cast<ReferenceArg*>(holder.get());
        if (reference == nullptr || reference->value.isNil())
            continue;
        ORB_proxy* proxy = reference->value.use();
        if (proxy == nullptr)
            continue;
        // ORB_proxy is a virtual base, so a static_cast cannot go down from it; castTo finds the
        // address of the Widget part, in a Gadget too, and the cast from void* is right only for
        // the type asked for.
        auto* widget = static_cast<Widget_proxy*>(reference->value.castTo(typeid(Widget_proxy)));
        if (widget != nullptr && proxy->state() == ORB_proxy::loaded) {
            // The volatile copies force the fields to be read, so that a sanitizer sees a bad one.
            volatile int colour = widget->colour;
            volatile unsigned length = widget->label.length();
            (void)colour;
            (void)length;
        }
    }
}

CallScope::CallScope(Implementation* implementation) {
    // What an earlier input left goes first. The factories and the implementation must be in place
    // before the identifiers are assigned below, as the proxies are made through them.
    ORB_admin::destroyInstance();
    ORB_admin::instance().bindFactories();
    ORB_admin::instance().enterImplementation(implementation);
    cached[0] = fuzzId("Widget", 1);
    cached[1] = fuzzId("Widget", 2);
    cached[2] = fuzzId("Gadget", 3);
}

CallScope::~CallScope() {
    // The members are destroyed only after this body has run, so the references are dropped by
    // hand while the administration they belong to still exists.
    for (ORB_object& object : cached)
        object = ORB_object();
    ORB_admin::destroyInstance();
}

void callOnce(Choices& choices, CallScope& scope) {
    const uint8_t kind = choices.byte();
    // 16 of the 256 values ask for an image: 0xF1 is 241, and 241 % 3 = 1 picks the second Widget.
    if (kind >= 0xF0) {
        // The image request of a cached object; the proxy unpacks what came.
        scope.cached[kind % 3].proxy()->loadImage();
        return;
    }
    Results results(choices);
    // Class and counter both come from `kind`, so some targets are cached and others are not: 5
    // gives Gadget 3, which is cached, while 2 gives Widget 3, which is not.
    const OBID target = fuzzId(kind & 1 ? "Gadget" : "Widget", 1 + kind % 3);
    const InterfaceDescriptor& descriptor = kind & 1 ? gadgetInterface : widgetInterface;
    ORB_Request request(target, descriptor, 1, results.args());
    request.invoke();
    results.use();
}

void initializeCalls() {
    setCredentialSource(fixedCredential);
}

} // namespace fuzz
