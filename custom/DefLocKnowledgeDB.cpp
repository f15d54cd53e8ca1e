// The layered knowledge database: see DefLocKnowledgeDB.h.
#include "custom/DefLocKnowledgeDB.h"

#include "context/ClientContext.h"
#include "custom/CustDefinition.h"
#include "custom/CustLocDef.h"
#include "custom/CustLocation.h"
#include "custom/InstallationFile.h"
#include "custom/ModuleHandler.h"
#include "custom/ModuleDefinition.h"
#include "custom/ReadableFile.h"
#include "foundation/ArgumentSplitting.h"
#include "foundation/CustomInputFile.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/FileOperations.h"
#include "foundation/TemporaryFiles.h"
#include "orb/ORB_object.h"
#include "repository/Corporate.h"
#include "repository/CustomFileVersion.h"
#include "repository/CustomLevelVersion.h"

#include <cstring>

namespace {

// Keeps a stack of frames in the definitions in step with the loaded layers: the first level, then
// the modules, then the deeper levels. `matching` goes through `ensureLoaded` to `load`, which
// pops stale layers and then reads the missing ones. `notify` reads no layer; it sets `dirty` and
// recomputes `validPath`, the prefix that `load` may keep. `loadedPath`, `loadedModules` and
// `validModules` describe the stack, so they have to change together with `pushFrames` and
// `popFrames`.
constexpr int levelFileFailed = 200001;
constexpr int moduleFileFailed = 200002;
constexpr int deepestLevel = 5;

// Without a module handler the module set counts as empty; the static list gives the returned
// reference something that outlives the call.
const CVList<TclObject>& moduleSet(const ModuleHandler* modules) {
    static const CVList<TclObject> none;
    return modules != nullptr ? modules->moduleSpecSet() : none;
}

bool isCorporate(const String& id) {
    return !Corporate(ORB_object(id)).isNil();
}

} // namespace

DefLocKnowledgeDB::DefLocKnowledgeDB(ModuleHandler* modules)
    : definitions(hashString, 2), locsDates(hashString, 2), defsDates(hashString, 2),
      moduleHandler(modules) {
    ClientContext::global()->addSubscriber(this);
}

DefLocKnowledgeDB::~DefLocKnowledgeDB() {
    // The loops run over a copy, and the back pointers are cut before the first delete, so that no
    // definition can reach this half-destroyed database through them.
    const CVList<CustLocDef> all = definitionList;
    for (int i = 0; i < all.count(); ++i)
        all[i]->database = nullptr;
    if (ClientContext* context = ClientContext::existing())
        context->removeSubscriber(this);
    definitions.clear(1);
    for (int i = all.count() - 1; i >= 0; --i)
        delete all[i];
    locsDates.clear(2);
    defsDates.clear(2);
    loadedModules.deleteAll();
}

void* DefLocKnowledgeDB::castTo(const std::type_info& type) {
    return RTTI::castThrough<DefLocKnowledgeDB, ClContextSubscriber>(this, type);
}

Dictionary<String, Date>& DefLocKnowledgeDB::datesOf(const char* kind) {
    return std::strcmp(kind, "defs") == 0 ? defsDates : locsDates;
}

// The code is the table position plus one: "TOP" gives 3, a word not listed gives 0. The order
// must agree with `conditionWords` in LocationClasses.cpp, which is indexed by these codes.
int DefLocKnowledgeDB::conditionCode(const String& word) {
    static const char* const words[] = {"LEAF", "MIDDLE", "TOP", "KEY", "NO_KEY", "INITIATOR"};
    for (int i = 0; i < 6; ++i)
        if (word == words[i])
            return i + 1;
    return 0;
}

// With "a b c" where b and c are unknown, `undefined` becomes "'b', 'c'" and the answer is 2; a is
// still collected.
int DefLocKnowledgeDB::resolveMembers(const String& field, String& undefined) {
    clearMembers();
    undefined = String();
    char* words[maxParsedArgs + 1] = {};
    const int count = parseArgsText(field.chars(), words);
    int missing = 0;
    for (int i = 0; i < count; ++i) {
        if (addMemberByName(words[i]) != -1)
            continue;
        if (missing++ > 0)
            undefined += ", ";
        undefined += String("'") + words[i] + "'";
    }
    freeParsedArgs(words);
    return missing;
}

// Records read before a failure stay in their definitions; `loadLevel` and `loadModules` take them
// back by popping the layer's frames.
int DefLocKnowledgeDB::readLocationRecords(
    const PathName& file, int noDefinition, int stopped,
    const std::function<CustLocation*(CustomInput& in)>& readRest) {
    CustomInputFile in(String(file.fullName()));
    while (in.good()) {
        String name;
        in >> name;
        if (in.fail())
            break;
        CustLocDef* definition = definitions.find(name);
        if (definition == nullptr) {
            currentExceptionHandler().add(ERROR, noDefinition) << in.position().line << name;
            return -1;
        }
        in >> CustomInput::optionalFields;
        // A null answer is no error: the common fields are still read, so that the stream reaches
        // the next record.
        CustLocation* location = readRest(in);
        String phase, diagram, component, label, condition;
        in >> phase >> diagram >> component >> label >> condition >> CustomInput::endRecord;
        if (location != nullptr) {
            location->phaseType = phase;
            location->diagramType = diagram;
            location->componentType = component;
            location->labelType = label;
            location->condition = conditionCode(condition);
        }
        // Until `addLocation` is called the location belongs to this loop, so a record that breaks
        // off is deleted here.
        if (in.fail()) {
            delete location;
            break;
        }
        if (location == nullptr)
            definition->clearTopFrame();
        else
            definition->addLocation(location);
    }
    if (in.fail()) {
        currentExceptionHandler().add(ERROR, stopped) << "location" << in.position().line;
        return -1;
    }
    return 0;
}

CVList<CustLocDef> DefLocKnowledgeDB::matching(const CustLocation& query) {
    CVList<CustLocDef> found;
    if (ensureLoaded() != 0)
        return found;
    for (int i = 0; i < definitionList.count(); ++i)
        if (definitionList[i]->matches(query))
            found.append(definitionList[i]);
    return found;
}

CustDefinition* DefLocKnowledgeDB::definitionNamed(const String& name) const {
    const CustLocDef* found = definitions.find(name);
    return found != nullptr ? found->definition : nullptr;
}

// --- The layer stack ---------------------------------------------------------------

void DefLocKnowledgeDB::pushFrames() {
    // Runs before the layer's files are read. The new frame starts with the locations in force
    // below it, so a layer can add to them or clear them without touching the lower frame.
    for (int i = 0; i < definitionList.count(); ++i) {
        auto* frame = new CustLocManager;
        frame->locations = definitionList[i]->topFrame()->locations;
        definitionList[i]->frames.append(frame);
    }
}

void DefLocKnowledgeDB::popFrames() {
    // Newest first, so that a definition that goes does not shift the indices still to be visited.
    for (int i = definitionList.count() - 1; i >= 0; --i) {
        CustLocDef* definition = definitionList[i];
        // A single frame means that the layer being popped created the definition. One from the
        // first level with two modules above it has 3 frames: two pops leave 1, the third deletes
        // it.
        if (definition->frames.count() == 1) {
            definitions.remove(definition->name);
            delete definition;
            continue;
        }
        // The list is a reference into the top frame, so the members must be taken out before that
        // frame is deleted.
        const CVList<CustDefinition>& added = definition->topFrame()->addedMembers;
        for (int m = 0; m < added.count(); ++m)
            definition->definition->removeMember(added[m]);
        definition->frames.deleteLast();
    }
}

// Pops from the top of the stack, so it may run only while no level deeper than the first is
// loaded above the modules.
void DefLocKnowledgeDB::unloadStaleModules() {
    while (loadedModules.count() > validModules) {
        loadedModules.deleteLast();
        popFrames();
    }
}

void DefLocKnowledgeDB::unloadTop() {
    // Modules lie directly above the first level and must go before it. With 3 modules loaded and
    // `validModules` 1, leaving depth 2 also pops the third and second module.
    if (loadedPath.depth() == 1) {
        validModules = 0;
        unloadStaleModules();
    }
    popFrames();
    loadedPath = loadedPath.parent();
    if (loadedPath.depth() == 1)
        unloadStaleModules();
}

int DefLocKnowledgeDB::loadLevel(const String& id) {
    pushFrames();
    loadedPath.append(id);
    // Definitions come first because the locations name them. The id is already in `loadedPath`,
    // which gives the error message its level and lets `unloadTop` undo the whole step.
    int result = readLevelFile(id, "defs");
    if (result == 0)
        result = readLevelFile(id, "locs");
    if (result != 0) {
        unloadTop();
        return -1;
    }
    return 0;
}

int DefLocKnowledgeDB::readFile(const PathName& file, const char* kind) {
    // A layer without the file is a valid, empty layer.
    if (!isReadableFile(file))
        return 0;
    return std::strcmp(kind, "defs") == 0 ? readDefinitions(file) : readLocations(file);
}

int DefLocKnowledgeDB::readLevelFile(const String& id, const char* kind) {
    const String word = fileWord(kind);
    int result = 0;
    if (isCorporate(id)) {
        result = readFile(installationEtcFile(word, word), kind);
    } else {
        const CustomLevelVersion level{ORB_object(id)};
        const CustomFileVersion version =
            level.isNil() ? CustomFileVersion() : level->findCustomFileVersion(word, word);
        Dictionary<String, Date>& dates = datesOf(kind);
        dates.remove(id, 2);
        if (!version.isNil()) {
            // The time is taken before the copy starts, so an update made during the download
            // counts as later. A level without a file keeps no date, which `changed` relies on.
            dates.put(id, new Date(currentTime()));
            const PathName temporary = temporaryFileName(word.chars());
            // A fetch that breaks off fails the layer: a half-written copy
            // is no layer to answer from.
            if (version->downLoad(temporary, 0, "w") != 0)
                result = -1;
            else
                result = readFile(temporary, kind);
            removeFile(temporary, 1);
        }
    }
    if (result == -1)
        currentExceptionHandler().add(ERROR, levelFileFailed)
            << word << LevelPath::levelName(loadedPath.depth());
    return result;
}

int DefLocKnowledgeDB::loadModules() {
    const CVList<TclObject>& set = moduleSet(moduleHandler);
    while (validModules < set.count()) {
        pushFrames();
        const ModuleSpec* module = moduleOf(set[validModules]);
        const Location etc = module->path() + Location("etc");
        const char* failedKind = nullptr;
        for (const char* kind : {"defs", "locs"}) {
            const String word = fileWord(kind);
            if (readFile(PathName(etc, word, word), kind) != 0) {
                failedKind = kind;
                break;
            }
        }
        if (failedKind != nullptr) {
            currentExceptionHandler().add(ERROR, moduleFileFailed)
                << fileWord(failedKind) << module->name();
            // The module's name is not in `loadedModules` yet, so popping the frames is the whole
            // rollback; modules read earlier stay.
            popFrames();
            return -1;
        }
        loadedModules.append(new String(module->name()));
        ++validModules;
    }
    return 0;
}

int DefLocKnowledgeDB::ensureLoaded() {
    if (!dirty)
        return 0;
    return load(ClientContext::global()->currentLevelIds());
}

int DefLocKnowledgeDB::load(const LevelPath& target) {
    const CVList<TclObject>& set = moduleSet(moduleHandler);
    // Counts the leading modules that agree by name. Loaded A, B, C against a set of A, C gives 1:
    // B and C are unloaded, then C is read again.
    validModules = 0;
    while (validModules < set.count() && validModules < loadedModules.count() &&
           *loadedModules[validModules] == moduleOf(set[validModules])->name())
        ++validModules;
    // The deeper levels were read on top of the modules, so a changed module set makes them stale
    // too. At depth 1 the modules can go at once; otherwise `unloadTop` drops them on the way
    // down.
    if (validModules < set.count() || loadedModules.count() > validModules) {
        if (validPath.depth() > 1)
            validPath = validPath.prefix(1);
        if (loadedPath.depth() == 1)
            unloadStaleModules();
    }
    // Drops what is out of date, and the next loop what is not on the way to the target. Both stop
    // at depth 0 at the latest, where the prefix is empty as well.
    while (!(loadedPath == validPath.prefix(loadedPath.depth())))
        unloadTop();
    const LevelPath wanted = target.prefix(deepestLevel);
    while (!(loadedPath == wanted.prefix(loadedPath.depth())))
        unloadTop();
    if (loadedPath.depth() == 0 && wanted.depth() > 0 && loadLevel(wanted.nameAt(1)) != 0)
        return -1;
    if (loadedPath.depth() == 1 && loadModules() != 0)
        return -1;
    while (!(loadedPath == wanted))
        if (loadLevel(wanted.nameAt(loadedPath.depth() + 1)) != 0)
            return -1;
    validPath = loadedPath;
    // Lookups now answer for this target, even if it is not the client context's position, until
    // `notify` sets `dirty` again.
    dirty = 0;
    return 0;
}

// --- Changes of the client context -------------------------------------------------

int DefLocKnowledgeDB::changed(const String& id, const char* kind) {
    if (isCorporate(id))
        return 1;
    const String word = fileWord(kind);
    const Date* fetched = datesOf(kind).find(id);
    const CustomLevelVersion level{ORB_object(id)};
    const CustomFileVersion version =
        level.isNil() ? CustomFileVersion() : level->findCustomFileVersion(word, word);
    // A file that was fetched and is now gone is a change; one that was absent then and now is
    // none.
    if (version.isNil())
        return fetched != nullptr ? 1 : 0;
    if (fetched == nullptr)
        return 1;
    CustomFileVersion_proxy* file = version.proxy();
    file->ensureLoaded();
    return file->updateTime.seconds() > fetched->seconds() ? 1 : 0;
}

void DefLocKnowledgeDB::notify() {
    dirty = 1;
    const LevelPath current = ClientContext::global()->currentLevelIds();
    LevelPath common = loadedPath;
    // Shortens to the part shared with the new position: loaded 1/2/3 against current 1/2/4 leaves
    // 1/2.
    while (!(common == current.prefix(common.depth())))
        common = common.parent();
    while (validPath.depth() > common.depth())
        validPath = validPath.parent();
    // Levels are taken back as current from the top down, stopping at the first changed one, since
    // the layers above it were built on it.
    while (validPath.depth() < common.depth()) {
        const String id = common.nameAt(validPath.depth() + 1);
        if (changed(id, "defs") || changed(id, "locs"))
            break;
        validPath.append(id);
    }
}
