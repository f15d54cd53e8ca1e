// `CustObjHandler`, the object-type customization: the "objtype" files,
// whose entries in force each become a "CustObjectSpec" object registered
// under "repository type:browser type". The handler owns the objects
// registered at its end; an object that was unregistered stays until a
// script deletes it.
#pragma once

#include "custom/CustObjViewHandler.h"
#include "foundation/CVList.h"
#include "foundation/Dictionary.h"

class TclObject;

class CustObjHandler : public CustObjViewHandler {
public:
    // Reads the installation's, user's and selected modules' files at once;
    // errors are reported as background errors.
    explicit CustObjHandler(ModuleHandler* modules);
    ~CustObjHandler() override;
    void* castTo(const std::type_info& type) override;

    int readEntry(const char** words, int count) override;
    int registerObject(const String& key, CustomizeObject* entry) override;
    void unregisterObject(const String& key) override;

    // The object of the repository type and browser type, else that of the
    // repository type without browser type; null when neither.
    TclObject* findObjectSpec(const String& repositoryType, const String& browserType) const;

    Dictionary<String, TclObject> specByKey;
    CVList<TclObject> specList;
};
