// The module selection: see ModuleHandler.h.
#include "custom/ModuleHandler.h"

#include "context/ClientContext.h"
#include "context/K5CCEnvironment.h"
#include "custom/CustomizationLevels.h"
#include "custom/InstallationFile.h"
#include "custom/LevelCustomFile.h"
#include "custom/ModuleDefinition.h"
#include "custom/ReadableFile.h"
#include "foundation/ConfigurationNames.h"
#include "foundation/CustomInputFile.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/FileOperations.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/K5_PathName.h"
#include "foundation/Message.h"
#include "foundation/MessageMark.h"
#include "foundation/TemporaryFiles.h"
#include "foundation/UserInformation.h"
#include "repository/CustomFileVersion.h"
#include "repository/CustomLevelVersion.h"
#include "script/BackgroundError.h"
#include "script/GarbageCollector.h"
#include "script/TclErrorStack.h"
#include "script/TclObject.h"

#include <strings.h>

#include <string>

namespace {

// Turns the modules files of the installation, the repository levels and the user into one set of
// selected modules, held as Tcl objects. readModulesFile fills levelLists_ with definitions,
// pushLevel and popLevel keep those lists in step with path_ as the context moves, and
// updateSelection then rebuilds the set by passing each definition to applyModule and compares it
// with the former set. joined_, typedUpTo_, typeOf_ and typeCount_ serve one such rebuild and are
// emptied at its end. The definitions stay in levelLists_; the set holds copies made from them.
constexpr int readerFailed = 221011;
constexpr int badState = 221012;
constexpr int unmet = 221015;
constexpr int conflict = 221016;
constexpr int noDirectory = 221018;

const char* const modulesWord = "modules";

bool sameDirectory(const Location& a, const Location& b) {
    // Letter case is ignored, so a module listed once as /opt/Weld and once as /opt/weld counts as
    // unmoved.
    return strcasecmp(a.chars(), b.chars()) == 0;
}

} // namespace

ModuleSpec* moduleOf(TclObject* member) {
    return dynamic_cast<ModuleSpec*>(member);
}

ModuleHandler::ModuleHandler() : byName_(hashString, 2), deselectedByName_(hashString, 2) {
    ClientContext* context = ClientContext::global();
    if (context != nullptr && context->currentLevel() >= 1)
        path_.append(context->levelNameAt(1));
    // The corporate name is already in path_ while level_ stays 0, the list of the installation's
    // file. From here on level_ is one less than the depth of a non-empty path_.
    level_ = 0;
    const PathName installation = installationEtcFile(modulesWord, modulesWord);
    if (isReadableFile(installation) && readModulesFile(installation, 0) == 1 && commandHasErrors()) {
        reportPending();
        return;
    }
    if (readUserFile() == 1 && commandHasErrors()) {
        reportPending();
        return;
    }
    if (updateSelection(0) == 1 && commandHasErrors())
        reportPending();
}

ModuleHandler::~ModuleHandler() {
    for (CVList<ModuleSpec>& list : levelLists_)
        list.deleteAll();
    // Current and deselected members are separate objects, so each is discarded once.
    // selectedModuleSpecSet_ gets no loop of its own because its members are also in
    // moduleSpecSet_.
    for (int i = 0; i < moduleSpecSet_.count(); ++i)
        discard(moduleSpecSet_[i]);
    for (int i = 0; i < deselectedModuleSpecSet_.count(); ++i)
        discard(deselectedModuleSpecSet_[i]);
}

void* ModuleHandler::castTo(const std::type_info& type) {
    return RTTI::castThrough<ModuleHandler, RTTI>(this, type);
}

void ModuleHandler::notifyChanged() {}

void ModuleHandler::reportPending() {
    reportMessagesToTcl();
    reportBackgroundError();
}

void ModuleHandler::discard(TclObject* member) {
    // Takes back the hold that applyModule put on the copy; this has to come before the object is
    // destroyed.
    if (ModuleSpec* module = moduleOf(member))
        module->release();
    // A member whose command a script took away is detached but still ours.
    if (member->objectClass() != nullptr)
        TclObject::destroy(member);
    else
        delete member;
}

int ModuleHandler::readUserFile() {
    const PathName user(Location(currentHomeDirectory()) + Location("icase"), modulesWord,
                        modulesWord);
    if (!isReadableFile(user))
        return 0;
    return readModulesFile(user, 1);
}

int ModuleHandler::readModulesFile(const PathName& file, int userFile) {
    ExceptionHandler& handler = currentExceptionHandler();
    CustomInputFile in(String(file.fullName()));
    while (in.good()) {
        String name, state, directory;
        in >> name >> CustomInput::optionalFields >> state >> directory;
        if (in.fail())
            break;
        int selected = 1;
        // An empty state means on, so a record with just a name selects that module in the modules
        // directory of the installation.
        if (state == "off") {
            selected = 0;
        } else if (state.length() > 0 && state != "on") {
            handler.add(ERROR, badState) << in.position().line << state;
            return 1;
        }
        if (directory.length() == 0)
            directory = Location(installationHome()) + Location(modulesWord) + Location(name);
        // A missing directory gives a warning, not an error, and the definition is still stored,
        // switched off. It then works like an "off" record: if the installation selects a module
        // and the user's file names it with a missing directory, the module leaves the set.
        if (selected && fileExists(directory) == 0) {
            Message warning(WARNING, noDirectory);
            warning << name << directory;
            warnings_.push_back(warning.text());
            selected = 0;
        }
        in >> CustomInput::endRecord;
        if (in.fail())
            break;
        levelLists_[userFile ? userCustomLevel : level_].append(
            new ModuleSpec(name, selected, Location(directory)));
    }
    if (in.fail())
        handler.add(ERROR, readerFailed) << "definition" << in.position().line;
    return 0;
}

void ModuleHandler::popLevel() {
    // Level 0 holds the installation's list, which outlives each change of context.
    if (level_ == 0)
        return;
    levelLists_[level_].deleteAll();
    --level_;
    path_ = path_.parent();
}

int ModuleHandler::pushLevel(const CustomLevelVersion& level, const String& name) {
    // Both are advanced before the file is read, since readModulesFile appends to the list at
    // level_ and customLevelOf needs the new path. They stay advanced on failure too, so that a
    // later popLevel matches.
    ++level_;
    path_.append(name);
    if (level.isNil())
        return 1;
    return readLevelCustomFile(level, modulesWord, modulesWord, "modh", customLevelOf(path_),
                               [this](const PathName& copy) { return readModulesFile(copy, 0); });
}

int ModuleHandler::setCurrentContext() {
    ClientContext* context = ClientContext::global();
    LevelPath next = context->levelPath();
    // The deepest level considered here is 5; a context of depth 6 is treated as its parent.
    if (next.depth() == 6)
        next = next.parent();
    if (next == path_)
        return 0;
    // The warnings are cleared before the files are read because reading adds new ones; for that
    // reason updateSelection is called with 0 below and keeps them.
    warnings_.clear();

    bool moved = false;
    // Runs before each pop or push, but empties the user's list only the first time. The list is
    // read again after the last push, so its definitions are not doubled.
    const auto firstMove = [&] {
        if (!moved)
            levelLists_[userCustomLevel].deleteAll();
        moved = true;
    };
    int common = path_.depth();
    if (path_.depth() == 0 || next.depth() == 0 || !sameNameAtDepth(path_, next, 1)) {
        // No corporate held, or another one: every repository level goes,
        // and the new corporate is taken as it is.
        firstMove();
        // popLevel does nothing at level 0, so this loop ends only because level_ stays one below
        // the depth of path_.
        while (path_.depth() > 1)
            popLevel();
        path_.clear();
        level_ = 0;
        if (next.depth() >= 1)
            path_.append(next.nameAt(1));
        common = path_.depth();
    } else {
        for (int depth = 1; depth <= 5; ++depth) {
            // The first differing depth sets how much is kept: going from A/B/C to A/B/D they
            // differ at 3, common becomes 2, and only C is popped.
            if (!sameNameAtDepth(path_, next, depth)) {
                common = depth - 1;
                break;
            }
        }
        while (path_.depth() > common && path_.depth() > 1) {
            firstMove();
            popLevel();
        }
    }
    const int last = next.depth() < 5 ? next.depth() : 5;
    for (int depth = nextDepth(common); depth <= last; ++depth) {
        firstMove();
        if (pushLevel(context->customLevelAt(depth), next.nameAt(depth)) != 0)
            return 1;
    }
    if (moved && readUserFile() == 1)
        return 1;
    return updateSelection(0);
}

// Applies one definition to the set built so far, so order matters: a module that requires another
// is refused if the other is applied later. An "on" definition with a new directory replaces the
// member of the same name, and an "off" one removes it. Returns 1 only when the Tcl copy cannot be
// made.
int ModuleHandler::applyModule(ModuleSpec* definition) {
    const String& name = definition->name();
    const int wasOn = definition->selectState();
    TclObject* present = byName_.find(name);
    if (wasOn) {
        if (present != nullptr && sameDirectory(moduleOf(present)->path(), definition->path()))
            return 0;
        const auto refuse = [&](int number, const char* what, const String& word) {
            // The stored definition itself is switched off, so later rebuilds also take it as off
            // until its file is read again. A member already present under the name stays in this
            // rebuild.
            definition->setSelectState(0);
            Message warning(WARNING, number);
            warning << name << what << word;
            warnings_.push_back(warning.text());
            return 0;
        };
        for (const String& word : ModuleSpec::words(definition->requiredModules()))
            if (byName_.find(word) == nullptr)
                return refuse(unmet, "module", word);
        for (const String& word : ModuleSpec::words(definition->conflictingModules()))
            if (byName_.find(word) != nullptr)
                return refuse(conflict, "module", word);
        // The type tests need the types of all members joined so far; this reads only those added
        // since the last call.
        countTypes();
        for (const String& word : ModuleSpec::words(definition->requiredModuleTypes()))
            if (typeCount_.count(word.chars()) == 0)
                return refuse(unmet, "a module of type", word);
        for (const String& word : ModuleSpec::words(definition->conflictingModuleTypes()))
            if (typeCount_.count(word.chars()) != 0)
                return refuse(conflict, "a module of type", word);
    }
    if (present != nullptr) {
        byName_.remove(name);
        // The member leaves before it is discarded, because leave reads its slot and typeOf_ is
        // keyed by its address.
        leave(present);
        discard(present);
    }
    if (!wasOn)
        return 0;
    TclObject* copy = definition->makeTclSpec();
    if (copy == nullptr)
        return 1;
    moduleOf(copy)->hold();
    byName_.put(name, copy);
    join(copy);
    return 0;
}

void ModuleHandler::join(TclObject* member) {
    moduleOf(member)->setSlot = joined_.size();
    joined_.push_back(member);
}

void ModuleHandler::leave(TclObject* member) {
    const std::size_t slot = moduleOf(member)->setSlot;
    if (slot >= joined_.size() || joined_[slot] != member)
        return;
    // The slot is blanked, not erased, so the slots stored in the other members stay right.
    joined_[slot] = nullptr;
    const auto typed = typeOf_.find(member);
    if (typed == typeOf_.end())
        return;
    const auto count = typeCount_.find(typed->second);
    // applyModule only asks whether a type has an entry, so an entry with count 0 would still pass
    // for a present type.
    if (--count->second == 0)
        typeCount_.erase(count);
    typeOf_.erase(typed);
}

void ModuleHandler::countTypes() {
    // Each member reads its own properties file, once: its type cannot
    // change while the set is built.
    for (; typedUpTo_ < joined_.size(); ++typedUpTo_) {
        TclObject* member = joined_[typedUpTo_];
        if (member == nullptr)
            continue;
        const String type = moduleOf(member)->type();
        if (type.length() == 0)
            continue;
        ++typeCount_[type.chars()];
        typeOf_[member] = type.chars();
    }
}

// Rebuilds the whole set from the stored definitions with new objects, even for modules that did
// not change. A pointer obtained from getModuleSpec earlier may therefore be dead afterwards. A
// definition that fails does not stop the others; the result is 1 if one of them failed.
int ModuleHandler::updateSelection(int clearWarnings) {
    const CVList<TclObject> oldList = moduleSpecSet_;
    Dictionary<String, TclObject> oldNames = byName_;
    byName_.clear(1);
    moduleSpecSet_.clear();
    selectedModuleSpecSet_.clear();
    // Modules deselected by the previous rebuild live until this one, so that they can still be
    // looked up by name in between.
    for (int i = 0; i < deselectedModuleSpecSet_.count(); ++i)
        discard(deselectedModuleSpecSet_[i]);
    deselectedModuleSpecSet_.clear();
    deselectedByName_.clear(1);
    if (clearWarnings)
        warnings_.clear();

    int failed = 0;
    int deepest = customLevelOf(path_);
    if (deepest == noCustomLevel)
        deepest = 0;
    // Every copy made is a new object: a collection after every so many
    // would walk all objects each time, the set's own among them, which
    // only this handler owns.
    std::size_t definitions = static_cast<std::size_t>(levelLists_[userCustomLevel].count());
    for (int level = 0; level <= deepest; ++level)
        definitions += static_cast<std::size_t>(levelLists_[level].count());
    // Each definition joins at most one member, so this count is an upper bound.
    joined_.reserve(definitions);
    {
        const GarbageCollector::Hold held;
        for (int level = 0; level <= deepest; ++level)
            for (int i = 0; i < levelLists_[level].count(); ++i)
                failed |= applyModule(levelLists_[level][i]);
        // The user's definitions come last and so can replace or switch off what the levels
        // selected.
        for (int i = 0; i < levelLists_[userCustomLevel].count(); ++i)
            failed |= applyModule(levelLists_[userCustomLevel][i]);
    }
    // Blank slots are skipped. With a and b joined and a then replaced, the slots are blank, b,
    // new a, and the set becomes b, new a.
    for (TclObject* member : joined_)
        if (member != nullptr)
            moduleSpecSet_.append(member);
    joined_.clear();
    typedUpTo_ = 0;
    typeCount_.clear();
    typeOf_.clear();

    const auto differs = [](TclObject* found, TclObject* member) {
        return found == nullptr || !sameDirectory(moduleOf(found)->path(), moduleOf(member)->path());
    };
    std::unordered_set<TclObject*> left;
    for (int i = oldList.count() - 1; i >= 0; --i) {
        TclObject* old = oldList[i];
        // A module that moved to another directory counts as both deselected and selected: its old
        // object goes into this list and its new one into the selected list.
        if (differs(byName_.find(moduleOf(old)->name()), old)) {
            deselectedModuleSpecSet_.append(old);
            left.insert(old);
            if (!deselectedByName_.contains(moduleOf(old)->name()))
                deselectedByName_.put(moduleOf(old)->name(), old);
        }
    }
    for (int i = 0; i < moduleSpecSet_.count(); ++i) {
        TclObject* member = moduleSpecSet_[i];
        if (oldNames.isEmpty() || differs(oldNames.find(moduleOf(member)->name()), member))
            selectedModuleSpecSet_.append(member);
    }
    // Old objects of unchanged modules have been replaced by new copies and go now; those in left
    // belong to the deselected set.
    for (int i = 0; i < oldList.count(); ++i)
        if (left.count(oldList[i]) == 0)
            discard(oldList[i]);
    oldNames.clear(1);

    const bool changed = deselectedModuleSpecSet_.count() > 0 || selectedModuleSpecSet_.count() > 0;
    if (changed) {
        CVList<Location> roots;
        // Roots run from the last applied module to the first, with the installation last: a set
        // of a, b gives b, a, installation.
        for (int i = moduleSpecSet_.count() - 1; i >= 0; --i)
            roots.append(new Location(moduleOf(moduleSpecSet_[i])->path()));
        roots.append(new Location(installationHome()));
        setInstallationRoots(roots);
    }
    if (K5CCEnvironment::current != nullptr)
        K5CCEnvironment::current->refresh();
    // Called last, when the sets, the name tables and the roots already show the new selection.
    if (changed)
        notifyChanged();
    return failed;
}

TclObject* ModuleHandler::getModuleSpec(const String& name) const {
    // For a module that moved, the current object wins over the deselected one; a name in neither
    // table gives null.
    if (TclObject* member = byName_.find(name))
        return member;
    return deselectedByName_.find(name);
}

CVList<PathName> ModuleHandler::getFiles(const String& subdir, const String& base,
                                         const String& ext,
                                         const CVList<ModuleSpec>& modules) const {
    CVList<PathName> found;
    for (int i = 0; i < modules.count(); ++i) {
        // Each module gives at most one path, in the order of the modules; unreadable candidates
        // are freed here, the others go out in the list.
        auto* path = new PathName(modules[i]->path() + Location(subdir), base, ext);
        if (isReadableFile(*path))
            found.append(path);
        else
            delete path;
    }
    return found;
}

CVList<PathName> ModuleHandler::getSelectedFiles(const String& subdir, const String& base,
                                                 const String& ext) const {
    // This list only borrows the members of the set, so it must not be emptied with deleteAll. The
    // files come in the order of application, the reverse of the installation roots.
    CVList<ModuleSpec> modules;
    for (int i = 0; i < moduleSpecSet_.count(); ++i)
        modules.append(moduleOf(moduleSpecSet_[i]));
    return getFiles(subdir, base, ext, modules);
}
