// `PropKnowledgeDB`, the database "prop": property definitions read from
// propdefs.propdefs and proplocs.proplocs at every layer, answered for a
// place in a diagram (members not expanded). A record for a defined name
// may only add members; the script class makes the definitions script
// objects.
#pragma once

#include "custom/DefLocKnowledgeDB.h"

class CustLocation;
class PropDefinition;

class PropKnowledgeDB : public DefLocKnowledgeDB {
public:
    explicit PropKnowledgeDB(ModuleHandler* modules) : DefLocKnowledgeDB(modules) {}
    void* castTo(const std::type_info& type) override;

    String databaseName() const override { return "prop"; }
    int readDefinitions(const PathName& file) override;
    int readLocations(const PathName& file) override;
    int addMemberByName(const String& name) override;
    void clearMembers() override { pendingMembers.clear(); }

    virtual PropDefinition* createPropDefinition(const String& name, const String& longName,
                                                 const String& ifClass, const String& ifOptions,
                                                 const CVList<PropDefinition>& members);

    // The definitions that apply at the query's place, in creation order;
    // loads first (nothing when the load fails).
    CVList<PropDefinition> definitions(const CustLocation& query);
    // The definition of that name, or null; loads nothing.
    PropDefinition* definition(const String& name) const;

    CVList<PropDefinition> pendingMembers;
};
