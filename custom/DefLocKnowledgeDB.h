// `DefLocKnowledgeDB`, the base of the knowledge databases: named
// definitions with the places in diagrams where they apply, read from a
// definitions file and a locations file at every layer of the current
// position (installation, each module of the module set, project,
// configuration version, phase version, system version). Each layer owns a
// frame in every definition that existed when it was loaded, so that
// unloading it takes back exactly what it added. Loading is lazy and
// incremental: a change of the client context only marks the database
// dirty and narrows the prefix known to be current; the next lookup
// unloads the stale layers and reads the missing ones. A layer that fails
// to read is rolled back whole.
#pragma once

#include "context/ClContextSubscriber.h"
#include "context/LevelPath.h"
#include "foundation/CVList.h"
#include "foundation/Date.h"
#include "foundation/Dictionary.h"
#include "foundation/PathName.h"
#include "foundation/String.h"

#include <functional>

class CustDefinition;
class CustLocDef;
class CustLocation;
class CustomInput;
class ModuleHandler;

class DefLocKnowledgeDB : public ClContextSubscriber {
public:
    // Joins the process-wide client context's subscribers; nothing is read.
    explicit DefLocKnowledgeDB(ModuleHandler* modules);
    DefLocKnowledgeDB(const DefLocKnowledgeDB&) = delete;
    DefLocKnowledgeDB& operator=(const DefLocKnowledgeDB&) = delete;
    ~DefLocKnowledgeDB() override;
    void* castTo(const std::type_info& type) override;

    // After every change of the client context: dirty, and the current
    // prefix narrowed (and extended over levels whose files did not change).
    void notify() override;
    // "open" or "prop".
    virtual String databaseName() const = 0;
    // One file of a layer; 0, or -1 after the messages saying why.
    virtual int readDefinitions(const PathName& file) = 0;
    virtual int readLocations(const PathName& file) = 0;
    // Collects the named definition's object as a member; -1 when no
    // definition has the name.
    virtual int addMemberByName(const String& name) = 0;
    virtual void clearMembers() = 0;

    // Loads to the client context's position when dirty; 0, or -1.
    int ensureLoaded();
    // Brings the layers to the path of identifiers (its first 5 levels); 0,
    // or -1 with dirty left set.
    int load(const LevelPath& target);
    // Collects the members that the words of the field name; the undefined
    // names each in single quotes, joined by ", ", go to `undefined`.
    // Answers how many were undefined.
    int resolveMembers(const String& field, String& undefined);
    // The code of a condition word of a locations file.
    static int conditionCode(const String& word);

    int validModules = 0;
    LevelPath loadedPath;
    LevelPath validPath;
    int dirty = 1;
    Dictionary<String, CustLocDef> definitions;
    Dictionary<String, Date> locsDates;
    Dictionary<String, Date> defsDates;
    ModuleHandler* moduleHandler;
    CVList<CustLocDef> definitionList;
    CVList<String> loadedModules;

protected:
    // A locations file: per record the name of a defined definition
    // (`noDefinition`, line and name, otherwise), then `readRest` reads the
    // database's own fields (all fields are optional) and answers the new
    // location, or null for a "Clear" record; the phase, diagram,
    // component and label types and the condition follow. A reader error
    // posts `stopped` ("location", line). 0, or -1.
    int readLocationRecords(const PathName& file, int noDefinition, int stopped,
                            const std::function<CustLocation*(CustomInput& in)>& readRest);

    // The definitions whose locations in force match the query, in creation
    // order; loads first (nothing when the load fails).
    CVList<CustLocDef> matching(const CustLocation& query);
    // The definition object of that name, or null; loads nothing.
    CustDefinition* definitionNamed(const String& name) const;

private:
    void pushFrames();
    void popFrames();
    void unloadStaleModules();
    void unloadTop();
    int loadLevel(const String& id);
    int readLevelFile(const String& id, const char* kind);
    int readFile(const PathName& file, const char* kind);
    int loadModules();
    int changed(const String& id, const char* kind);
    Dictionary<String, Date>& datesOf(const char* kind);
    String fileWord(const char* kind) const { return databaseName() + kind; }
};
