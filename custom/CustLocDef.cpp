// See CustLocDef.h.
#include "custom/CustLocDef.h"

#include "custom/CustDefinition.h"
#include "custom/CustLocation.h"
#include "custom/DefLocKnowledgeDB.h"

// Ties a definition to its database and answers whether it applies at a place. The constructor
// joins the database's list and adds a first frame, because `topFrame` needs one to exist. New
// locations go into the owning list and the top frame, but only the top frame is searched.
CustLocDef::CustLocDef(const String& definitionName, DefLocKnowledgeDB* owner,
                       CustDefinition* object)
    : name(definitionName), database(owner), definition(object) {
    database->definitionList.append(this);
    frames.append(new CustLocManager);
}

CustLocDef::~CustLocDef() {
    // With a null `database` there is no list to leave.
    if (database != nullptr)
        database->definitionList.remove(this);
    frames.deleteAll();
    // The frames only refer to locations, so each is deleted once, here.
    locations.deleteAll();
    delete definition;
}

void CustLocDef::addLocation(CustLocation* location) {
    locations.append(location);
    topFrame()->locations.append(location);
}

int CustLocDef::matches(const CustLocation& query) const {
    const CVList<CustLocation>& inForce = topFrame()->locations;
    for (int i = inForce.count() - 1; i >= 0; --i)
        if (query.matches(inForce[i]))
            return 1;
    return 0;
}
