// The script object of an editing context and the factories that make its
// properties and references script objects.
#include "content/TclPIPropInfo.h"

#include "content/TclPIPropItemRef.h"
#include "content/TclPIProperty.h"
#include "script/TclClass.h"
#include "script/TclGCObject.h"
#include "script/TclHandlerSupport.h"

TclClass* TclPIPropInfo::tclClass = nullptr;

namespace {

// A made object gets its class's self-promotion; a failure there leaves the
// object as it is, since the context owns it either way.
template <class T> T* promoted(T* made) {
    TclObject::selfPromote(made);
    return made;
}

} // namespace

TclPIPropInfo::TclPIPropInfo(TclClass* cls, const char* objectName) : TclObject(cls, objectName) {}

TclPIPropInfo::~TclPIPropInfo() {
    runDestructor(this);
}

const std::type_info& TclPIPropInfo::typeInfo() const {
    return typeid(TclPIPropInfo);
}

void* TclPIPropInfo::castTo(const std::type_info& type) {
    return RTTI::castThrough<TclPIPropInfo, PIPropInfo>(this, type);
}

PIProperty* TclPIPropInfo::makeProperty(const PropertyValue& handle, int copy) {
    TclClass* cls = TclPIProperty::tclClass;
    if (!cls)
        return PIPropInfo::makeProperty(handle, copy);
    const String name = TclGCObject::generateName(cls->name());
    return promoted(new TclPIProperty(cls, name.chars(), this, handle, copy));
}

PIProperty* TclPIPropInfo::newProperty(const String& propertyName, const String& value) {
    TclClass* cls = TclPIProperty::tclClass;
    if (!cls)
        return PIPropInfo::newProperty(propertyName, value);
    const String objectName = TclGCObject::generateName(cls->name());
    return promoted(new TclPIProperty(cls, objectName.chars(), this, propertyName, value));
}

PIPropItemRef* TclPIPropInfo::makeItemRef(const PropertyItemRef& handle, int copy) {
    TclClass* cls = TclPIPropItemRef::tclClass;
    if (!cls)
        return PIPropInfo::makeItemRef(handle, copy);
    const String name = TclGCObject::generateName(cls->name());
    return promoted(new TclPIPropItemRef(cls, name.chars(), this, handle, copy));
}

TclPIPropInfo* TclPIPropInfo::find(const char* objectName) {
    return findTclObjectOf<TclPIPropInfo>(objectName, "PIPropInfo");
}
