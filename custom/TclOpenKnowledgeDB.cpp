// See TclOpenKnowledgeDB.h.
#include "custom/TclOpenKnowledgeDB.h"

#include "custom/DatabaseObjects.h"
#include "custom/ModuleHandler.h"
#include "custom/TclCrFileStrategy.h"
#include "custom/TclCrSysStrategy.h"
#include "custom/TclSearchStrategy.h"
#include "custom/TclUserDefStrategy.h"

// Ties the "open" database to a script object and to the life of its module handler. The create
// methods override the base's factory hooks, so that the strategies become script objects owned by
// this database. The constructor's hold on the module handler is matched by the release in the
// destructor.
TclOpenKnowledgeDB::TclOpenKnowledgeDB(TclClass* cls, const char* objectName,
                                       ModuleHandler* modules)
    : TypeTableWrapper(cls, objectName, modules) {
    // The pointer is used without a test, so the caller must pass a module handler, never null.
    modules->hold();
}

TclOpenKnowledgeDB::~TclOpenKnowledgeDB() {
    // Runs before the base parts are destroyed, so the moduleHandler member can still be read
    // here.
    moduleHandler->release();
}

OpenStrategy* TclOpenKnowledgeDB::createSearchStrategy(const String& name,
                                                       const String& decompFlags,
                                                       const String& fileTypes) {
    // The template argument picks the script class; the remaining arguments are handed on in the
    // order given.
    return databaseObject<TclSearchStrategy>(name, decompFlags, fileTypes);
}

OpenStrategy* TclOpenKnowledgeDB::createFileStrategy(const String& name,
                                                     const String& qualItemSpec,
                                                     const String& fileNameSpec,
                                                     const String& fileTypeSpec) {
    return databaseObject<TclCrFileStrategy>(name, qualItemSpec, fileNameSpec, fileTypeSpec);
}

// The system name comes before the three specifications that a file strategy also takes. All five
// are strings, so the compiler would not notice a changed order.
OpenStrategy* TclOpenKnowledgeDB::createSystemStrategy(const String& name,
                                                       const String& sysNameSpec,
                                                       const String& qualItemSpec,
                                                       const String& fileNameSpec,
                                                       const String& fileTypeSpec) {
    return databaseObject<TclCrSysStrategy>(name, sysNameSpec, qualItemSpec, fileNameSpec,
                                            fileTypeSpec);
}

OpenStrategy* TclOpenKnowledgeDB::createUserDefStrategy(const String& name,
                                                        const String& procedure) {
    // Only the procedure's text is handed on here; this method does not run it.
    return databaseObject<TclUserDefStrategy>(name, procedure);
}
