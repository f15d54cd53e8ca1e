// `CustLocDef`, one definition of a knowledge database: its definition
// object, every location ever added to it, and one frame per layer loaded
// since the layer that created it. The top frame's locations are the ones
// in force.
#pragma once

#include "custom/CustLocManager.h"
#include "foundation/CVList.h"
#include "foundation/String.h"

class CustDefinition;
class CustLocation;
class DefLocKnowledgeDB;

class CustLocDef {
public:
    // Joins the database's creation-ordered list, with its first frame.
    CustLocDef(const String& definitionName, DefLocKnowledgeDB* owner, CustDefinition* object);
    CustLocDef(const CustLocDef&) = delete;
    CustLocDef& operator=(const CustLocDef&) = delete;
    // Leaves the list (while the database exists); the frames, locations and
    // the definition object go with it.
    ~CustLocDef();

    CustLocManager* topFrame() const { return frames.last(); }
    // Owned from now on, and in force in the top frame.
    void addLocation(CustLocation* location);
    void clearTopFrame() { topFrame()->locations.clear(); }
    // 1 when the query matches a location of the top frame (newest first).
    int matches(const CustLocation& query) const;

    String name;
    DefLocKnowledgeDB* database;
    CVList<CustLocation> locations;
    CustDefinition* definition;
    CVList<CustLocManager> frames;
};
