// RemoteFile: handle, client proxy, descriptor and registration, in the
// pattern of the generated interfaces. The transfers are in uRemoteFile.cpp.
#include "orb/RemoteFile.h"

#include "orb/BindingDef.h"
#include "orb/ORB_object.h"
#include "orb/ORB_streamOperators.h"
#include "orb/PackedObject.h"

// Keeps each handle's hold on its proxy balanced and gives the proxy its part in the type, image
// and factory machinery. Handles made, assigned or read from an identifier all pass this
// descriptor to findOrCreateProxy, the same one under which registerFactory hands over create. A
// handle that ends up with a proxy references it once and releases it on destruction or
// reassignment. On a stream the identifier travels first, and the reader takes an image only
// behind a non-nil one.
static const OperationEntry RemoteFile_operations[] = {
    {"_packObject()", 0},
    {"downLoad(PathName, FileTransferMode, openType)", 2},
    {"upLoad(PathName, FileTransferMode, openType)", 1},
};

const InterfaceDescriptor RemoteFile_proxy::descriptor = {"RemoteFile", "RemoteFile", 3,
                                                          RemoteFile_operations};

int RemoteFile_proxy::registerFactory() {
    return registerProxyFactory(descriptor, typeid(RemoteFile_proxy), &RemoteFile_proxy::create);
}

RemoteFile::RemoteFile(const OBID& id)
    : proxy_(static_cast<RemoteFile_proxy*>(findOrCreateProxy(RemoteFile_proxy::descriptor, id))) {
    if (proxy_ != nullptr)
        proxy_->reference();
}

RemoteFile::RemoteFile(RemoteFile_proxy* proxy) : proxy_(proxy) {
    if (proxy_ != nullptr)
        proxy_->reference();
}

RemoteFile::RemoteFile(const RemoteFile& other) : RemoteFile(other.proxy_) {}

RemoteFile::RemoteFile(const ORB_object& reference)
    : RemoteFile(static_cast<RemoteFile_proxy*>(reference.castTo(typeid(RemoteFile_proxy)))) {}

RemoteFile::~RemoteFile() {
    if (proxy_ != nullptr)
        proxy_->release();
}

RemoteFile& RemoteFile::operator=(RemoteFile_proxy* proxy) {
    // The new proxy is referenced first because it may be the one already held. With this handle
    // as its only holder the count goes 1, 2, 1; releasing first would give up the last reference
    // before the proxy is taken again.
    if (proxy != nullptr)
        proxy->reference();
    if (proxy_ != nullptr)
        proxy_->release();
    proxy_ = proxy;
    return *this;
}

RemoteFile& RemoteFile::operator=(const RemoteFile& other) {
    return *this = other.proxy_;
}

RemoteFile& RemoteFile::operator=(const OBID& id) {
    return *this =
               static_cast<RemoteFile_proxy*>(findOrCreateProxy(RemoteFile_proxy::descriptor, id));
}

RemoteFile_proxy* RemoteFile::operator->() const {
    if (proxy_ != nullptr && proxy_->state() == ORB_proxy::noImage)
        proxy_->setState(proxy_->imageState());
    return proxy_;
}

ORB_ostream& operator<<(ORB_ostream& s, const RemoteFile& handle) {
    if (handle.proxy() == nullptr)
        s << nilOBID();
    else
        handle.proxy()->marshalReference(s);
    return s;
}

ORB_istream& operator>>(ORB_istream& s, RemoteFile& handle) {
    OBID id;
    s >> id;
    if (s.good()) {
        handle = id;
        // The writer puts nothing behind a nil identifier, so nothing may be read there. Behind
        // any other the call is made even when the handle came out nil, since the image must still
        // leave the stream.
        if (!id.isNil())
            ORB_proxy::takePackedImage(s, handle.proxy());
    }
    return s;
}

ORB_proxy* RemoteFile_proxy::create(const OBID& id) {
    return new RemoteFile_proxy(id);
}

RemoteFile_proxy::RemoteFile_proxy(const OBID& id) {
    bind(id, loaded);
}

RemoteFile_proxy::RemoteFile_proxy() = default;

RemoteFile_proxy::~RemoteFile_proxy() {
    delete ftpState_;
}

const std::type_info& RemoteFile_proxy::typeInfo() const {
    return typeid(RemoteFile_proxy);
}

void* RemoteFile_proxy::isA(const std::type_info& type) {
    if (type == typeid(RemoteFile_proxy))
        return static_cast<RemoteFile_proxy*>(this);
    // The call is qualified on purpose: castTo of this class leads back to isA, so an unqualified
    // call would recurse without end for a type that is not matched here.
    return ORB_proxy::castTo(type);
}

void* RemoteFile_proxy::castTo(const std::type_info& type) {
    // isA is virtual, so a derived proxy that overrides it is asked for its own type first.
    return isA(type);
}

// The ORB_proxy part is shared with the other bases of a derived proxy: it
// goes into an image once.
void RemoteFile_proxy::pack(PackedObject& image) {
    if (image.vbases.add(static_cast<ORB_proxy*>(this)))
        ORB_proxy::pack(image);
    image.writeSectionTag(descriptor.className);
    image.endRecord();
}

void RemoteFile_proxy::unpack(PackedObject& image) {
    // Must mirror pack: the shared part is read at the same point where it was written, and by the
    // first base that reaches it.
    if (image.vbases.add(static_cast<ORB_proxy*>(this)))
        ORB_proxy::unpack(image);
    image.seekSection(descriptor.className);
}

int RemoteFile_proxy::loadImage() {
    return requestImage(descriptor);
}

// Runs at static initialisation, before main: the interface is registered
// whether or not the program calls it.
const int RemoteFile_proxy::registration = RemoteFile_proxy::registerFactory();
