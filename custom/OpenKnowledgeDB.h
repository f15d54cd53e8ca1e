// `OpenKnowledgeDB`, the database "open": strategies for opening and
// creating the file of an item, read from opendefs.opendefs and
// openlocs.openlocs at every layer, and answered for a place in a diagram.
// The four factory operations make the strategies; the script class makes
// them script objects.
#pragma once

#include "custom/DefLocKnowledgeDB.h"

class CustLocation;
class OpenStrategy;

class OpenKnowledgeDB : public DefLocKnowledgeDB {
public:
    explicit OpenKnowledgeDB(ModuleHandler* modules) : DefLocKnowledgeDB(modules) {}
    void* castTo(const std::type_info& type) override;

    String databaseName() const override { return "open"; }
    int readDefinitions(const PathName& file) override;
    int readLocations(const PathName& file) override;
    int addMemberByName(const String& name) override;
    void clearMembers() override { pendingMembers.clear(); }

    virtual OpenStrategy* createSearchStrategy(const String& name, const String& decompFlags,
                                               const String& fileTypes);
    virtual OpenStrategy* createFileStrategy(const String& name, const String& qualItemSpec,
                                             const String& fileNameSpec,
                                             const String& fileTypeSpec);
    virtual OpenStrategy* createSystemStrategy(const String& name, const String& sysNameSpec,
                                               const String& qualItemSpec,
                                               const String& fileNameSpec,
                                               const String& fileTypeSpec);
    virtual OpenStrategy* createUserDefStrategy(const String& name, const String& procedure);

    // The strategies that apply at the query's place, in creation order,
    // groups expanded; loads first (nothing when the load fails).
    CVList<OpenStrategy> definitions(const CustLocation& query);
    // The strategy of that name, or null; loads nothing.
    OpenStrategy* definition(const String& name) const;

    CVList<OpenStrategy> pendingMembers;
};
