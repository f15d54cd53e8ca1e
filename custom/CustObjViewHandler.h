// `CustObjViewHandler`: a customization handler whose entries in force each
// have a registered script object, kept in step after every recomputation:
// an entry keeps its object while it stays in force, and gets a new one
// when it comes into force or takes over another entry's key.
#pragma once

#include "custom/CustomizeHandler.h"

class CustObjViewHandler : public CustomizeHandler {
public:
    CustObjViewHandler(const String& name, ModuleHandler* modules);
    ~CustObjViewHandler() override;
    void* castTo(const std::type_info& type) override;

    int updateObjects() override;
    int levelChanged() override { return 0; }
    void objectUnregistered(CustomizeObject*) override {}

    // Makes and registers the script object of an entry in force; non-zero
    // on failure.
    virtual int registerObject(const String& key, CustomizeObject* entry) = 0;
    // Forgets the object registered under the key (it is not deleted).
    virtual void unregisterObject(const String& key) = 0;
};
