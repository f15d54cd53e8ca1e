// The script objects of document structures and their sections.
#include "print/TclDocStructure.h"

#include "script/TclClass.h"
#include "script/TclGCObject.h"
#include "script/TclHandlerSupport.h"

// Ties document structures and their sections to script objects. While the section class is set,
// makeRow turns a row into a TclDocComponent under a generated name and hands it this structure as
// its file info. The two find methods lead back from a script name to the object.
TclClass* TclDocStructure::tclClass = nullptr;
TclClass* TclDocComponent::tclClass = nullptr;

TclDocStructure::TclDocStructure(TclClass* cls, const char* objectName) : TclObject(cls, objectName) {}

TclDocStructure::~TclDocStructure() {
    runDestructor(this);
    // Unloaded here and not left to the base class, because the rows hold a pointer to this
    // structure and it is still whole at this point.
    unload();
}

FIRow* TclDocStructure::makeRow(const Row& handle, int copy) {
    TclClass* cls = TclDocComponent::tclClass;
    // Until the section class is set there is nothing to name an object after, so the row is a
    // plain one.
    if (!cls)
        return DocStructure::makeRow(handle, copy);
    const String name = TclGCObject::generateName(cls->name());
    auto* made = new TclDocComponent(cls, name.chars(), this, handle, copy);
    TclObject::selfPromote(made);
    return made;
}

TclDocStructure* TclDocStructure::find(const char* objectName) {
    return findTclObjectOf<TclDocStructure>(objectName, "DocStructure");
}

TclDocComponent::TclDocComponent(TclClass* cls, const char* objectName, FIFileInfo* fileInfo,
                                 const Row& handle, int copy)
    : DocComponent(fileInfo, handle, copy), TclObject(cls, objectName) {}

TclDocComponent::TclDocComponent(TclClass* cls, const char* objectName, FIFileInfo* fileInfo)
    : DocComponent(fileInfo), TclObject(cls, objectName) {}

TclDocComponent::~TclDocComponent() {
    runDestructor(this);
}

const std::type_info& TclDocComponent::typeInfo() const {
    return typeid(TclDocComponent);
}

void* TclDocComponent::castTo(const std::type_info& type) {
    return RTTI::castThrough<TclDocComponent, DocComponent>(this, type);
}

TclDocComponent* TclDocComponent::find(const char* objectName) {
    return findTclObjectOf<TclDocComponent>(objectName, "DocComponent");
}
