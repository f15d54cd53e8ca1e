// `CustomizeHandler`, the reader and keeper of one kind of customization
// file. Files of the kind are read from the installation's etc directory,
// the user's "icase" directory, each selected module's etc directory and the
// custom files of the repository levels of the current level path; each is
// one Tcl list of label/entry pairs, every entry a list of keyword/value
// words. By key, the entry in force is the last applicable one in the order
// installation, modules, project, configuration version, phase version,
// system version, user, unless an earlier one is read-only; an "unregister"
// entry takes the entry in force away instead. What an entry means, and
// what follows a change of the entries in force, is the derived kind's.
//
// A file that fails is left out whole, with 221020 naming it (221010 for the
// installation's), and the other files and layers still come into force; a
// repository level or module file left out is read again by the next move,
// which fails again while the file does.
//
// Handlers made without a corporate, and a move to another corporate, drop
// every repository level they hold and take the new corporate's name
// without reading anything for it: the installation stands for the
// corporate.
#pragma once

#include "context/LevelPath.h"
#include "custom/CustomizationLevels.h"
#include "foundation/CVList.h"
#include "foundation/Dictionary.h"
#include "foundation/RTTI.h"
#include "foundation/String.h"

#include <utility>
#include <vector>

class CustomLevelVersion;
struct LocalText;
class CustomizeObject;
class ModuleHandler;
class ModuleSpec;

class CustomizeHandler : public virtual RTTI {
public:
    // Reads nothing: the derived kind sets `kind` and calls `load`.
    CustomizeHandler(const String& name, ModuleHandler* modules);
    CustomizeHandler(const CVList<String>& names, ModuleHandler* modules);
    CustomizeHandler(const CustomizeHandler&) = delete;
    CustomizeHandler& operator=(const CustomizeHandler&) = delete;
    ~CustomizeHandler() override;
    void* castTo(const std::type_info& type) override;

    // Drops the deepest repository level read (never the corporate).
    virtual void popLevel();
    // After the entries in force were recomputed; non-zero is failure.
    virtual int updateObjects() = 0;
    // What `setCurrentContext` answers.
    virtual int levelChanged() = 0;
    // Reads the level's custom files of the kind; 1 on failure.
    virtual int loadLevel(const CustomLevelVersion& level);
    // Makes and files one entry from keyword/value words; non-zero on failure.
    virtual int readEntry(const char** words, int count) = 0;
    // Files a new entry: 1, or 0 when it was refused (and deleted).
    virtual int addObject(CustomizeObject* entry);
    // An "unregister" entry took the entry in force away.
    virtual void objectUnregistered(CustomizeObject* entry) = 0;

    // The installation's and user's files, the selected modules' files and
    // the entries in force at the corporate; 1 when a file was left out or
    // the objects could not be made (reported as background errors).
    int load();
    // Follows the client context's level path; 0 (or what `levelChanged`
    // answers), or 1 with the messages posted.
    int setCurrentContext();
    // 1 on error; nothing the file held is then filed.
    int readFile(const char* path);
    void activate();
    void activateObject(CustomizeObject* entry);
    int readModuleFiles();
    int pushLevel(const CustomLevelVersion& level, const String& name);

    // The entries' side of the lists.
    void appendActive(CustomizeObject* entry) { activeList.append(entry); }
    void removeActive(CustomizeObject* entry) { activeList.remove(entry); }
    // A deleted entry leaves the active and previous lists.
    virtual void forgetEntry(CustomizeObject* entry);

    int level = 6;
    LevelPath path;
    int readingUserFile = 0;
    String kind;
    Dictionary<String, CustomizeObject> active;
    Dictionary<String, CustomizeObject> previousActive;
    CVList<String> fileNames;
    ModuleSpec* currentModule = nullptr;
    CVList<ModuleSpec> moduleSpecs;
    CVList<CustomizeObject> previousList;
    CVList<CustomizeObject> activeModuleObjects;
    CVList<CustomizeObject> moduleObjects;
    CVList<CustomizeObject> levelLists[6];
    ModuleHandler* moduleHandler = nullptr;
    CVList<CustomizeObject> activeList;

private:
    // The list that the entries of the file being read go into.
    CVList<CustomizeObject>& filingList();
    // `readFile` without taking back what a failing file filed.
    int readEntries(const char* file);
    // `readFile`, with 221020 naming the file when it fails.
    int readOrLeaveOut(const char* file, const LocalText& shown);
    // Reads the module's files of the name (an index of `fileNames`); 1 when
    // one was left out.
    int readModuleFile(ModuleSpec* record, int name);
    // The place that 221002 names: the level name, "user", or the level
    // name with the module's name.
    String placeText(bool wholeFile) const;
    // Takes the entry in force under the key out of force; `dropDisowned`
    // then takes it out of the active list.
    void deactivate(CustomizeObject* entry);
    void dropDisowned();
    // `activateObject` with the active list still holding the entries put
    // out of force.
    void bringIntoForce(CustomizeObject* entry);
    int disowned = 0;
    // The shallowest repository level read with a file left out, if any; the
    // module files left out, by record and name. Read again by the next
    // `setCurrentContext`.
    int incompleteLevel = noCustomLevel;
    std::vector<std::pair<ModuleSpec*, int>> moduleFilesLeftOut;
};
