// `TclPropKnowledgeDB`, the database "prop" as a script object named by the
// script: the property definitions it reads are script objects of the
// class "PropDefinition", owned by the database. The module handler it was
// made with cannot be deleted while it exists.
#pragma once

#include "custom/PropKnowledgeDB.h"
#include "custom/TypeTableWrapper.h"

class TclPropKnowledgeDB : public TypeTableWrapper<TclPropKnowledgeDB, PropKnowledgeDB> {
public:
    TclPropKnowledgeDB(TclClass* cls, const char* objectName, ModuleHandler* modules);
    ~TclPropKnowledgeDB() override;

    PropDefinition* createPropDefinition(const String& name, const String& longName,
                                         const String& ifClass, const String& ifOptions,
                                         const CVList<PropDefinition>& members) override;
};
