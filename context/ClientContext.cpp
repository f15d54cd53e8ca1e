// The client context: its moves, queries, paths, publishing and restoring.
// The role choices are in ClientContextRoles.cpp. See ClientContext.h.
#include "context/ClientContext.h"

#include "context/ClContextSubscriber.h"
#include "context/K5CCEnvironment.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/MessageMark.h"
#include "foundation/VersionNumber.h"
#include "orb/NameServiceRequest.h"
#include "orb/ORB_object.h"
#include "repository/Config.h"
#include "repository/ConfigVersion.h"
#include "repository/ControlledObject.h"
#include "repository/Corporate.h"
#include "repository/CustomLevelVersion.h"
#include "repository/File.h"
#include "repository/FileVersion.h"
#include "repository/Phase.h"
#include "repository/PhaseVersion.h"
#include "repository/Project.h"
#include "repository/Role.h"
#include "repository/SecurityLevel.h"
#include "repository/System.h"
#include "repository/SystemFileReference.h"
#include "repository/SystemVersion.h"
#include "repository/User.h"
#include "repository/local/ClientContextView.h"

#include <utility>
#include <vector>

// Keeps the current position in a hierarchy of six levels, corporate down to file version, as a
// set of handles and a matching path of names. A move works on a copied Position, resolves names
// or checks objects there, and reaches commit only when that succeeded. commit stores the
// position, brings the role tables up to date and publishes path, identifiers and roles to the
// global environment before the subscribers are told. Role choices reported back are recorded by
// level, so that serverSwitched can repeat them. global makes the shared instance and restores its
// position from the environment.
ClientContext* ClientContext::instance_ = nullptr;
// When set, this makes the shared context in place of a plain ClientContext. It has to be set
// before the first call of global, which keeps what it made.
ClientContext::ContextFactory ClientContext::contextFactory = nullptr;
ClientContext::LevelPathFactory ClientContext::levelPathFactory = nullptr;

namespace {

// The repository's client halves ask the process-wide context, which their
// first question makes as anybody's would.
class GlobalContextView final : public ClientContextView {
public:
    int currentLevel() override { return ClientContext::global()->currentLevel(); }
    ConfigVersion currentConfig() override { return ClientContext::global()->currentConfig(); }
    int refreshLevels() override {
        ClientContext* context = ClientContext::global();
        return context->setLevelIds(context->currentLevelIds());
    }
    int roleActivated(const SecurityLevel& level, const String& role) override {
        return ClientContext::global()->roleActivated(level, role);
    }
    int roleDeactivated(const SecurityLevel& level, const String& role) override {
        return ClientContext::global()->roleDeactivated(level, role);
    }
    int rolesChanged() override { return ClientContext::global()->rolesChanged(); }
    int customFileExistsAt(int level, const String& name, const String& type,
                           const String& location) override {
        return ClientContext::global()->customFileExistsAt(level, name, type, location);
    }
    int downLoadCustomFile(const String& name, const String& type, const String& location,
                           const PathName& path) override {
        return ClientContext::global()->downLoadCustomFile(name, type, location, path);
    }
};


// The records key a level by the hash of its object's identifier.
int32_t hashLevel(const SecurityLevel& level) {
    return level.isNil() ? 0 : hashOBID(level.proxy()->obid());
}

template <class H> ORB_object referenceOf(const H& handle) {
    return ORB_object(handle.proxy());
}

// The proxy of a non-nil handle with its image loaded when it can be.
template <class H> auto* loaded(const H& handle) {
    auto* proxy = handle.proxy();
    proxy->guardAccess();
    return proxy;
}

// The name a level path gives each kind of level object, from the images;
// false when a version's configuration, phase, system or file is nil.
bool levelNameOf(const Corporate& corporate, String& name) {
    name = loaded(corporate)->name;
    return true;
}

bool levelNameOf(const Project& project, String& name) {
    name = loaded(project)->name_;
    return true;
}

bool levelNameOf(const ConfigVersion& version, String& name) {
    ConfigVersion_proxy* proxy = loaded(version);
    // The name is on the configuration and the number on the version, so both images are needed:
    // configuration Base at version 2 gives Base:2, which resolveInto splits at the same colon.
    const Config config = proxy->config;
    if (config.isNil())
        return false;
    name = loaded(config)->name_ + ":" + proxy->versionNumber.text();
    return true;
}

// A phase or system version is named by its phase or system: name, "." and
// type.
template <class H> bool nameAndType(const H& owner, String& name) {
    if (owner.isNil())
        return false;
    auto* proxy = loaded(owner);
    name = proxy->name + "." + proxy->type;
    return true;
}

bool levelNameOf(const PhaseVersion& version, String& name) {
    return nameAndType(Phase(loaded(version)->phase), name);
}

bool levelNameOf(const SystemVersion& version, String& name) {
    return nameAndType(System(loaded(version)->system), name);
}

bool levelNameOf(const FileVersion& version, String& name) {
    // The type follows the last dot and colons join the qualifying parts: src/main of type c
    // becomes src:main.c, the form that resolveInto turns back into a server name.
    const File file = loaded(version)->file;
    if (file.isNil())
        return false;
    File_proxy* proxy = loaded(file);
    name = proxy->qualifiedName(':') + "." + proxy->type;
    return true;
}

// Appends the level name of handle while the path is open; a nil handle
// closes it. -1 when the name cannot be made.
template <class H> int appendLevelName(LevelPath& path, bool& open, const H& handle) {
    // Once a nil handle has closed the path, later handles are skipped even if they are set, so a
    // path has no gaps: corporate, nil, configuration version gives depth 1.
    if (!open)
        return 0;
    if (handle.isNil()) {
        open = false;
        return 0;
    }
    String name;
    if (!levelNameOf(handle, name))
        return -1;
    path.append(name);
    return 0;
}

// The type and the name of a phase or system, empty for nil.
template <class H> void pushTypeAndName(std::vector<String>& parameters, const H& handle) {
    if (handle.isNil()) {
        // Two empty strings keep the places of the parameters that follow, so the version number
        // pushed next does not slide into the slot of a type or name.
        parameters.insert(parameters.end(), 2, String());
        return;
    }
    auto* proxy = loaded(handle);
    parameters.push_back(proxy->type);
    parameters.push_back(proxy->name);
}

String nameOfCorporate(const Corporate& corporate) {
    return loaded(corporate)->name;
}

String nameOfProject(const Project& project) {
    return loaded(project)->name_;
}

// By level: the message of a name without its separator, and of a name
// that the parent does not know.
const int noSeparatorMessage[] = {0, 0, 0, 115012, 115014, 115016, 115018};
const int notFoundMessage[] = {0, 0, 115011, 115013, 115015, 115017, 115019};

} // namespace

// The view has static storage, so the pointer given to install stays valid after this returns. It
// holds no state and looks up the context at each question.
void installContextView() {
    static GlobalContextView view;
    ClientContextView::install(&view);
}

// --- Levels ------------------------------------------------------------------

void ClientContext::Levels::clearFrom(int level) {
    // A level below 1 is taken as 1 and clears everything. An empty reference makes a slot nil, so
    // clearFrom(3) keeps corporate and project and clears 3 to 6.
    for (int i = level < 1 ? 1 : level; i <= LevelPath::maxDepth; ++i)
        set(i, ORB_object());
}

ORB_object ClientContext::Levels::at(int level) const {
    switch (level) {
    case 1: return referenceOf(corporate);
    case 2: return referenceOf(project);
    case 3: return referenceOf(configVersion);
    case 4: return referenceOf(phaseVersion);
    case 5: return referenceOf(systemVersion);
    case 6: return referenceOf(fileVersion);
    default: return ORB_object();
    }
}

// The assignment narrows the object to the level's own kind; a wrong kind leaves the slot nil and
// answers false. The slot is overwritten even on failure, which is why callers work on a copy of
// the levels.
bool ClientContext::Levels::set(int level, const ORB_object& object) {
    switch (level) {
    case 1: return !(corporate = Corporate(object)).isNil();
    case 2: return !(project = Project(object)).isNil();
    case 3: return !(configVersion = ConfigVersion(object)).isNil();
    case 4: return !(phaseVersion = PhaseVersion(object)).isNil();
    case 5: return !(systemVersion = SystemVersion(object)).isNil();
    case 6: return !(fileVersion = FileVersion(object)).isNil();
    default: return false;
    }
}

// --- Life --------------------------------------------------------------------

ClientContext::ClientContext()
    : corporateRoles_(hashString), projectRoles_(hashString),
      activatedRoles_(hashLevel, 2), deactivatedRoles_(hashLevel, 2) {}

ClientContext::~ClientContext() {
    // Each pass takes one entry for this context out of the subscriber's joined_, so a subscriber
    // that outlives the context does not call removeSubscriber on it later. One that joined twice
    // is met twice.
    for (int i = 0; i < subscribers_.count(); ++i)
        subscribers_[i]->joined_.remove(this);
    activatedRoles_.clear(2);
    deactivatedRoles_.clear(2);
}

void* ClientContext::castTo(const std::type_info& type) {
    return RTTI::castThrough<ClientContext, RTTI>(this, type);
}

// The first call makes and restores the context, then replaces the global environment; later calls
// return at once. A failed restore leaves its messages posted, and the context is returned all the
// same.
ClientContext* ClientContext::global() {
    if (instance_ != nullptr)
        return instance_;
    // Stored before the restore: what the restore sets off (role activations
    // among them) asks for the global context again.
    instance_ = contextFactory != nullptr ? contextFactory() : new ClientContext;
    // The restore reads the old environment store, so it comes before the replacement; what it
    // publishes there is carried over by the copy.
    instance_->initialize();
    // From now on the configuration depends on the position. The old store
    // goes at once: nobody may hold a variable of it across this call.
    K5Environment& previous = globalEnvironment();
    auto* store = new K5CCEnvironment;
    if (const auto* running = dynamic_cast<const K5UBEnvironment*>(&previous))
        *store = *running;
    else
        static_cast<K5Environment&>(*store) = previous;
    // setGlobalEnvironment hands back the store it replaces, which is deleted here. The reference
    // previous must not be used after this.
    delete setGlobalEnvironment(store);
    store->refresh();
    return instance_;
}

// --- Moves -------------------------------------------------------------------

int ClientContext::commit(const Position& next) {
    // The old handles are kept because levels_ is overwritten before updateRoles compares them
    // with the new ones to see which role tables to load.
    const Corporate previousCorporate = levels_.corporate;
    const Project previousProject = levels_.project;
    // Path and handles change together, and before the roles are handled, since applyRoleTable
    // asks the new corporate for the current user. A move that fails earlier leaves the position
    // untouched; a failure from publish comes after it is stored.
    levelPath_ = next.path;
    levels_ = next.levels;
    updateRoles(previousCorporate, previousProject);
    return publish();
}

int ClientContext::setLevelPath(const LevelPath& path) {
    // The levels start empty and fill from the top, because each name is looked up in the parent
    // resolved just before it. One unknown name ends the move with the current position unchanged;
    // an empty path commits the empty position.
    Position next{path, {}};
    for (int level = 1; level <= path.depth(); ++level)
        if (resolveInto(next.levels, level, path.nameAt(level)) != 0)
            return -1;
    return commit(next);
}

int ClientContext::setLevelPath(const String& text) {
    const MessageMark before;
    LevelPath path;
    path.parse(text);
    if (before.anyErrorSince())
        return -1;
    return setLevelPath(path);
}

int ClientContext::setIdsInto(Position& next, const LevelPath& ids) {
    next.levels = Levels();
    for (int level = 1; level <= ids.depth(); ++level) {
        const String id = ids.nameAt(level);
        const ControlledObject object{ORB_object(id)};
        if (object.isNil()) {
            currentExceptionHandler().add(ERROR, 115003) << id << LevelPath::levelName(level);
            return -1;
        }
        if (setObjectInto(next.levels, level, referenceOf(object)) != 0)
            return -1;
    }
    // The path is built from the images of the objects once all are set, so a level that was
    // renamed appears under its present name.
    return buildInto(next.path, next.levels);
}

int ClientContext::setLevelIds(const LevelPath& ids) {
    Position next;
    if (setIdsInto(next, ids) != 0)
        return -1;
    return commit(next);
}

int ClientContext::setLevelIds(const String& text) {
    const MessageMark before;
    LevelPath ids;
    if (ids.parse(text) != 0 || before.anyErrorSince())
        return -1;
    return setLevelIds(ids);
}

int ClientContext::upLevel() {
    const int depth = currentLevel();
    if (depth == 0) {
        currentExceptionHandler().add(ERROR, 115004);
        return -1;
    }
    // Leaving a level needs no look-up: from depth 4, levels 4 to 6 become nil and the path loses
    // its fourth name. The remaining names are kept as they were, not read again.
    Position next = position();
    next.levels.clearFrom(depth);
    next.path.removeTail();
    return commit(next);
}

int ClientContext::downLevel(const String& name) {
    const int depth = currentLevel();
    if (depth == LevelPath::maxDepth) {
        currentExceptionHandler().add(ERROR, 115005) << name;
        return -1;
    }
    // Only the new level is resolved, in the parent already held, and its name enters the path as
    // the caller wrote it. downLevelId is given no name and rebuilds the path instead.
    Position next = position();
    if (resolveInto(next.levels, depth + 1, name) != 0)
        return -1;
    next.path.append(name);
    return commit(next);
}

int ClientContext::downLevelId(const ControlledObject& object) {
    const int depth = currentLevel();
    if (depth == LevelPath::maxDepth) {
        currentExceptionHandler().add(ERROR, 115006) << referenceOf(object).text();
        return -1;
    }
    return moveToObject(depth + 1, object);
}

int ClientContext::changeLevel(const String& name) {
    const int depth = currentLevel();
    if (atNoLevel())
        return -1;
    // Replaces the deepest level and keeps its parents: at depth 3 another configuration version
    // is looked up in the same project.
    Position next = position();
    if (resolveInto(next.levels, depth, name) != 0)
        return -1;
    next.path.changeTail(name);
    return commit(next);
}

int ClientContext::changeLevelId(const ControlledObject& object) {
    return atNoLevel() ? -1 : moveToObject(currentLevel(), object);
}

bool ClientContext::atNoLevel() const {
    if (currentLevel() > 0)
        return false;
    currentExceptionHandler().add(ERROR, 115007);
    return true;
}

int ClientContext::moveToObject(int level, const ControlledObject& object) {
    // The whole path is rebuilt from the images, so names above the changed level are refreshed
    // too. Both steps write to the copy, which is dropped if either fails.
    Position next = position();
    if (setObjectInto(next.levels, level, referenceOf(object)) != 0 ||
        buildInto(next.path, next.levels) != 0)
        return -1;
    return commit(next);
}

// --- Resolving and setting levels ----------------------------------------------

int ClientContext::resolveLevel(int level, const String& name) {
    // A copy is used because resolveInto may leave a slot nil on failure. Only the one slot is
    // copied back; levelPath_ and the published variables stay as they are, which is left to
    // rebuildLevelPath and publish.
    Levels next = levels_;
    if (resolveInto(next, level, name) != 0)
        return -1;
    levels_.set(level, next.at(level));
    return 0;
}

int ClientContext::resolveInto(Levels& levels, int level, const String& name) {
    ExceptionHandler& handler = currentExceptionHandler();
    if (level == 1) {
        String id;
        const MessageMark mark;
        if (nameServiceLookup(name, "Corporate", id) != 0 || mark.anyErrorSince()) {
            // Only a look-up that was answered tells that the name is unknown.
            handler.add(ERROR, mark.anyErrorSince() ? 115088 : 115024) << name;
            return -1;
        }
        // The name service may answer an identifier that is no corporate; set then leaves the slot
        // nil and the look-up counts as failed.
        if (!levels.set(1, ORB_object(id))) {
            handler.add(ERROR, 115003) << id << LevelPath::levelName(1);
            return -1;
        }
        return 0;
    }
    if (level < 2 || level > LevelPath::maxDepth) {
        handler.add(ERROR, 115009) << LevelPath::levelName(level);
        return -1;
    }
    // Levels 3 to 6 split at their last separator, so the part before it may
    // hold the separator itself.
    String head = name, tail;
    if (level >= 3) {
        // Level 3 reads name:version, levels 4 to 6 read name.type. At level 6, src:main.test.c
        // splits at its last dot into head src:main.test and tail c.
        const int at = name.lastIndexOf(level == 3 ? ':' : '.');
        if (at < 0) {
            handler.add(ERROR, noSeparatorMessage[level]) << name;
            return -1;
        }
        head = String(name.chars(), at);
        tail = String(name.chars() + at + 1);
    }
    if (levels.at(level - 1).isNil()) {
        // Cannot follow from a move that failed; kept so that no call goes
        // to a nil parent.
        handler.add(ERROR, 115026) << LevelPath::levelName(level - 1);
        return -1;
    }
    // The mark separates two kinds of empty answer: a call that posted an error ends the look-up
    // with that message alone, and only a quiet nil is reported below as a name the parent does
    // not know.
    const MessageMark before;
    ORB_object found;
    switch (level) {
    case 2: found = referenceOf(levels.corporate->findProject(head)); break;
    case 3:
        found = referenceOf(levels.project->findConfigVersion(head, VersionNumber(tail.chars())));
        break;
    case 4: found = referenceOf(levels.configVersion->findPhaseVersion(head, tail)); break;
    case 5: found = referenceOf(levels.phaseVersion->findSystemVersion(head, tail)); break;
    default: {
        // File names are qualified by ":" in level paths, by "/" at the server.
        String asked = head;
        // The copy is changed and not head, so a message about a missing file still shows the name
        // with its colons: src:main is asked for as src/main.
        for (unsigned i = 0; i < asked.length(); ++i)
            if (asked[i] == ':')
                asked[i] = '/';
        found = referenceOf(levels.systemVersion->findFileVersion(asked, tail));
        break;
    }
    }
    if (before.anyErrorSince())
        return -1;
    if (found.isNil()) {
        // The parameters are read first, so that a failed image load posts
        // before the message that names the missing level.
        std::vector<String> parameters{head};
        switch (level) {
        case 2: parameters.push_back(nameOfCorporate(levels.corporate)); break;
        case 3:
            parameters.push_back(tail);
            parameters.push_back(nameOfProject(levels.project));
            break;
        case 4: {
            ConfigVersion_proxy* version = loaded(levels.configVersion);
            const Config config = version->config;
            // These follow the name asked for, giving name, type, configuration name and version
            // number. A nil configuration adds an empty string so that the version number stays
            // fourth.
            parameters.push_back(tail);
            parameters.push_back(config.isNil() ? String() : loaded(config)->name_);
            parameters.push_back(version->versionNumber.text());
            break;
        }
        case 5: {
            PhaseVersion_proxy* version = loaded(levels.phaseVersion);
            parameters.push_back(tail);
            pushTypeAndName(parameters, Phase(version->phase));
            parameters.push_back(version->versionNumber.text());
            break;
        }
        default: {
            SystemVersion_proxy* version = loaded(levels.systemVersion);
            parameters.push_back(tail);
            pushTypeAndName(parameters, System(version->system));
            parameters.push_back(version->versionNumber.text());
            break;
        }
        }
        Message& missing = handler.add(ERROR, notFoundMessage[level]);
        for (const String& parameter : parameters)
            missing << parameter;
        return -1;
    }
    // Levels below this one are not cleared. The moves can rely on that, as they resolve from the
    // top into empty levels, just below the current depth or at the deepest level.
    levels.set(level, found);
    return 0;
}

int ClientContext::setLevelObject(int level, const ORB_object& object) {
    Levels next = levels_;
    if (setObjectInto(next, level, object) != 0)
        return -1;
    levels_.set(level, next.at(level));
    return 0;
}

int ClientContext::setObjectInto(Levels& levels, int level, const ORB_object& object) {
    ExceptionHandler& handler = currentExceptionHandler();
    const String id = object.text();
    // At level 6 a file reference is told apart from other unsuitable objects to get a message of
    // its own; at other levels the general check below handles it.
    if (level == LevelPath::maxDepth && FileVersion(object).isNil() &&
        !SystemFileReference(object).isNil()) {
        handler.add(INTERNAL, "Not supported: % is a file reference") << id;
        return -1;
    }
    if (levels.set(level, object)) {
        // The right kind is not enough, the image must load too. The state is tested besides the
        // messages, so an object left unloaded without a message is refused as well.
        const MessageMark before;
        ORB_proxy* proxy = levels.at(level).proxy();
        proxy->guardAccess();
        if (!before.anyErrorSince() && proxy->state() == ORB_proxy::loaded)
            return 0;
    }
    handler.add(ERROR, 115003) << id << LevelPath::levelName(level);
    return -1;
}

// --- Paths -------------------------------------------------------------------

int ClientContext::buildPath(LevelPath& target, const Corporate& corporate,
                             const Project& project, const ConfigVersion& configVersion,
                             const PhaseVersion& phaseVersion, const SystemVersion& systemVersion,
                             const FileVersion& fileVersion) {
    // Built apart and assigned at the end, so a name that cannot be made leaves the target as it
    // was. A nil corporate is no failure: it gives an empty path and 0.
    LevelPath built;
    bool open = true;
    if (appendLevelName(built, open, corporate) != 0 || appendLevelName(built, open, project) != 0 ||
        appendLevelName(built, open, configVersion) != 0 ||
        appendLevelName(built, open, phaseVersion) != 0 ||
        appendLevelName(built, open, systemVersion) != 0 ||
        appendLevelName(built, open, fileVersion) != 0)
        return -1;
    target = built;
    return 0;
}

int ClientContext::buildInto(LevelPath& target, const Levels& levels) {
    return buildPath(target, levels.corporate, levels.project, levels.configVersion,
                     levels.phaseVersion, levels.systemVersion, levels.fileVersion);
}

// Brings the path in line with handles set one at a time through resolveLevel or setLevelObject;
// on failure the old path stays.
int ClientContext::rebuildLevelPath() {
    return buildInto(levelPath_, levels_);
}

LevelPath* ClientContext::createPath(const Corporate& corporate, const Project& project,
                                     const ConfigVersion& configVersion,
                                     const PhaseVersion& phaseVersion,
                                     const SystemVersion& systemVersion,
                                     const FileVersion& fileVersion) {
    const Levels given{corporate, project, configVersion, phaseVersion, systemVersion,
                       fileVersion};
    // first is the highest level given, and the context's own levels fill in above it. With just a
    // phase version given, first is 4, levels 1 to 3 come from the context and the loop below
    // stops at the nil level 5. With nothing given, first becomes 7 and the whole current position
    // is used.
    int first = 1;
    while (first <= LevelPath::maxDepth && given.at(first).isNil())
        ++first;
    Levels chosen;
    for (int level = 1; level <= LevelPath::maxDepth; ++level) {
        const ORB_object object = level < first ? levels_.at(level) : given.at(level);
        if (object.isNil())
            break;
        chosen.set(level, object);
    }
    // The path returned is a new object that the caller has to delete; when its names cannot be
    // made it is deleted here and null is returned.
    LevelPath* path = levelPathFactory != nullptr ? levelPathFactory("") : new LevelPath;
    if (path == nullptr)
        return nullptr;
    if (buildInto(*path, chosen) != 0) {
        delete path;
        return nullptr;
    }
    return path;
}

// --- Queries -----------------------------------------------------------------

String ClientContext::currentLevelName() const {
    return levelPath_.nameAt(currentLevel());
}

String ClientContext::levelNameAt(int level) const {
    return levelPath_.nameAt(level);
}

String ClientContext::currentLevelString() const {
    return levelPath_.asString();
}

// Read from the handles, not from the path of names, and ended at the first nil, so the list has
// no gaps and setLevelIds can take it back.
LevelPath ClientContext::currentLevelIds() const {
    LevelPath ids;
    for (int level = 1; level <= LevelPath::maxDepth; ++level) {
        const ORB_object object = levels_.at(level);
        if (object.isNil())
            break;
        ids.append(object.text());
    }
    return ids;
}

String ClientContext::currentLevelIdString() const {
    return currentLevelIds().asString();
}

ControlledObject ClientContext::levelObjectAt(int level) const {
    return ControlledObject(levels_.at(level));
}

ControlledObject ClientContext::currentLevelObject() const {
    return levelObjectAt(currentLevel());
}

CustomLevelVersion ClientContext::customLevelAt(int level) const {
    return level >= 2 && level <= 5 ? CustomLevelVersion(levels_.at(level)) : CustomLevelVersion();
}

CustomLevelVersion ClientContext::currentCustomLevel() const {
    const int depth = currentLevel();
    // A file version is not taken as a custom level, so at depth 6 the system version around it
    // answers. Depths 0 and 1 give nil.
    return customLevelAt(depth == LevelPath::maxDepth ? 5 : depth);
}

SecurityLevel ClientContext::currentSecurityLevel() const {
    const int depth = currentLevel();
    // Depth 1 gives the corporate, and depths 2 to 6 give the project, however deep the position
    // is inside it.
    return depth == 0 ? SecurityLevel()
                      : SecurityLevel(levels_.at(depth == 1 ? 1 : 2));
}

// --- Publishing and restoring ----------------------------------------------------

int ClientContext::publish() {
    // The first refusal ends the publishing with 115023, so later variables, the corporate and the
    // subscribers are not reached. Variables set before it keep their new values.
    K5Environment& store = globalEnvironment();
    const auto refused = [](const char* variable) {
        currentExceptionHandler().add(ERROR, 115023) << variable;
        return -1;
    };
    if (store.set("K5_levelpath", currentLevelString(), K5_PW) != 0)
        return refused("K5_levelpath");
    if (store.set("K5_levelpath_ids", currentLevelIdString(), K5_PW) != 0)
        return refused("K5_levelpath_ids");
    // Role texts are stored under the level's name, the same key with which loadRoleTable reads
    // them, so corporates and projects of different names keep separate choices. A nil level has
    // no name and is passed over.
    if (!levels_.corporate.isNil() &&
        store.setForTool("K5_corproles", nameOfCorporate(levels_.corporate),
                         roleTableText(corporateRoles_), K5_PW) != 0)
        return refused("K5_corproles");
    if (!levels_.project.isNil() &&
        store.setForTool("K5_projroles", nameOfProject(levels_.project),
                         roleTableText(projectRoles_), K5_PW) != 0)
        return refused("K5_projroles");
    if (!levels_.corporate.isNil())
        levels_.corporate->clientSecurityLevel(currentSecurityLevel());
    // Subscribers come last, since notify may ask for the variables or the security level set
    // above.
    notifySubscribers();
    return 0;
}

int ClientContext::initialize() {
    K5Environment& store = globalEnvironment();
    String ids, names;
    // The names are read just when no identifiers variable exists. If the variable found is empty,
    // no move is made, the context stays without a level and the result is still 0.
    if (const K5Var* saved = store.find("K5_levelpath_ids")) {
        ids = saved->value;
    } else if (const K5Var* named = store.find("K5_levelpath")) {
        names = named->value;
    } else {
        currentExceptionHandler().add(ERROR, 10100) << "K5_levelpath";
        currentExceptionHandler().add(ERROR, 115001);
        return -1;
    }
    const int moved = ids.length() > 0     ? setLevelIds(ids)
                      : names.length() > 0 ? setLevelPath(names)
                                           : 0;
    if (moved != 0) {
        currentExceptionHandler().add(ERROR, 115001);
        return -1;
    }
    // The move above has published these variables, though they merely hold the restored position,
    // so their change marks are cleared. A variable that does not exist, or whose level is nil, is
    // null here and skipped.
    K5Var* restored[] = {
        store.find("K5_levelpath"),
        store.find("K5_levelpath_ids"),
        levels_.corporate.isNil()
            ? nullptr
            : store.findForTool("K5_corproles", nameOfCorporate(levels_.corporate)),
        levels_.project.isNil() ? nullptr
                                : store.findForTool("K5_projroles", nameOfProject(levels_.project)),
    };
    for (K5Var* variable : restored)
        if (variable != nullptr)
            variable->changed = 0;
    return 0;
}

// --- Subscribers -------------------------------------------------------------

void ClientContext::addSubscriber(ClContextSubscriber* subscriber) {
    // Both lists get one entry per call, so a subscriber added twice is told twice per round and
    // stays subscribed after one removal.
    subscribers_.append(subscriber);
    subscriber->joined_.append(this);
}

void ClientContext::removeSubscriber(ClContextSubscriber* subscriber) {
    const int at = subscribers_.indexOf(subscriber);
    if (at < 0)
        return;
    subscribers_.removeAt(at);
    subscriber->joined_.remove(this);
    if (subscribers_.contains(subscriber))
        return;
    // Rounds in progress hold plain pointers in copies of the list, so a subscriber that leaves
    // during notify, perhaps by being destroyed, must be blanked in each of them. Entries are
    // nulled and not removed, which keeps the indexes of the running loops valid.
    for (int r = 0; r < rounds_.count(); ++r) {
        CVList<ClContextSubscriber>& round = *rounds_[r];
        for (int i = 0; i < round.count(); ++i)
            if (round[i] == subscriber)
                round.set(i, nullptr);
    }
}

void ClientContext::notifySubscribers() {
    if (disableCount_ > 0)
        return;
    // The count is taken first: a subscriber added meanwhile waits for the
    // next round, one removed meanwhile is nulled in this one.
    CVList<ClContextSubscriber> round(subscribers_);
    // Registered so that removeSubscriber can reach it. Rounds nest when a notify makes another
    // move, hence a list of them. The pointer is to a local object and must be taken out again
    // before this returns.
    rounds_.append(&round);
    for (int i = 0; i < round.count(); ++i)
        if (ClContextSubscriber* subscriber = round[i])
            subscriber->notify();
    rounds_.remove(&round);
}

// --- Role choices --------------------------------------------------------------

namespace {

// A role table's text: every ":" ends an entry, a leading "!" marks an
// inactive role, and a non-empty text ends with an entry after its last ":".
void readRoleText(const String& text, ClientContext::RoleTable& table) {
    // Without this test an empty text would put a role with an empty name into the table.
    if (text.length() == 0)
        return;
    unsigned start = 0;
    for (;;) {
        const int end = text.indexOf(':', start);
        const unsigned stop = end < 0 ? text.length() : static_cast<unsigned>(end);
        // The test of stop keeps an empty entry from being read. For admin:!guest the first pass
        // stops at 5 and puts admin with 1; the second starts at 6, sees the mark, takes the
        // characters from 7 up to 12 and puts guest with 0.
        const bool inactive = stop > start && text[start] == '!';
        const unsigned from = start + (inactive ? 1 : 0);
        table.put(String(text.chars() + from, static_cast<int>(stop - from)), inactive ? 0 : 1);
        if (end < 0)
            return;
        start = stop + 1;
    }
}

// Repeats each recorded choice through the level; a copy is walked, since
// each repetition records its choice again.
void replay(const ClientContext::RoleRecord& record,
            int (SecurityLevel_proxy::*choose)(const String& role)) {
    std::vector<std::pair<SecurityLevel, String>> choices;
    DictIter<SecurityLevel, ValueSet<String>> levels(record);
    for (auto* level = levels.first(); level != nullptr; level = levels.next()) {
        ValueSetIter<String> roles(*level->value);
        for (String* role = roles.first(); role != nullptr; role = roles.next())
            choices.emplace_back(level->key, *role);
    }
    for (const auto& [level, role] : choices)
        (level.proxy()->*choose)(role);
}

} // namespace

int ClientContext::updateRoles(const Corporate& previousCorporate,
                               const Project& previousProject) {
    // A level counts as new when its proxy differs from the previous one, so moving about inside a
    // project loads no role table. Going up to a nil level is not new and leaves the old table as
    // it is.
    const bool newCorporate =
        !levels_.corporate.isNil() && levels_.corporate.proxy() != previousCorporate.proxy();
    const bool newProject =
        !levels_.project.isNil() && levels_.project.proxy() != previousProject.proxy();
    // The saved text has to be read before publish writes the variable; otherwise the table of the
    // level just left would overwrite the choices saved for this one.
    if (newCorporate)
        loadRoleTable("K5_corproles", nameOfCorporate(levels_.corporate), corporateRoles_);
    if (newProject)
        loadRoleTable("K5_projroles", nameOfProject(levels_.project), projectRoles_);
    // The activations report back through roleActivated and roleDeactivated:
    // recorded, but not read back and published one by one.
    notifyDisable();
    if (newCorporate)
        applyRoleTable(corporateRoles_, SecurityLevel(referenceOf(levels_.corporate)));
    if (newProject)
        applyRoleTable(projectRoles_, SecurityLevel(referenceOf(levels_.project)));
    notifyEnable();
    return 0;
}

int ClientContext::loadRoleTable(const String& variable, const String& levelName,
                                 RoleTable& table) {
    // Emptied first, so that a level without a saved text starts with no choices instead of those
    // of the level left.
    table.clear(1);
    if (const K5Var* saved = globalEnvironment().findForTool(variable, levelName))
        readRoleText(saved->value, table);
    return 0;
}

int ClientContext::applyRoleTable(const RoleTable& table, const SecurityLevel& level) {
    const MessageMark mark;
    // A copy: a choice reported back may refresh the table itself.
    const RoleTable entries(table);
    ValueDictIter<String, int> walk(entries);
    for (auto* entry = walk.first(); entry != nullptr && !level.isNil(); entry = walk.next()) {
        User user;
        if (currentUserInto(user) != 0)
            break;
        // An entry that bears the current user's own name is passed over, neither activated nor
        // deactivated. With a nil user no entry is skipped.
        if (!user.isNil() && loaded(user)->name == entry->key)
            continue;
        if (entry->value == 1)
            level.proxy()->activate(entry->key);
        else
            level.proxy()->deactivate(entry->key);
    }
    // A saved role that is gone or refused is no failure of the move.
    mark.discard();
    return 0;
}

int ClientContext::readRoleTable(const SecurityLevel& level, RoleTable& table) {
    // The walk goes from the level upward and gathers the user's roles at each step; those among
    // the effective roles of the starting level are then entered as active. Results go into the
    // table without clearing it, and a failure before the last loop leaves it unchanged.
    const MessageMark before;
    if (level.isNil())
        return 0;
    std::vector<Role> collected;
    // The chain of enclosing levels comes from the server: a level met again
    // ends it.
    std::vector<SecurityLevel> met;
    for (SecurityLevel at = level; !at.isNil(); at = loaded(at)->upperLevel) {
        for (const SecurityLevel& seen : met) {
            if (seen.proxy() == at.proxy()) {
                currentExceptionHandler().add(ERROR, 115027) << referenceOf(at).text();
                return -1;
            }
        }
        met.push_back(at);
        User user;
        if (currentUserInto(user) != 0 || before.anyErrorSince())
            return -1;
        if (user.isNil())
            continue;
        const ORB_Sequence<Role> roles = user->roles(at);
        if (before.anyErrorSince())
            return -1;
        for (int i = 0; i < roles.count; ++i)
            collected.push_back(roles.at(i));
    }
    const ORB_Sequence<Role> effective = level.proxy()->effectiveRoles();
    if (before.anyErrorSince())
        return -1;
    for (const Role& role : collected) {
        int active = 0;
        for (int i = 0; i < effective.count && active == 0; ++i)
            active = effective.at(i).proxy() == role.proxy() ? 1 : 0;
        table.put(loaded(role)->name, active);
    }
    return before.anyErrorSince() ? -1 : 0;
}

String ClientContext::roleTableText(const RoleTable& table) {
    String text;
    ValueDictIter<String, int> walk(table);
    for (auto* entry = walk.first(); entry != nullptr; entry = walk.next()) {
        // A fresh walk yields the first entry again, so comparing addresses tells whether a
        // separator is due. With admin active and guest inactive, walked in that order, the text
        // is admin:!guest.
        if (entry != ValueDictIter<String, int>(table).first())
            text += ':';
        if (entry->value == 0)
            text += '!';
        text += entry->key;
    }
    return text;
}

int ClientContext::currentUserInto(User& user) {
    // The user is asked of the corporate, so none can be had without one. A result of 0 does not
    // promise a user: callers test for nil themselves.
    if (levels_.corporate.isNil()) {
        currentExceptionHandler().add(ERROR, 115026) << LevelPath::levelName(1);
        return -1;
    }
    user = levels_.corporate->currentUser();
    return 0;
}

int ClientContext::recordChoice(RoleRecord& into, RoleRecord& undone,
                                const SecurityLevel& level, const String& role) {
    // A choice first cancels its opposite: if a role was activated at this level and is now
    // deactivated, it leaves the activated record and is not entered as deactivated. A role is
    // thus in at most one of the two records for a level.
    ValueSet<String>* reversed = undone.find(level);
    if (reversed == nullptr || !reversed->remove(role)) {
        ValueSet<String>* roles = into.find(level);
        if (roles == nullptr) {
            roles = new ValueSet<String>(hashString);
            into.put(level, roles);
        }
        roles->add(role);
    }
    return rolesChanged();
}

int ClientContext::roleActivated(const SecurityLevel& level, const String& role) {
    return recordChoice(activatedRoles_, deactivatedRoles_, level, role);
}

int ClientContext::roleDeactivated(const SecurityLevel& level, const String& role) {
    return recordChoice(deactivatedRoles_, activatedRoles_, level, role);
}

int ClientContext::rolesChanged() {
    if (disableCount_ > 0)
        return 0;
    // The tables are filled from the server's answers before publish writes them out, so the saved
    // texts show what is in force. If the corporate's roles cannot be read, the project's are not
    // tried and nothing is published.
    if ((!levels_.corporate.isNil() &&
         readRoleTable(SecurityLevel(referenceOf(levels_.corporate)), corporateRoles_) != 0) ||
        (!levels_.project.isNil() &&
         readRoleTable(SecurityLevel(referenceOf(levels_.project)), projectRoles_) != 0)) {
        currentExceptionHandler().add(ERROR, 115025);
        return -1;
    }
    return publish();
}

void ClientContext::serverSwitched(ServerConnection* /*connection*/) {
    // Activations are repeated before deactivations. Since recordChoice keeps a role in just one
    // record per level, the second pass does not undo the first.
    replay(activatedRoles_, &SecurityLevel_proxy::activate);
    replay(deactivatedRoles_, &SecurityLevel_proxy::deactivate);
}
