// `ClientContext`, the client's current position in the repository: a level
// path of names and, for each level on it, the handle of the object the name
// denotes (corporate, project, configuration version, phase version, system
// version, file version). One process-wide instance (`global`) is where
// scripts and the other subsystems find the current position; scripts may
// make more. The repository's client halves, below this folder, ask it
// through repository/local/ClientContextView.h, the view the program
// installs (installContextView).
//
// Every move resolves its levels into new handles and a new path first and
// takes them only when all of them resolved, so a failed move leaves the
// context exactly as it was, publishes nothing and tells nobody. A move that
// succeeds re-applies the saved role choices of a new corporate or project,
// stores the position and the role tables in the configuration, tells the
// server the client's security level and notifies the subscribers.
//
// The role choices: per security level (the corporate and the project) a
// table of the user's roles with their active flag, saved under
// "K5_corproles" / "K5_projroles" for the level's name; and the roles
// activated and deactivated in this run, repeated after the broker switched
// to a new server connection.
//
// Failures post numbered messages (module 115 mostly) and answer -1 or nil;
// nothing throws. One thread only.
#pragma once

#include "context/LevelPath.h"
#include "foundation/CVList.h"
#include "foundation/Dictionary.h"
#include "foundation/String.h"
#include "foundation/ValueDict.h"
#include "foundation/ValueSet.h"
#include "orb/SwitchSubscriber.h"
#include "repository/ConfigVersion_handle.h"
#include "repository/ControlledObject_handle.h"
#include "repository/Corporate_handle.h"
#include "repository/CustomFileVersion_handle.h"
#include "repository/CustomLevelVersion_handle.h"
#include "repository/FileVersion_handle.h"
#include "repository/PhaseVersion_handle.h"
#include "repository/Project_handle.h"
#include "repository/SecurityLevel_handle.h"
#include "repository/SystemVersion_handle.h"

class ClContextSubscriber;
class ORB_object;
class PathName;
class User;

// Security levels are one when they are one object: handles of an object
// share its one proxy. The role records need it as their key equality.
inline bool operator==(const SecurityLevel& a, const SecurityLevel& b) {
    return a.proxy() == b.proxy();
}

class ClientContext : public SwitchSubscriber, public virtual RTTI {
public:
    using RoleTable = ValueDict<String, int>;
    using RoleRecord = Dictionary<SecurityLevel, ValueSet<String>>;
    using ContextFactory = ClientContext* (*)();
    using LevelPathFactory = LevelPath* (*)(const String& text);

    // At depth 0, every level nil, no roles, no subscribers; registered for
    // server switches.
    ClientContext();
    ClientContext(const ClientContext&) = delete;
    ClientContext& operator=(const ClientContext&) = delete;
    // Its subscribers stay alive and forget it; its role records go.
    ~ClientContext() override;
    void* castTo(const std::type_info& type) override;

    // The process-wide context, made on first use (through the installed
    // factory, else a plain one) and then restored from the configuration;
    // never destroyed. The first use also replaces (and destroys) the process
    // configuration store by a K5CCEnvironment copied from it.
    static ClientContext* global();
    // The process-wide context when one was made; never makes one.
    static ClientContext* existing() { return instance_; }
    // Installed by the scripting classes; null for the plain classes.
    static ContextFactory contextFactory;
    static LevelPathFactory levelPathFactory;

    // --- Moves: 0, or -1 with the context unchanged -------------------------

    int setLevelPath(const LevelPath& path);
    // Parsed first; a parse that posts messages ends the move.
    int setLevelPath(const String& text);
    // A path whose names are object id texts, corporate first.
    int setLevelIds(const LevelPath& ids);
    int setLevelIds(const String& text);
    // Depth 0: 115004.
    int upLevel();
    // Depth 6: 115005 (the name).
    int downLevel(const String& name);
    // Depth 6: 115006 (the object's id text).
    int downLevelId(const ControlledObject& object);
    // Depth 0: 115007.
    int changeLevel(const String& name);
    int changeLevelId(const ControlledObject& object);

    // --- Queries --------------------------------------------------------------

    int currentLevel() const { return levelPath_.depth(); }
    const LevelPath& levelPath() const { return levelPath_; }
    // Depth 0: 115009 ("Invalid") and the empty text.
    String currentLevelName() const;
    String levelNameAt(int level) const;
    String currentLevelString() const;
    // The id texts of the level objects from the corporate down, up to the
    // first nil one.
    LevelPath currentLevelIds() const;
    String currentLevelIdString() const;
    Corporate currentCorporate() const { return levels_.corporate; }
    Project currentProject() const { return levels_.project; }
    ConfigVersion currentConfig() const { return levels_.configVersion; }
    PhaseVersion currentPhase() const { return levels_.phaseVersion; }
    SystemVersion currentSystem() const { return levels_.systemVersion; }
    FileVersion currentFile() const { return levels_.fileVersion; }
    // Level 1..6, else nil.
    ControlledObject levelObjectAt(int level) const;
    ControlledObject currentLevelObject() const;
    // Level 2..5, else nil.
    CustomLevelVersion customLevelAt(int level) const;
    // Depth 2..5 that level's object, depth 6 the system version, else nil.
    CustomLevelVersion currentCustomLevel() const;
    // Depth 1 the corporate, deeper the project, depth 0 nil.
    SecurityLevel currentSecurityLevel() const;

    // --- Levels and paths -----------------------------------------------------

    // Resolves the name at the level under the level above it and stores the
    // object; on failure the level keeps its object. Configuration version
    // names split at the last ":", the levels below at the last ".".
    int resolveLevel(int level, const String& name);
    // The object narrowed to the level's class and loaded; stored only when
    // that succeeds. A file reference at level 6 is not supported.
    int setLevelObject(int level, const ORB_object& object);
    // The path of names of the objects from the corporate down to the first
    // nil one; -1 without a message, target unchanged, when a version's
    // configuration, phase, system or file is nil.
    static int buildPath(LevelPath& target, const Corporate& corporate, const Project& project,
                         const ConfigVersion& configVersion, const PhaseVersion& phaseVersion,
                         const SystemVersion& systemVersion, const FileVersion& fileVersion);
    int rebuildLevelPath();
    // A new path (the caller's) of the current objects above the first given
    // handle and the given ones after it, up to the first nil among them;
    // null when it cannot be built.
    LevelPath* createPath(const Corporate& corporate, const Project& project,
                          const ConfigVersion& configVersion, const PhaseVersion& phaseVersion,
                          const SystemVersion& systemVersion, const FileVersion& fileVersion);

    // Stores the position and the role tables (115023 and -1 at the first
    // refused set), tells the server the security level, notifies.
    int publish();
    // Restores the position saved in the configuration; run once by global.
    int initialize();

    // --- Custom files (ClientContextCustomFiles.cpp) ---------------------------
    //
    // A custom file is named by a name and a file type. Levels 2 to 5 keep
    // theirs in the repository; level 1 and below stand for the installation,
    // where the location word ("bin", "bitmaps", "etc", "reports", "tcl",
    // "templates", exactly) picks the directory under each root and the type
    // is the extension. Level 6 and above have none. A file merely absent
    // posts nothing.

    // The server's search from the current depth (the system version's at
    // depth 6); nil at depth 0 and 1, or when nothing is found.
    CustomFileVersion findCustomFileVersion(const String& name, const String& type) const;
    // Found from the current depth, else from the installation: 0, or -1
    // (115022 when found but not brought, 115020 when found nowhere).
    int downLoadCustomFile(const String& name, const String& type, const String& location,
                           const PathName& path) const;
    // The file of that one level brought to path: 0, or -1 (115021 for a
    // location word outside the table, 115022 for a failed transfer). An
    // existing file at path survives a failure.
    int downLoadCustomFileAt(int level, const String& name, const String& type,
                             const String& location, const PathName& path) const;
    // The text of the file, by way of a temporary file that is removed
    // whatever happens.
    int getCustomFileContents(const String& name, const String& type, const String& location,
                              String& text) const;
    int getCustomFileContentsAt(int level, const String& name, const String& type,
                                const String& location, String& text) const;
    // 1 when found from the current depth, or, with withInstallation, in the
    // installation; else 0.
    int customFileExists(const String& name, const String& type, const String& location,
                         int withInstallation) const;
    int customFileExistsAt(int level, const String& name, const String& type,
                           const String& location) const;

    // --- Subscribers ------------------------------------------------------------

    // No check for duplicates: one added twice is told twice.
    void addSubscriber(ClContextSubscriber* subscriber);
    // Its first occurrence; a removed subscriber is not told later in a
    // notification round that is running.
    void removeSubscriber(ClContextSubscriber* subscriber);
    // Nests; notifyEnable below 0 does nothing.
    void notifyDisable() { ++disableCount_; }
    void notifyEnable() {
        if (disableCount_ > 0)
            --disableCount_;
    }
    void notifySubscribers();
    // Whether a round of notifications is under way, which goes on with the
    // context after each subscriber.
    bool isNotifying() const { return !rounds_.isEmpty(); }
    const CVList<ClContextSubscriber>& subscribers() const { return subscribers_; }

    // --- Role choices -----------------------------------------------------------

    // After a move: loads and applies the table of a corporate or project that
    // is not the previous one. Always 0.
    int updateRoles(const Corporate& previousCorporate, const Project& previousProject);
    // Empties the table, then fills it from variable for the tool levelName
    // (or the plain variable). Always 0.
    int loadRoleTable(const String& variable, const String& levelName, RoleTable& table);
    // Activates or deactivates each entry's role at the level, except one named
    // like the user; its messages are removed again. Always 0.
    int applyRoleTable(const RoleTable& table, const SecurityLevel& level);
    // Enters the user's roles at the level and the levels above it, flagged
    // with whether they are effective at the level.
    int readRoleTable(const SecurityLevel& level, RoleTable& table);
    // "name:!inactive:..." in table order.
    static String roleTableText(const RoleTable& table);
    // Records the choice and re-reads the tables (rolesChanged).
    int roleActivated(const SecurityLevel& level, const String& role);
    int roleDeactivated(const SecurityLevel& level, const String& role);
    // Nothing while notification is disabled; else re-reads both tables
    // (115025 and -1 on failure) and publishes.
    int rolesChanged();
    // Repeats this run's activations, then its deactivations.
    void serverSwitched(ServerConnection* connection) override;

    const RoleTable& corporateRoles() const { return corporateRoles_; }
    const RoleTable& projectRoles() const { return projectRoles_; }
    const RoleRecord& activatedRoles() const { return activatedRoles_; }
    const RoleRecord& deactivatedRoles() const { return deactivatedRoles_; }

private:
    // The objects of the six levels; those deeper than the depth are nil.
    struct Levels {
        Corporate corporate;
        Project project;
        ConfigVersion configVersion;
        PhaseVersion phaseVersion;
        SystemVersion systemVersion;
        FileVersion fileVersion;

        // Level and every deeper one set to nil.
        void clearFrom(int level);
        ORB_object at(int level) const;
        // The object narrowed to the level's class; false when that is nil.
        bool set(int level, const ORB_object& object);
    };
    // A position being made by a move.
    struct Position {
        LevelPath path;
        Levels levels;
    };

    Position position() const { return {levelPath_, levels_}; }
    int resolveInto(Levels& levels, int level, const String& name);
    int setObjectInto(Levels& levels, int level, const ORB_object& object);
    static int buildInto(LevelPath& target, const Levels& levels);
    int setIdsInto(Position& next, const LevelPath& ids);
    // Takes the position, updates the roles, publishes.
    int commit(const Position& next);
    // At depth 0: 115007 and true.
    bool atNoLevel() const;
    // The object at the level, the names rebuilt from the objects, commit.
    int moveToObject(int level, const ControlledObject& object);
    // The corporate's current user, or nil with -1 (115026 without a
    // corporate).
    int currentUserInto(User& user);
    // Takes a choice back from undone, else adds it to into; then
    // rolesChanged.
    int recordChoice(RoleRecord& into, RoleRecord& undone, const SecurityLevel& level,
                     const String& role);

    LevelPath levelPath_;
    Levels levels_;
    RoleTable corporateRoles_;
    RoleTable projectRoles_;
    int disableCount_ = 0;
    RoleRecord activatedRoles_;
    RoleRecord deactivatedRoles_;
    CVList<ClContextSubscriber> subscribers_;
    // The subscribers of each notification round in progress (rounds nest
    // when a subscriber moves the context); a removed one is nulled there.
    CVList<CVList<ClContextSubscriber>> rounds_;

    static ClientContext* instance_;
};

// Installs the process-wide context as the repository's view of the client
// context (repository/local/ClientContextView.h): the program's start-up
// does, before anything asks the repository.
void installContextView();
