// `CustObjObject`, an object-type entry: its key is the repository type and
// the browser type ("name:browserType"), and its object is made from the
// class its "type" names, which must be "CustObjectSpec" or derived from it.
#pragma once

#include "custom/CustomizeObject.h"

class CustObjObject : public CustomizeObject {
public:
    CustObjObject();
    // Forgets the object registered under its key when that object is its
    // own, and leaves its owner's tables.
    ~CustObjObject() override;
    void* castTo(const std::type_info& type) override;

    int appliesTo(const LevelPath& path) override { return scopeMatches(path); }
    TclObject* createSpec(TclClass* cls, int objc, Tcl_Obj* const objv[]) override;
    String key() const override { return name + ":" + browserType; }

    String browserType;
};
