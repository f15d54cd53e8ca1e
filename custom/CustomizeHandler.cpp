// The customization-file handler: see CustomizeHandler.h.
#include "custom/CustomizeHandler.h"

#include "context/ClientContext.h"
#include "custom/CustomizationLevels.h"
#include "custom/CustomizeObject.h"
#include "custom/InstallationFile.h"
#include "custom/LevelCustomFile.h"
#include "custom/ModuleDefinition.h"
#include "custom/ModuleHandler.h"
#include "custom/ReadableFile.h"
#include "custom/SplitList.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/FileOperations.h"
#include "foundation/K5_PathName.h"
#include "foundation/LocalNames.h"
#include "foundation/MessageMark.h"
#include "foundation/TemporaryFiles.h"
#include "foundation/UserInformation.h"
#include "repository/CustomFileVersion.h"
#include "repository/CustomLevelVersion.h"
#include "script/BackgroundError.h"
#include "script/FileContents.h"
#include "script/TclErrorStack.h"
#include "script/TclObject.h"

#include <strings.h>

#include <utility>
#include <vector>

namespace {

// Reads customization files in layers and decides which entry is in force for each key. Reading
// files an entry under the user, a module or a repository level; activate then replays the layers
// in a fixed order, where a later entry replaces an earlier one unless that is read-only.
// setCurrentContext follows the client by popping and pushing levels and by retrying files left
// out. Both it and load end by activating before updateObjects runs, because the latter compares
// the new state with the previous one.
constexpr int notPairs = 221002;
constexpr int outOfScope = 221003;
constexpr int tooManyScopes = 221004;
constexpr int installationFailed = 221010;
constexpr int leftOut = 221020;
constexpr unsigned maxScopeLists = 5;

void reportPending() {
    reportMessagesToTcl();
    reportBackgroundError();
}

// Letter case is ignored: "/Mods/A" and "/mods/a" count as one module directory.
bool sameDirectory(const Location& a, const Location& b) {
    return strcasecmp(a.chars(), b.chars()) == 0;
}

} // namespace

// Only notes the names, as copies of its own. Loading waits for load(), since it calls virtual
// methods such as readEntry whose overrides cannot be reached from a base constructor. The hold on
// the module handler is matched by the release in the destructor.
CustomizeHandler::CustomizeHandler(const String& name, ModuleHandler* modules)
    : active(hashString), previousActive(hashString), moduleHandler(modules) {
    fileNames.append(new String(name));
    if (moduleHandler != nullptr)
        moduleHandler->hold();
}

CustomizeHandler::CustomizeHandler(const CVList<String>& names, ModuleHandler* modules)
    : active(hashString), previousActive(hashString), moduleHandler(modules) {
    for (int i = 0; i < names.count(); ++i)
        fileNames.append(new String(*names[i]));
    if (moduleHandler != nullptr)
        moduleHandler->hold();
}

// Owners are cleared everywhere before the first deletion, because an entry that still has an
// owner reaches into that owner's tables as it is destroyed. The module entries go before
// moduleSpecs, whose records they point to. The active lists need no deletion, as they only point
// to entries kept elsewhere.
CustomizeHandler::~CustomizeHandler() {
    for (int i = 0; i < activeList.count(); ++i)
        activeList[i]->owner = nullptr;
    for (CVList<CustomizeObject>& list : levelLists)
        for (int i = 0; i < list.count(); ++i)
            list[i]->owner = nullptr;
    for (int i = 0; i < moduleObjects.count(); ++i)
        moduleObjects[i]->owner = nullptr;
    for (CVList<CustomizeObject>& list : levelLists)
        list.deleteAll();
    moduleObjects.deleteAll();
    moduleSpecs.deleteAll();
    fileNames.deleteAll();
    if (moduleHandler != nullptr)
        moduleHandler->release();
}

void* CustomizeHandler::castTo(const std::type_info& type) {
    return RTTI::castThrough<CustomizeHandler, RTTI>(this, type);
}

// Clears only the lists that borrow entries. The keyed tables are left to the entry's destructor,
// as CustObjObject does, and the layer lists to whoever deletes from them.
void CustomizeHandler::forgetEntry(CustomizeObject* entry) {
    activeList.remove(entry);
    previousList.remove(entry);
    activeModuleObjects.remove(entry);
}

// Names the place for an error message. With level "Corp" and module "M" it gives "Corp(M)" for a
// whole file and "Corp (M)" for one entry in it.
String CustomizeHandler::placeText(bool wholeFile) const {
    if (readingUserFile)
        return "user";
    const ClientContext* context = ClientContext::global();
    String place = context->levelPath().nameAt(path.depth());
    if (currentModule != nullptr)
        place += String(wholeFile ? "(" : " (") + currentModule->name() + ")";
    return place;
}

int CustomizeHandler::load() {
    // Only the corporate name is taken here, whatever the client's depth. Deeper levels are read
    // when setCurrentContext first runs.
    const ClientContext* context = ClientContext::global();
    if (context != nullptr && context->currentLevel() >= 1)
        path.append(context->levelNameAt(1));
    level = 0;
    // A file that fails is left out whole and reported; the other files and
    // layers still come into force.
    int failed = 0;
    for (int n = 0; n < fileNames.count(); ++n) {
        const PathName installed = installationEtcFile(*fileNames[n], kind);
        if (isReadableFile(installed) && readFile(installed.fullName()) == 1 &&
            commandHasErrors()) {
            // Reported twice on purpose of order: the reader's own errors go out first, then the
            // summary naming the file as a report of its own.
            reportPending();
            currentExceptionHandler().add(ERROR, installationFailed)
                << String(installed.fullName());
            reportPending();
            failed = 1;
        }
        const PathName user(Location(currentHomeDirectory()) + Location("icase"), *fileNames[n],
                            kind);
        if (isReadableFile(user)) {
            // While set, this flag sends entries to the user's list and makes messages say "user".
            // It must be off again before module files are read, since it takes precedence over
            // the current module.
            readingUserFile = 1;
            const int userFailed = readOrLeaveOut(user.fullName(), shownLocalName(user.fullName()));
            readingUserFile = 0;
            if (userFailed == 1 && commandHasErrors()) {
                reportPending();
                failed = 1;
            }
        }
    }
    if (readModuleFiles() == 1 && commandHasErrors()) {
        reportPending();
        failed = 1;
    }
    activate();
    if (updateObjects() != 0 && commandHasErrors()) {
        reportPending();
        return 1;
    }
    return failed;
}

// Reading state alone picks the layer: the user flag wins over the current module, and that over
// the level. A caller must therefore set the state before it reads.
CVList<CustomizeObject>& CustomizeHandler::filingList() {
    if (readingUserFile)
        return levelLists[userCustomLevel];
    if (currentModule != nullptr)
        return moduleObjects;
    return levelLists[level];
}

int CustomizeHandler::readFile(const char* file) {
    // A file is in force whole or not at all: what a failing file filed
    // before its error goes with it.
    CVList<CustomizeObject>& filed = filingList();
    // New entries are appended, so the count marks where this file's begin. With 4 before and 7 at
    // the failure, positions 4 to 6 are deleted.
    const int before = filed.count();
    if (readEntries(file) == 0)
        return 0;
    if (filed.count() > before)
        filed.deleteRange(before, filed.count() - 1);
    return 1;
}

int CustomizeHandler::readOrLeaveOut(const char* file, const LocalText& shown) {
    if (readFile(file) == 0)
        return 0;
    currentExceptionHandler().add(ERROR, leftOut) << shown;
    return 1;
}

// The file is a flat list of pairs, of which only the second halves are used: with four elements,
// those at 1 and 3. Each must itself be a list of even length. The first bad entry ends the
// reading, and readFile then removes the ones already filed.
int CustomizeHandler::readEntries(const char* file) {
    const FileContents contents{PathName(file)};
    const SplitList pairs(contents.chars());
    if (!pairs.ok() || pairs.count() % 2 != 0) {
        currentExceptionHandler().add(ERROR, notPairs) << placeText(true);
        return 1;
    }
    for (int i = 1; i < pairs.count(); i += 2) {
        const SplitList words(pairs[i]);
        if (!words.ok() || words.count() % 2 != 0) {
            currentExceptionHandler().add(ERROR, notPairs) << placeText(false);
            return 1;
        }
        if (readEntry(words.elements(), words.count()) != 0)
            return 1;
    }
    return 0;
}

// Takes ownership of the entry: it is either filed or deleted. Here 0 means refused and 1 filed,
// the reverse of the reading methods, where non-zero is failure. Exactly five scope lists are
// still accepted.
int CustomizeHandler::addObject(CustomizeObject* entry) {
    if (entry->scope.size() > maxScopeLists) {
        currentExceptionHandler().add(ERROR, tooManyScopes) << entry->name;
        delete entry;
        return 0;
    }
    entry->level = level;
    // Only the first word of a list counts, and an empty list restricts nothing. Lists {"*"} and
    // {"A"} together make the entry restricted because of the second.
    for (const std::vector<String>& list : entry->scope) {
        if (!list.empty() && list[0] != "*") {
            entry->unrestricted = 0;
            break;
        }
    }
    // Module entries skip this check, since they are kept while the path changes; bringIntoForce
    // asks appliesTo for the path of the moment.
    if (currentModule == nullptr && !entry->scopeMatches(path)) {
        currentExceptionHandler().add(ERROR, outOfScope) << entry->name;
        delete entry;
        return 0;
    }
    if (!readingUserFile && currentModule != nullptr)
        entry->setModule(currentModule);
    filingList().append(entry);
    entry->setOwner(this);
    return 1;
}

int CustomizeHandler::readModuleFile(ModuleSpec* record, int name) {
    // Set just for the reading, so that entries go to moduleObjects and are tied to this record.
    // The one-element list limits getFiles to this module; the paths it answers are deleted here.
    currentModule = record;
    CVList<ModuleSpec> only;
    only.append(record);
    CVList<PathName> files = moduleHandler->getFiles("etc", *fileNames[name], kind, only);
    int failed = 0;
    for (int f = 0; f < files.count(); ++f)
        if (readOrLeaveOut(files[f]->fullName(), shownLocalName(files[f]->fullName())) != 0)
            failed = 1;
    files.deleteAll();
    currentModule = nullptr;
    return failed;
}

int CustomizeHandler::readModuleFiles() {
    if (moduleHandler == nullptr)
        return 0;
    const CVList<TclObject>& selected = moduleHandler->selectedModuleSpecSet();
    const CVList<TclObject>& deselected = moduleHandler->deselectedModuleSpecSet();
    // The files left out before are read again below, once the modules
    // selected now are known; those that fail now wait for the next time.
    const std::vector<std::pair<ModuleSpec*, int>> earlier = std::move(moduleFilesLeftOut);
    // A moved-from vector has no promised contents, so it is emptied before new failures are
    // added.
    moduleFilesLeftOut.clear();
    int failed = 0;
    for (int i = 0; i < selected.count(); ++i) {
        const ModuleSpec* module = moduleOf(selected[i]);
        ModuleSpec* record = nullptr;
        for (int r = 0; r < moduleSpecs.count() && record == nullptr; ++r)
            if (sameDirectory(moduleSpecs[r]->path(), module->path()))
                record = moduleSpecs[r];
        if (record != nullptr) {
            // A module met before is only switched on again; its entries are still in
            // moduleObjects and its files are not read a second time.
            record->setSelectState(1);
            continue;
        }
        // A private copy, so that entries point to a record this handler controls and can switch
        // on and off.
        record = new ModuleSpec(module->name(), module->selectState(), module->path());
        moduleSpecs.append(record);
        for (int n = 0; n < fileNames.count(); ++n) {
            if (readModuleFile(record, n) != 0) {
                moduleFilesLeftOut.emplace_back(record, n);
                failed = 1;
            }
        }
    }
    for (int i = 0; i < deselected.count(); ++i)
        for (int r = 0; r < moduleSpecs.count(); ++r)
            if (sameDirectory(moduleSpecs[r]->path(), moduleOf(deselected[i])->path()))
                moduleSpecs[r]->setSelectState(0);
    bool readAgain = false;
    for (const auto& [record, name] : earlier) {
        // Relies on the states set by the two loops above. A file of a deselected module keeps
        // waiting and does not count as a failure.
        if (record->selectState() != 1) {
            moduleFilesLeftOut.emplace_back(record, name);
        } else if (readModuleFile(record, name) != 0) {
            moduleFilesLeftOut.emplace_back(record, name);
            failed = 1;
        } else {
            readAgain = true;
        }
    }
    // Rebuilt in the order of moduleSpecSet, not in reading order. That order decides between
    // modules: if A precedes B and both define a key, B's entry replaces A's unless A's is
    // read-only.
    if (selected.count() > 0 || deselected.count() > 0 || readAgain) {
        activeModuleObjects.clear();
        const CVList<TclObject>& set = moduleHandler->moduleSpecSet();
        for (int m = 0; m < set.count(); ++m)
            for (int i = 0; i < moduleObjects.count(); ++i)
                if (sameDirectory(moduleObjects[i]->module->path(), moduleOf(set[m])->path()))
                    activeModuleObjects.append(moduleObjects[i]);
    }
    return failed;
}

void CustomizeHandler::activate() {
    // Kept before the clearing, because updateObjects compares the old tables with the new ones to
    // see which objects may stay.
    previousActive = active;
    previousList = activeList;
    activeList.clear();
    active.clear(1);
    for (int i = 0; i < levelLists[0].count(); ++i)
        bringIntoForce(levelLists[0][i]);
    for (int i = 0; i < activeModuleObjects.count(); ++i)
        if (activeModuleObjects[i]->module->selectState() == 1)
            bringIntoForce(activeModuleObjects[i]);
    // Level 0 was replayed first, ahead of the modules. A path of depth 3 gives 2 here, so levels
    // 1 and 2 follow; an empty path adds none.
    const int deepest = customLevelOf(path);
    if (deepest != noCustomLevel)
        for (int l = 1; l <= deepest; ++l)
            for (int i = 0; i < levelLists[l].count(); ++i)
                bringIntoForce(levelLists[l][i]);
    for (int i = 0; i < levelLists[userCustomLevel].count(); ++i)
        bringIntoForce(levelLists[userCustomLevel][i]);
    dropDisowned();
}

// The entry stays in its layer list and can come into force again at a later activation. The
// missing owner is what dropDisowned looks for.
void CustomizeHandler::deactivate(CustomizeObject* entry) {
    entry->owner = nullptr;
    ++disowned;
}

// Taking each entry put out of force out of the list at once would search
// the list every time; one pass over it takes them all.
void CustomizeHandler::dropDisowned() {
    if (disowned == 0)
        return;
    disowned = 0;
    // Copying the survivors keeps their order, and only pointers move.
    CVList<CustomizeObject> inForce;
    for (int i = 0; i < activeList.count(); ++i)
        if (activeList[i]->owner == this)
            inForce.append(activeList[i]);
    activeList = inForce;
}

// Places a single entry without a full recomputation; previousActive and previousList stay as the
// last activate left them.
void CustomizeHandler::activateObject(CustomizeObject* entry) {
    bringIntoForce(entry);
    dropDisowned();
}

void CustomizeHandler::bringIntoForce(CustomizeObject* entry) {
    if (!entry->appliesTo(path))
        return;
    const String key = entry->key();
    CustomizeObject* inForce = active.find(key);
    // An unregistering entry does not come into force itself. It takes out even a read-only entry,
    // as this test comes before that one, and does nothing when the key is free. The hook receives
    // the unregistering entry, not the removed one.
    if (entry->unregister) {
        if (inForce != nullptr) {
            active.remove(key);
            deactivate(inForce);
            objectUnregistered(entry);
        }
        return;
    }
    if (inForce != nullptr) {
        if (inForce->readOnly)
            return;
        // In force already (only outside `activate`, which empties the
        // list first): it moves to the end.
        if (inForce == entry)
            activeList.remove(entry);
        else
            deactivate(inForce);
    }
    activeList.append(entry);
    // Gives the owner back to an entry that lost it when it was replaced in an earlier activation.
    entry->owner = this;
    active.put(key, entry);
}

// Level 0 stays, as it holds the installation's entries. Level and path shrink together, which
// keeps the level equal to the path's depth minus 1. The incomplete mark goes too, since the level
// is read afresh when pushed again.
void CustomizeHandler::popLevel() {
    if (level <= 0)
        return;
    if (level == incompleteLevel)
        incompleteLevel = noCustomLevel;
    levelLists[level].deleteAll();
    --level;
    path = path.parent();
}

int CustomizeHandler::pushLevel(const CustomLevelVersion& levelObject, const String& name) {
    // Both move before the reading, because entries are filed by level and checked against the
    // path.
    ++level;
    path.append(name);
    return loadLevel(levelObject);
}

int CustomizeHandler::loadLevel(const CustomLevelVersion& levelObject) {
    // The level stays pushed though nothing was read; setCurrentContext marks it incomplete, so
    // the next call tries it again.
    if (levelObject.isNil())
        return 1;
    int failed = 0;
    for (int n = 0; n < fileNames.count(); ++n) {
        const auto read = [this](const PathName& copy) { return readFile(copy.fullName()); };
        if (readLevelCustomFile(levelObject, *fileNames[n], kind, "cust", customLevelOf(path),
                                read) != 0) {
            currentExceptionHandler().add(ERROR, leftOut)
                << path.asString() + "/" + *fileNames[n] + "." + kind;
            failed = 1;
        }
    }
    return failed;
}

int CustomizeHandler::setCurrentContext() {
    ClientContext* context = ClientContext::global();
    LevelPath next = context->levelPath();
    // Depth 6 has no customization level of its own; its parent at depth 5 gives level 4, the
    // deepest one.
    if (next.depth() == 6)
        next = next.parent();
    if (next == path && incompleteLevel == noCustomLevel && moduleFilesLeftOut.empty())
        return levelChanged();

    int common = customLevelOf(path);
    if (path.depth() == 0 || next.depth() == 0 || !sameNameAtDepth(path, next, 1)) {
        // No corporate held, or another one: every repository level goes and
        // the new corporate is taken as it is.
        while (level > 0)
            popLevel();
        path.clear();
        level = 0;
        if (next.depth() >= 1)
            path.append(next.nameAt(1));
        common = 0;
    } else {
        // Finds the last level both paths share. From Corp/P/C1 to Corp/P/C2/F, level 1 agrees and
        // level 2 differs, so common is 1: level 2 is popped, then 2 and 3 are pushed.
        for (int l = 1; l <= 4; ++l) {
            if (!sameNameAtCustomLevel(path, next, l)) {
                common = l - 1;
                break;
            }
        }
        // A level that had a file left out is read again, as if it had
        // changed: the file may read whole now, and if not the call fails
        // again instead of answering that all is in force.
        if (incompleteLevel != noCustomLevel && incompleteLevel <= common)
            common = incompleteLevel - 1;
        for (int l = customLevelOf(path); l > common; --l)
            popLevel();
    }
    // A level that fails keeps what its other files hold, and the levels
    // below it are read all the same: every layer that reads whole is in
    // force when the call fails.
    int failed = 0;
    const int target = customLevelOf(next);
    if (target != noCustomLevel)
        for (int l = nextCustomLevel(common); l <= target && l < userCustomLevel; ++l) {
            const int depth = depthOfCustomLevel(l);
            if (pushLevel(context->customLevelAt(depth), next.nameAt(depth)) != 0) {
                // Only the topmost failing level is noted: going back to it rereads the levels
                // below it as well.
                if (incompleteLevel == noCustomLevel)
                    incompleteLevel = l;
                failed = 1;
            }
        }
    // Must come before readModuleFiles, which works from the selected and deselected sets of that
    // handler.
    if (moduleHandler != nullptr)
        moduleHandler->setCurrentContext();
    if (readModuleFiles() == 1)
        failed = 1;
    activate();
    // updateObjects stands first in the test so that it runs even after a failed read;
    // levelChanged is called only when everything succeeded.
    if (updateObjects() != 0 || failed)
        return 1;
    return levelChanged();
}
