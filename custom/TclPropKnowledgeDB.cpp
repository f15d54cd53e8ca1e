// See TclPropKnowledgeDB.h.
#include "custom/TclPropKnowledgeDB.h"

#include "custom/DatabaseObjects.h"
#include "custom/ModuleHandler.h"
#include "custom/TclPropDefinition.h"

// Ties the "prop" database to a script object and holds its module handler from construction to
// destruction. The factory override makes each property definition a script object owned by this
// database.
TclPropKnowledgeDB::TclPropKnowledgeDB(TclClass* cls, const char* objectName,
                                       ModuleHandler* modules)
    : TypeTableWrapper(cls, objectName, modules) {
    modules->hold();
}

TclPropKnowledgeDB::~TclPropKnowledgeDB() {
    // Gives back the constructor's hold; without it the module handler would stay undeletable
    // after this database is gone.
    moduleHandler->release();
}

PropDefinition* TclPropKnowledgeDB::createPropDefinition(const String& name,
                                                         const String& longName,
                                                         const String& ifClass,
                                                         const String& ifOptions,
                                                         const CVList<PropDefinition>& members) {
    // The members are passed along with the four strings, so the new definition gets them at
    // construction.
    return databaseObject<TclPropDefinition>(name, longName, ifClass, ifOptions, members);
}
