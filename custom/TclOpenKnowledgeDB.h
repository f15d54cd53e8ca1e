// `TclOpenKnowledgeDB`, the database "open" as a script object named by the
// script: the strategies it reads are script objects of their classes,
// owned by the database (a script cannot delete them). The module handler
// it was made with cannot be deleted while it exists.
#pragma once

#include "custom/OpenKnowledgeDB.h"
#include "custom/TypeTableWrapper.h"

class TclOpenKnowledgeDB : public TypeTableWrapper<TclOpenKnowledgeDB, OpenKnowledgeDB> {
public:
    TclOpenKnowledgeDB(TclClass* cls, const char* objectName, ModuleHandler* modules);
    ~TclOpenKnowledgeDB() override;

    OpenStrategy* createSearchStrategy(const String& name, const String& decompFlags,
                                       const String& fileTypes) override;
    OpenStrategy* createFileStrategy(const String& name, const String& qualItemSpec,
                                     const String& fileNameSpec,
                                     const String& fileTypeSpec) override;
    OpenStrategy* createSystemStrategy(const String& name, const String& sysNameSpec,
                                       const String& qualItemSpec, const String& fileNameSpec,
                                       const String& fileTypeSpec) override;
    OpenStrategy* createUserDefStrategy(const String& name, const String& procedure) override;
};
