// `ModuleHandler`: the module selection of one level path. Module definition
// files ("modules.modules": name, state, directory per record) are read from
// the installation, the repository levels of the path and the user's "icase"
// directory; applying them level by level, with each module's requirements
// and conflicts checked against the set built so far, gives the module set,
// kept as Tcl "ModuleSpec" objects. The customization files, knowledge
// databases and type tables find their module layers through it. When the
// set changes, the installation roots are set to the modules' directories
// (the latest first) followed by the installation, the customization-
// dependent configuration is refreshed and `notifyChanged` is called.
//
// Handlers made without a corporate, and a move to another corporate, drop
// every repository level they hold and take the new corporate's name
// without reading anything for it: the installation stands for the
// corporate.
#pragma once

#include "context/LevelPath.h"
#include "custom/NativeHold.h"
#include "foundation/CVList.h"
#include "foundation/Dictionary.h"
#include "foundation/PathName.h"
#include "foundation/RTTI.h"
#include "foundation/String.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CustomLevelVersion;
class ModuleSpec;
class TclObject;

class ModuleHandler : public virtual RTTI, public NativeHold {
public:
    // Reads the installation's and the user's definition files and computes
    // the set; errors that stop a step are reported as background errors.
    ModuleHandler();
    ModuleHandler(const ModuleHandler&) = delete;
    ModuleHandler& operator=(const ModuleHandler&) = delete;
    ~ModuleHandler() override;
    void* castTo(const std::type_info& type) override;

    // Follows the client context's level path (never below the system
    // version); 0, or 1 with the messages posted.
    int setCurrentContext();
    // Recomputes the set from the definitions; 1 when a module could not
    // join it (its Tcl copy could not be made).
    int updateSelection(int clearWarnings);

    // The module of that name in the set, else the first that left it at the
    // last change; null when neither.
    TclObject* getModuleSpec(const String& name) const;
    // <module directory>/<subdir>/<base>.<ext> (no ".<ext>" for an empty
    // extension) of every module given, in order, that has the file
    // readable; the caller owns the list and its paths.
    CVList<PathName> getFiles(const String& subdir, const String& base, const String& ext,
                              const CVList<ModuleSpec>& modules) const;
    // getFiles over the module set, in its order.
    CVList<PathName> getSelectedFiles(const String& subdir, const String& base,
                                      const String& ext) const;

    // Called after the set changed; nothing here.
    virtual void notifyChanged();

    int level() const { return level_; }
    const LevelPath& path() const { return path_; }
    const std::vector<String>& warnings() const { return warnings_; }
    void clearWarnings() { warnings_.clear(); }
    // The set in the order modules joined it, and who joined and left at the
    // last change; every member is a Tcl "ModuleSpec" object.
    const CVList<TclObject>& moduleSpecSet() const { return moduleSpecSet_; }
    const CVList<TclObject>& selectedModuleSpecSet() const { return selectedModuleSpecSet_; }
    const CVList<TclObject>& deselectedModuleSpecSet() const { return deselectedModuleSpecSet_; }
    // The definitions read for a customization level (0..5).
    const CVList<ModuleSpec>& definitions(int level) const { return levelLists_[level]; }

private:
    // Reads a definition file into level list 5 (user) or `level_`; 1 only
    // for a bad state word.
    int readModulesFile(const PathName& file, int userFile);
    int readUserFile();
    // Deletes the definitions of the deepest level and goes one level up
    // (never above the corporate).
    void popLevel();
    // Goes one level down and reads its "modules" custom file; 1 on failure.
    int pushLevel(const CustomLevelVersion& level, const String& name);
    // The dependency check and filing of one definition; 1 when its Tcl copy
    // could not be made.
    int applyModule(ModuleSpec* definition);
    // The set being built by updateSelection: a member taken out leaves a
    // hole, so that nothing has to move.
    void join(TclObject* member);
    void leave(TclObject* member);
    // Reads the type of every member that joined since the last call and
    // counts the members of each type.
    void countTypes();
    // Deletes a member of the set or of the modules that left it.
    static void discard(TclObject* member);
    // Reports the pending messages as a background error.
    static void reportPending();

    int level_ = 6;
    LevelPath path_;
    CVList<ModuleSpec> levelLists_[6];
    Dictionary<String, TclObject> byName_;
    std::vector<String> warnings_;
    CVList<TclObject> selectedModuleSpecSet_;
    CVList<TclObject> moduleSpecSet_;
    CVList<TclObject> deselectedModuleSpecSet_;

    // While the set is built: its members in the order they joined, with
    // holes (each member knows its slot); how many of each type there are
    // among those whose type was read (all before typedUpTo_), and each
    // one's.
    std::vector<TclObject*> joined_;
    std::size_t typedUpTo_ = 0;
    std::unordered_map<std::string, int> typeCount_;
    std::unordered_map<TclObject*, std::string> typeOf_;
    // The first module of each name among those that left the set.
    Dictionary<String, TclObject> deselectedByName_;
};

// The ModuleSpec part of a member of a handler's sets.
ModuleSpec* moduleOf(TclObject* member);
