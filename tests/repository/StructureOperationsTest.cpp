// Every remote operation of the structure levels, from one table written out
// apart from the interface descriptions: the descriptor's text at each index,
// the interface, index and argument bytes a call goes out with, the result a
// failed call leaves, and each handle argument refused as nil or sent as the
// nil identifier. A new structure level adds its rows to the table.
#include "tests/repository/CaseTables.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "orb/BindingDef.h"
#include "repository/Config.h"
#include "repository/ConfigList.h"
#include "repository/ConfigPhaseLink.h"
#include "repository/ConfigPhaseLinkList.h"
#include "repository/ConfigVersion.h"
#include "repository/ConfigVersionList.h"
#include "repository/Corporate.h"
#include "repository/CorporateGroup.h"
#include "repository/CorporateGroupVersion.h"
#include "repository/CustomFileVersion.h"
#include "repository/File.h"
#include "repository/Group.h"
#include "repository/Item.h"
#include "repository/LinkObject.h"
#include "repository/Model.h"
#include "repository/Phase.h"
#include "repository/PhaseList.h"
#include "repository/PhaseSystemLink.h"
#include "repository/PhaseSystemLinkList.h"
#include "repository/PhaseVersion.h"
#include "repository/PhaseVersionList.h"
#include "repository/Project.h"
#include "repository/ProjectList.h"
#include "repository/Role.h"
#include "repository/SavedGroup.h"
#include "repository/SecurityLevel.h"
#include "repository/System.h"
#include "repository/SystemList.h"
#include "repository/SystemVersion.h"
#include "repository/SystemVersionList.h"
#include "repository/User.h"

namespace {

// How an argument travels: a string (names and type names alike), an int, a
// version number as its text, a handle as its object identifier.
enum class Kind { text, number, version, handle };

struct Param {
    Kind kind;
    const char* name;
    // The class of a handle.
    const char* type = nullptr;
    // A handle that may be nil goes out as the nil identifier; every other
    // handle refuses nil before anything is sent.
    bool nilAllowed = false;
};

Param text(const char* name) { return {Kind::text, name}; }
Param number(const char* name) { return {Kind::number, name}; }
Param version(const char* name) { return {Kind::version, name}; }
Param handle(const char* type, const char* name) { return {Kind::handle, name, type}; }
Param nilOk(const char* type, const char* name) { return {Kind::handle, name, type, true}; }

enum class Returns { integer, handle, sequence, location, identifier, nothing };

struct Result {
    Returns kind;
    // The class of a handle or of a sequence's elements.
    const char* type = nullptr;
};

const Result integer{Returns::integer};
const Result location{Returns::location};
const Result identifier{Returns::identifier};
const Result nothing{Returns::nothing};
Result handleOf(const char* type) { return {Returns::handle, type}; }
Result sequenceOf(const char* type) { return {Returns::sequence, type}; }

// --- Argument values and their bytes ------------------------------------------

// Each string argument is its parameter's name, each int 100 plus its
// position, each version number this text, each handle an object of its class
// numbered 100 plus its position.
const char* const versionText = "2.1";

uint32_t numberAt(size_t position) { return static_cast<uint32_t>(100 + position); }
OBID argumentId(const Param& p, size_t position) { return makeId(p.type, numberAt(position)); }

// The arguments of one call; the handle at `nilAt` (if any) is nil.
class Args {
public:
    Args(const std::vector<Param>& params, size_t nilAt) : params_(params), nilAt_(nilAt) {}

    String text(size_t i) const { return is(i, Kind::text) ? params_[i].name : ""; }
    int number(size_t i) const { return is(i, Kind::number) ? static_cast<int>(numberAt(i)) : 0; }
    VersionNumber version(size_t i) const { return is(i, Kind::version) ? versionText : ""; }
    template <class H>
    H handle(size_t i) const {
        return is(i, Kind::handle) && i != nilAt_ ? H(argumentId(params_[i], i)) : H();
    }

private:
    // Catches a call that takes an argument from the wrong position.
    bool is(size_t i, Kind kind) const {
        if (i < params_.size() && params_[i].kind == kind)
            return true;
        ADD_FAILURE() << "no parameter of that kind at position " << i;
        return false;
    }

    const std::vector<Param>& params_;
    size_t nilAt_;
};

// The argument bytes of the call made with Args(params, nilAt), by hand.
Bytes argumentBytes(const std::vector<Param>& params, size_t nilAt) {
    Bytes b;
    for (size_t i = 0; i < params.size(); ++i) {
        const Param& p = params[i];
        switch (p.kind) {
        case Kind::text:
            b = b + xdrString(p.name);
            break;
        case Kind::number:
            b = b + words({numberAt(i)});
            break;
        case Kind::version:
            b = b + xdrString(versionText);
            break;
        case Kind::handle:
            b = b + (i == nilAt ? nilId : xdrId(argumentId(p, i)));
            break;
        }
    }
    return b;
}

// --- Results --------------------------------------------------------------------

// A result as text, so that the preset and the answer compare as one value.
std::string named(const OBID& id) {
    return std::string(id.className.chars()) + "#" + std::to_string(id.counter);
}

std::string shown(int value) { return std::to_string(value); }
std::string shown(const Location& l) { return l.chars(); }
std::string shown(const OBID& id) { return id.isNil() ? "nil" : named(id); }

template <class H>
    requires requires(const H& h) { h.proxy()->obid(); }
std::string shown(const H& h) {
    return h.isNil() ? "nil" : named(h.proxy()->obid());
}

template <class T>
std::string shown(const ORB_Sequence<T>& s) {
    std::string all = "[";
    for (int i = 0; i < s.count; ++i)
        all += (i ? " " : "") + shown(s.at(i));
    return all + "]";
}

// What the server answers for a result of the kind: one object numbered 77.
OBID answerId(const Result& r) { return makeId(r.type ? r.type : "Object", 77); }

Bytes answerBytes(const Result& r) {
    switch (r.kind) {
    case Returns::integer:
        return words({7});
    case Returns::handle:
        return xdrId(answerId(r)) + xdrOpaque(Bytes{});
    case Returns::sequence:
        return words({1}) + xdrId(answerId(r)) + xdrOpaque(Bytes{});
    case Returns::location:
        return xdrString("/repo/data");
    case Returns::identifier:
        return xdrId(answerId(r));
    case Returns::nothing:
        break;
    }
    return {};
}

std::string answered(const Result& r) {
    switch (r.kind) {
    case Returns::integer:
        return "7";
    case Returns::handle:
    case Returns::identifier:
        return named(answerId(r));
    case Returns::sequence:
        return "[" + named(answerId(r)) + "]";
    case Returns::location:
        return "/repo/data";
    case Returns::nothing:
        break;
    }
    return "";
}

std::string preset(const Result& r) {
    switch (r.kind) {
    case Returns::integer:
        return "-1";
    case Returns::handle:
    case Returns::identifier:
        return "nil";
    case Returns::sequence:
        return "[]";
    case Returns::location:
        return ".";
    case Returns::nothing:
        break;
    }
    return "";
}

// --- The table -------------------------------------------------------------------

// Calls the row's stub on the object and shows what it returned.
using Call = std::function<std::string(const OBID& self, const Args& a)>;

template <class H, class F>
Call on(F f) {
    return [f](const OBID& self, const Args& a) {
        const H h(self);
        if constexpr (std::is_void_v<std::invoke_result_t<F, const H&, const Args&>>) {
            f(h, a);
            return std::string();
        } else {
            return shown(f(h, a));
        }
    };
}

struct Row {
    const char* interface;
    uint32_t index;
    const char* signature;
    Result result;
    std::vector<Param> params;
    Call call;
};

// How a failing row is named in the test's output.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.interface << " " << row.index << " \"" << row.signature << "\"";
}

using A = const Args&;

const std::vector<Row> rows = {
    // Corporate
    {"Corporate", 1, "projects()", sequenceOf("Project"), {},
     on<Corporate>([](const Corporate& h, A) { return h->projects(); })},
    {"Corporate", 2, "models()", sequenceOf("Model"), {},
     on<Corporate>([](const Corporate& h, A) { return h->models(); })},
    {"Corporate", 3, "corporateGroups()", sequenceOf("CorporateGroup"), {},
     on<Corporate>([](const Corporate& h, A) { return h->corporateGroups(); })},
    {"Corporate", 4, "users()", sequenceOf("User"), {},
     on<Corporate>([](const Corporate& h, A) { return h->users(); })},
    {"Corporate", 5, "roles()", sequenceOf("Role"), {},
     on<Corporate>([](const Corporate& h, A) { return h->roles(); })},
    {"Corporate", 6, "destroy()", integer, {},
     on<Corporate>([](const Corporate& h, A) { return h->destroy(); })},
    {"Corporate", 7, "findUser(String const & name)", handleOf("User"), {text("name")},
     on<Corporate>([](const Corporate& h, A a) { return h->findUser(a.text(0)); })},
    {"Corporate", 8, "removeUser(User const & user)", integer, {handle("User", "user")},
     on<Corporate>([](const Corporate& h, A a) { return h->removeUser(a.handle<User>(0)); })},
    {"Corporate", 9, "currentUser()", handleOf("User"), {},
     on<Corporate>([](const Corporate& h, A) { return h->currentUser(); })},
    {"Corporate", 10, "createUser(String const & name)", handleOf("User"), {text("name")},
     on<Corporate>([](const Corporate& h, A a) { return h->createUser(a.text(0)); })},
    {"Corporate", 11, "findRole(String const & name)", handleOf("Role"), {text("name")},
     on<Corporate>([](const Corporate& h, A a) { return h->findRole(a.text(0)); })},
    {"Corporate", 12, "removeRole(Role const & role)", integer, {handle("Role", "role")},
     on<Corporate>([](const Corporate& h, A a) { return h->removeRole(a.handle<Role>(0)); })},
    {"Corporate", 13, "createRole(String const & name)", handleOf("Role"), {text("name")},
     on<Corporate>([](const Corporate& h, A a) { return h->createRole(a.text(0)); })},
    {"Corporate", 14, "findProject(String const & name)", handleOf("Project"), {text("name")},
     on<Corporate>([](const Corporate& h, A a) { return h->findProject(a.text(0)); })},
    {"Corporate", 15, "createProject(String const & name)", handleOf("Project"), {text("name")},
     on<Corporate>([](const Corporate& h, A a) { return h->createProject(a.text(0)); })},
    {"Corporate", 16, "findModel(String const & name, String const & type)", handleOf("Model"),
     {text("name"), text("type")},
     on<Corporate>([](const Corporate& h, A a) { return h->findModel(a.text(0), a.text(1)); })},
    {"Corporate", 17, "createModel(String const & name, String const & type)", handleOf("Model"),
     {text("name"), text("type")},
     on<Corporate>([](const Corporate& h, A a) { return h->createModel(a.text(0), a.text(1)); })},
    {"Corporate", 18, "findCorporateGroup(String const & name)", handleOf("CorporateGroup"),
     {text("name")},
     on<Corporate>([](const Corporate& h, A a) { return h->findCorporateGroup(a.text(0)); })},
    {"Corporate", 19, "removeCorporateGroup(CorporateGroup const & cg)", integer,
     {handle("CorporateGroup", "cg")},
     on<Corporate>([](const Corporate& h, A a) {
         return h->removeCorporateGroup(a.handle<CorporateGroup>(0));
     })},
    {"Corporate", 20, "createCustomFileVersion(String const & name, FileType const & type)",
     handleOf("CustomFileVersion"), {text("name"), text("type")},
     on<Corporate>([](const Corporate& h, A a) { return h->createCustomFileVersion(a.text(0), a.text(1)); })},
    {"Corporate", 21, "clientSecurityLevel(SecurityLevel const & newLevel)", nothing,
     {nilOk("SecurityLevel", "newLevel")},
     on<Corporate>([](const Corporate& h, A a) { h->clientSecurityLevel(a.handle<SecurityLevel>(0)); })},
    {"Corporate", 22, "getSMFactoryId()", identifier, {},
     on<Corporate>([](const Corporate& h, A) { return h->getSMFactoryId(); })},

    // Project
    {"Project", 1, "configs()", sequenceOf("Config"), {},
     on<Project>([](const Project& h, A) { return h->configs(); })},
    {"Project", 2, "configVersions()", sequenceOf("ConfigVersion"), {},
     on<Project>([](const Project& h, A) { return h->configVersions(); })},
    {"Project", 3, "phases()", sequenceOf("Phase"), {},
     on<Project>([](const Project& h, A) { return h->phases(); })},
    {"Project", 4, "destroy()", integer, {}, on<Project>([](const Project& h, A) { return h->destroy(); })},
    {"Project", 5, "findConfig(String const & name)", handleOf("Config"), {text("name")},
     on<Project>([](const Project& h, A a) { return h->findConfig(a.text(0)); })},
    {"Project", 6, "createConfig(String const & name)", handleOf("Config"), {text("name")},
     on<Project>([](const Project& h, A a) { return h->createConfig(a.text(0)); })},
    {"Project", 7, "findConfigVersion(String const & name, VersionNumber const & nr)",
     handleOf("ConfigVersion"), {text("name"), version("nr")},
     on<Project>([](const Project& h, A a) { return h->findConfigVersion(a.text(0), a.version(1)); })},
    {"Project", 8, "createConfigVersion(Config const & config)", handleOf("ConfigVersion"),
     {handle("Config", "config")},
     on<Project>([](const Project& h, A a) { return h->createConfigVersion(a.handle<Config>(0)); })},
    {"Project", 9, "createConfigVersion(String const & name)", handleOf("ConfigVersion"), {text("name")},
     on<Project>([](const Project& h, A a) { return h->createConfigVersion(a.text(0)); })},
    {"Project", 10, "remove(ConfigVersion const & configVersion)", integer,
     {handle("ConfigVersion", "configVersion")},
     on<Project>([](const Project& h, A a) { return h->remove(a.handle<ConfigVersion>(0)); })},
    {"Project", 11, "findPhase(String const & name, PhaseType const & type)", handleOf("Phase"),
     {text("name"), text("type")},
     on<Project>([](const Project& h, A a) { return h->findPhase(a.text(0), a.text(1)); })},
    {"Project", 12, "firstPhase()", handleOf("Phase"), {},
     on<Project>([](const Project& h, A) { return h->firstPhase(); })},
    {"Project", 13, "lastPhase()", handleOf("Phase"), {},
     on<Project>([](const Project& h, A) { return h->lastPhase(); })},
    {"Project", 14, "createFirstPhase(String const & name, PhaseType const & type)", handleOf("Phase"),
     {text("name"), text("type")},
     on<Project>([](const Project& h, A a) { return h->createFirstPhase(a.text(0), a.text(1)); })},
    {"Project", 15, "createPhaseBefore(String const & name, PhaseType const & type, Phase const & next)",
     handleOf("Phase"), {text("name"), text("type"), nilOk("Phase", "next")},
     on<Project>([](const Project& h, A a) {
         return h->createPhaseBefore(a.text(0), a.text(1), a.handle<Phase>(2));
     })},
    {"Project", 16,
     "createPhaseBehind(String const & name, PhaseType const & type, Phase const & previous)",
     handleOf("Phase"), {text("name"), text("type"), nilOk("Phase", "previous")},
     on<Project>([](const Project& h, A a) {
         return h->createPhaseBehind(a.text(0), a.text(1), a.handle<Phase>(2));
     })},
    {"Project", 17, "findItem(String const & name, ItemType const & type, Item qual)", handleOf("Item"),
     {text("name"), text("type"), nilOk("Item", "qual")},
     on<Project>([](const Project& h, A a) { return h->findItem(a.text(0), a.text(1), a.handle<Item>(2)); })},
    {"Project", 18, "findCreateItem(String const & name, ItemType const & type, Item qual)",
     handleOf("Item"), {text("name"), text("type"), nilOk("Item", "qual")},
     on<Project>([](const Project& h, A a) {
         return h->findCreateItem(a.text(0), a.text(1), a.handle<Item>(2));
     })},
    {"Project", 19, "createCustomFileVersion(String const & name, FileType const & type)",
     handleOf("CustomFileVersion"), {text("name"), text("type")},
     on<Project>([](const Project& h, A a) { return h->createCustomFileVersion(a.text(0), a.text(1)); })},
    {"Project", 20, "remove(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<Project>([](const Project& h, A a) { return h->remove(a.handle<CustomFileVersion>(0)); })},
    {"Project", 21, "nameStub(String const & newName)", integer, {text("newName")},
     on<Project>([](const Project& h, A a) { return h->nameStub(a.text(0)); })},
    {"Project", 22, "repositoryDirectory()", location, {},
     on<Project>([](const Project& h, A) { return h->repositoryDirectory(); })},
    {"Project", 23, "definedCorporateGroupVersions()", sequenceOf("CorporateGroupVersion"), {},
     on<Project>([](const Project& h, A) { return h->definedCorporateGroupVersions(); })},
    {"Project", 24, "reusedCorporateGroupVersions()", sequenceOf("CorporateGroupVersion"), {},
     on<Project>([](const Project& h, A) { return h->reusedCorporateGroupVersions(); })},
    {"Project", 25, "offline()", integer, {}, on<Project>([](const Project& h, A) { return h->offline(); })},
    {"Project", 26, "online()", integer, {}, on<Project>([](const Project& h, A) { return h->online(); })},
    {"Project", 27, "isOperable()", integer, {},
     on<Project>([](const Project& h, A) { return h->isOperable(); })},
    {"Project", 28, "ownerId()", integer, {}, on<Project>([](const Project& h, A) { return h->ownerId(); })},

    // ProjectList
    {"ProjectList", 1, "find(String const & name)", handleOf("Project"), {text("name")},
     on<ProjectList>([](const ProjectList& h, A a) { return h->find(a.text(0)); })},

    // Config
    {"Config", 1, "configVersions()", sequenceOf("ConfigVersion"), {},
     on<Config>([](const Config& h, A) { return h->configVersions(); })},
    {"Config", 2, "nameStub(String const & newName)", integer, {text("newName")},
     on<Config>([](const Config& h, A a) { return h->nameStub(a.text(0)); })},

    // ConfigList
    {"ConfigList", 1, "find(String const & name)", handleOf("Config"), {text("name")},
     on<ConfigList>([](const ConfigList& h, A a) { return h->find(a.text(0)); })},

    // Phase
    {"Phase", 1, "phaseVersions()", sequenceOf("PhaseVersion"), {},
     on<Phase>([](const Phase& h, A) { return h->phaseVersions(); })},
    {"Phase", 2, "systems()", sequenceOf("System"), {}, on<Phase>([](const Phase& h, A) { return h->systems(); })},
    {"Phase", 3, "phaseVersions(Config const & config)", sequenceOf("PhaseVersion"),
     {handle("Config", "config")},
     on<Phase>([](const Phase& h, A a) { return h->phaseVersions(a.handle<Config>(0)); })},
    {"Phase", 4, "moveBefore(Phase const & other)", integer, {handle("Phase", "other")},
     on<Phase>([](const Phase& h, A a) { return h->moveBefore(a.handle<Phase>(0)); })},
    {"Phase", 5, "moveBehind(Phase const & other)", integer, {handle("Phase", "other")},
     on<Phase>([](const Phase& h, A a) { return h->moveBehind(a.handle<Phase>(0)); })},
    {"Phase", 6, "findSystem(String const & name, SystemType const & type)", handleOf("System"),
     {text("name"), text("type")},
     on<Phase>([](const Phase& h, A a) { return h->findSystem(a.text(0), a.text(1)); })},
    {"Phase", 7, "findSystem(Item const & item, SystemType const & type)", handleOf("System"),
     {handle("Item", "item"), text("type")},
     on<Phase>([](const Phase& h, A a) { return h->findSystem(a.handle<Item>(0), a.text(1)); })},
    {"Phase", 8,
     "createSystem(String const & name, ItemType const & itemType, SystemType const & type, int defineItem)",
     handleOf("System"), {text("name"), text("itemType"), text("type"), number("defineItem")},
     on<Phase>([](const Phase& h, A a) {
         return h->createSystem(a.text(0), a.text(1), a.text(2), a.number(3));
     })},
    {"Phase", 9, "createSystem(Item const & item, SystemType const & type, int defineItem)",
     handleOf("System"), {handle("Item", "item"), text("type"), number("defineItem")},
     on<Phase>([](const Phase& h, A a) {
         return h->createSystem(a.handle<Item>(0), a.text(1), a.number(2));
     })},
    {"Phase", 10, "selectedVersion(ConfigVersion const & context)", handleOf("PhaseVersion"),
     {handle("ConfigVersion", "context")},
     on<Phase>([](const Phase& h, A a) { return h->selectedVersion(a.handle<ConfigVersion>(0)); })},

    // PhaseList
    {"PhaseList", 1, "find(String const & name, PhaseType const & type)", handleOf("Phase"),
     {text("name"), text("type")},
     on<PhaseList>([](const PhaseList& h, A a) { return h->find(a.text(0), a.text(1)); })},
    {"PhaseList", 2, "first()", handleOf("Phase"), {},
     on<PhaseList>([](const PhaseList& h, A) { return h->first(); })},
    {"PhaseList", 3, "last()", handleOf("Phase"), {},
     on<PhaseList>([](const PhaseList& h, A) { return h->last(); })},

    // ConfigVersion
    {"ConfigVersion", 1, "phaseVersions()", sequenceOf("PhaseVersion"), {},
     on<ConfigVersion>([](const ConfigVersion& h, A) { return h->phaseVersions(); })},
    {"ConfigVersion", 2, "phaseVersionLinks()", sequenceOf("ConfigPhaseLink"), {},
     on<ConfigVersion>([](const ConfigVersion& h, A) { return h->phaseVersionLinks(); })},
    {"ConfigVersion", 3, "derivedConfigVersions()", sequenceOf("ConfigVersion"), {},
     on<ConfigVersion>([](const ConfigVersion& h, A) { return h->derivedConfigVersions(); })},
    {"ConfigVersion", 4, "deriveStub()", handleOf("ConfigVersion"), {},
     on<ConfigVersion>([](const ConfigVersion& h, A) { return h->deriveStub(); })},
    {"ConfigVersion", 5, "copyStub(ConfigVersion const & other)", integer,
     {handle("ConfigVersion", "other")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->copyStub(a.handle<ConfigVersion>(0)); })},
    {"ConfigVersion", 6, "freezeStub(String const & comments)", integer, {text("comments")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->freezeStub(a.text(0)); })},
    {"ConfigVersion", 7, "findPhaseVersion(String const & name, PhaseType const & type)",
     handleOf("PhaseVersion"), {text("name"), text("type")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->findPhaseVersion(a.text(0), a.text(1)); })},
    {"ConfigVersion", 8, "findPhaseVersion(Phase const & phase)", handleOf("PhaseVersion"),
     {handle("Phase", "phase")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->findPhaseVersion(a.handle<Phase>(0)); })},
    {"ConfigVersion", 9, "findPhaseVersionLink(PhaseVersion const & version)", handleOf("ConfigPhaseLink"),
     {handle("PhaseVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) {
         return h->findPhaseVersionLink(a.handle<PhaseVersion>(0));
     })},
    {"ConfigVersion", 10, "findPhaseVersionLink(Phase const & phase)", handleOf("ConfigPhaseLink"),
     {handle("Phase", "phase")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->findPhaseVersionLink(a.handle<Phase>(0)); })},
    {"ConfigVersion", 11, "findPhaseVersionLink(String const & name, PhaseType const & type)",
     handleOf("ConfigPhaseLink"), {text("name"), text("type")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) {
         return h->findPhaseVersionLink(a.text(0), a.text(1));
     })},
    {"ConfigVersion", 12, "firstPhaseVersion()", handleOf("PhaseVersion"), {},
     on<ConfigVersion>([](const ConfigVersion& h, A) { return h->firstPhaseVersion(); })},
    {"ConfigVersion", 13, "lastPhaseVersion()", handleOf("PhaseVersion"), {},
     on<ConfigVersion>([](const ConfigVersion& h, A) { return h->lastPhaseVersion(); })},
    {"ConfigVersion", 14, "createPhaseVersion(String const & name, PhaseType const & type)",
     handleOf("PhaseVersion"), {text("name"), text("type")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->createPhaseVersion(a.text(0), a.text(1)); })},
    {"ConfigVersion", 15,
     "createPhaseVersionBefore(String const & name, PhaseType const & type, Phase const & next)",
     handleOf("PhaseVersion"), {text("name"), text("type"), handle("Phase", "next")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) {
         return h->createPhaseVersionBefore(a.text(0), a.text(1), a.handle<Phase>(2));
     })},
    {"ConfigVersion", 16,
     "createPhaseVersionBehind(String const & name, PhaseType const & type, Phase const & previous)",
     handleOf("PhaseVersion"), {text("name"), text("type"), handle("Phase", "previous")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) {
         return h->createPhaseVersionBehind(a.text(0), a.text(1), a.handle<Phase>(2));
     })},
    {"ConfigVersion", 17, "deriveStub(PhaseVersion const & version)", handleOf("PhaseVersion"),
     {handle("PhaseVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->deriveStub(a.handle<PhaseVersion>(0)); })},
    {"ConfigVersion", 18, "selectStub(PhaseVersion const & version, LinkObject::LinkStatus status)",
     integer, {handle("PhaseVersion", "version"), number("status")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) {
         return h->selectStub(a.handle<PhaseVersion>(0), static_cast<LinkObject::LinkStatus>(a.number(1)));
     })},
    {"ConfigVersion", 19, "deselectStub(PhaseVersion const & version)", integer,
     {handle("PhaseVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->deselectStub(a.handle<PhaseVersion>(0)); })},
    {"ConfigVersion", 20, "removeStub(PhaseVersion const & version)", integer,
     {handle("PhaseVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->removeStub(a.handle<PhaseVersion>(0)); })},
    {"ConfigVersion", 21, "derive(CustomFileVersion const & version)", handleOf("CustomFileVersion"),
     {handle("CustomFileVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->derive(a.handle<CustomFileVersion>(0)); })},
    {"ConfigVersion", 22, "copy(CustomFileVersion const & version)", handleOf("CustomFileVersion"),
     {handle("CustomFileVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->copy(a.handle<CustomFileVersion>(0)); })},
    {"ConfigVersion", 23, "select(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->select(a.handle<CustomFileVersion>(0)); })},
    {"ConfigVersion", 24, "deselect(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->deselect(a.handle<CustomFileVersion>(0)); })},
    {"ConfigVersion", 25, "remove(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) { return h->remove(a.handle<CustomFileVersion>(0)); })},
    {"ConfigVersion", 26, "createCustomFileVersion(String const & name, FileType const & type)",
     handleOf("CustomFileVersion"), {text("name"), text("type")},
     on<ConfigVersion>([](const ConfigVersion& h, A a) {
         return h->createCustomFileVersion(a.text(0), a.text(1));
     })},

    // ConfigVersionList
    {"ConfigVersionList", 1, "find(VersionNumber const & nr)", handleOf("ConfigVersion"), {version("nr")},
     on<ConfigVersionList>([](const ConfigVersionList& h, A a) { return h->find(a.version(0)); })},

    // ConfigPhaseLinkList
    {"ConfigPhaseLinkList", 1, "phaseVersions()", sequenceOf("PhaseVersion"), {},
     on<ConfigPhaseLinkList>([](const ConfigPhaseLinkList& h, A) { return h->phaseVersions(); })},
    {"ConfigPhaseLinkList", 2, "project()", handleOf("Project"), {},
     on<ConfigPhaseLinkList>([](const ConfigPhaseLinkList& h, A) { return h->project(); })},
    {"ConfigPhaseLinkList", 3, "find(PhaseVersion const & version)", handleOf("ConfigPhaseLink"),
     {handle("PhaseVersion", "version")},
     on<ConfigPhaseLinkList>([](const ConfigPhaseLinkList& h, A a) {
         return h->find(a.handle<PhaseVersion>(0));
     })},
    {"ConfigPhaseLinkList", 4, "find(Phase const & phase)", handleOf("ConfigPhaseLink"),
     {handle("Phase", "phase")},
     on<ConfigPhaseLinkList>([](const ConfigPhaseLinkList& h, A a) { return h->find(a.handle<Phase>(0)); })},
    {"ConfigPhaseLinkList", 5, "find(String const & name, PhaseType const & type)", handleOf("ConfigPhaseLink"),
     {text("name"), text("type")},
     on<ConfigPhaseLinkList>([](const ConfigPhaseLinkList& h, A a) { return h->find(a.text(0), a.text(1)); })},

    // PhaseVersion
    {"PhaseVersion", 1, "configVersions()", sequenceOf("ConfigVersion"), {},
     on<PhaseVersion>([](const PhaseVersion& h, A) { return h->configVersions(); })},
    {"PhaseVersion", 2, "configVersionLinks()", sequenceOf("ConfigPhaseLink"), {},
     on<PhaseVersion>([](const PhaseVersion& h, A) { return h->configVersionLinks(); })},
    {"PhaseVersion", 3, "systemVersions()", sequenceOf("SystemVersion"), {},
     on<PhaseVersion>([](const PhaseVersion& h, A) { return h->systemVersions(); })},
    {"PhaseVersion", 4, "systemVersionLinks()", sequenceOf("PhaseSystemLink"), {},
     on<PhaseVersion>([](const PhaseVersion& h, A) { return h->systemVersionLinks(); })},
    {"PhaseVersion", 5, "derivedPhaseVersions()", sequenceOf("PhaseVersion"), {},
     on<PhaseVersion>([](const PhaseVersion& h, A) { return h->derivedPhaseVersions(); })},
    {"PhaseVersion", 6, "previous(ConfigVersion const & configV)", handleOf("PhaseVersion"),
     {handle("ConfigVersion", "configV")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->previous(a.handle<ConfigVersion>(0)); })},
    {"PhaseVersion", 7, "next(ConfigVersion const & configV)", handleOf("PhaseVersion"),
     {handle("ConfigVersion", "configV")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->next(a.handle<ConfigVersion>(0)); })},
    {"PhaseVersion", 8, "copyStub(PhaseVersion const & other)", integer, {handle("PhaseVersion", "other")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->copyStub(a.handle<PhaseVersion>(0)); })},
    {"PhaseVersion", 9, "freezeStub(String const & comments)", integer, {text("comments")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->freezeStub(a.text(0)); })},
    {"PhaseVersion", 10, "findSystemVersion(System const & system)", handleOf("SystemVersion"),
     {handle("System", "system")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->findSystemVersion(a.handle<System>(0)); })},
    {"PhaseVersion", 11, "findSystemVersion(String const & name, SystemType const & type)",
     handleOf("SystemVersion"), {text("name"), text("type")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->findSystemVersion(a.text(0), a.text(1)); })},
    {"PhaseVersion", 12, "findSystemVersion(Item const & item, SystemType const & type)",
     handleOf("SystemVersion"), {handle("Item", "item"), text("type")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         return h->findSystemVersion(a.handle<Item>(0), a.text(1));
     })},
    {"PhaseVersion", 13, "findSystemVersionLink(SystemVersion const & version)", handleOf("PhaseSystemLink"),
     {handle("SystemVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         return h->findSystemVersionLink(a.handle<SystemVersion>(0));
     })},
    {"PhaseVersion", 14, "findSystemVersionLink(System const & system)", handleOf("PhaseSystemLink"),
     {handle("System", "system")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->findSystemVersionLink(a.handle<System>(0)); })},
    {"PhaseVersion", 15, "findSystemVersionLink(String const & name, SystemType const & type)",
     handleOf("PhaseSystemLink"), {text("name"), text("type")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->findSystemVersionLink(a.text(0), a.text(1)); })},
    {"PhaseVersion", 16, "findSystemVersionLink(Item const & item, SystemType const & type)",
     handleOf("PhaseSystemLink"), {handle("Item", "item"), text("type")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         return h->findSystemVersionLink(a.handle<Item>(0), a.text(1));
     })},
    {"PhaseVersion", 17,
     "createSystemVersion(String const & name, ItemType const & itemType, SystemType const & type, "
     "ConfigVersion const & configVersion, int itemDef)",
     handleOf("SystemVersion"),
     {text("name"), text("itemType"), text("type"), handle("ConfigVersion", "configVersion"), number("itemDef")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         return h->createSystemVersion(a.text(0), a.text(1), a.text(2), a.handle<ConfigVersion>(3), a.number(4));
     })},
    {"PhaseVersion", 18,
     "createSystemVersion(Item const & item, SystemType const & type, ConfigVersion const & configVersion, "
     "int itemDef)",
     handleOf("SystemVersion"),
     {handle("Item", "item"), text("type"), handle("ConfigVersion", "configVersion"), number("itemDef")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         return h->createSystemVersion(a.handle<Item>(0), a.text(1), a.handle<ConfigVersion>(2), a.number(3));
     })},
    {"PhaseVersion", 19, "deriveStub(SystemVersion const & version, ConfigVersion const & configVersion)",
     handleOf("SystemVersion"), {handle("SystemVersion", "version"), handle("ConfigVersion", "configVersion")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         return h->deriveStub(a.handle<SystemVersion>(0), a.handle<ConfigVersion>(1));
     })},
    {"PhaseVersion", 20, "copyStub(SystemVersion const & version, ConfigVersion const & configVersion)",
     handleOf("SystemVersion"), {handle("SystemVersion", "version"), handle("ConfigVersion", "configVersion")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         return h->copyStub(a.handle<SystemVersion>(0), a.handle<ConfigVersion>(1));
     })},
    {"PhaseVersion", 21, "selectStub(SystemVersion const & version, LinkObject::LinkStatus status)",
     integer, {handle("SystemVersion", "version"), number("status")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         return h->selectStub(a.handle<SystemVersion>(0), static_cast<LinkObject::LinkStatus>(a.number(1)));
     })},
    {"PhaseVersion", 22, "deselectStub(SystemVersion const & version)", integer,
     {handle("SystemVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->deselectStub(a.handle<SystemVersion>(0)); })},
    {"PhaseVersion", 23, "removeStub(SystemVersion const & version)", integer,
     {handle("SystemVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->removeStub(a.handle<SystemVersion>(0)); })},
    {"PhaseVersion", 24, "derive(CustomFileVersion const & version)", handleOf("CustomFileVersion"),
     {handle("CustomFileVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->derive(a.handle<CustomFileVersion>(0)); })},
    {"PhaseVersion", 25, "copy(CustomFileVersion const & version)", handleOf("CustomFileVersion"),
     {handle("CustomFileVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->copy(a.handle<CustomFileVersion>(0)); })},
    {"PhaseVersion", 26, "select(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->select(a.handle<CustomFileVersion>(0)); })},
    {"PhaseVersion", 27, "deselect(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->deselect(a.handle<CustomFileVersion>(0)); })},
    {"PhaseVersion", 28, "remove(CustomFileVersion const & version)", integer,
     {handle("CustomFileVersion", "version")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) { return h->remove(a.handle<CustomFileVersion>(0)); })},
    {"PhaseVersion", 29, "createCustomFileVersion(String const & name, FileType const & type)",
     handleOf("CustomFileVersion"), {text("name"), text("type")},
     on<PhaseVersion>([](const PhaseVersion& h, A a) {
         return h->createCustomFileVersion(a.text(0), a.text(1));
     })},

    // PhaseVersionList
    {"PhaseVersionList", 1, "find(Config const & config, VersionNumber const & nr)", handleOf("PhaseVersion"),
     {handle("Config", "config"), version("nr")},
     on<PhaseVersionList>([](const PhaseVersionList& h, A a) {
         return h->find(a.handle<Config>(0), a.version(1));
     })},

    // System
    {"System", 1, "systemVersions()", sequenceOf("SystemVersion"), {},
     on<System>([](const System& h, A) { return h->systemVersions(); })},
    {"System", 2, "files()", sequenceOf("File"), {}, on<System>([](const System& h, A) { return h->files(); })},
    {"System", 3, "groups()", sequenceOf("Group"), {}, on<System>([](const System& h, A) { return h->groups(); })},
    {"System", 4, "savedGroups()", sequenceOf("SavedGroup"), {},
     on<System>([](const System& h, A) { return h->savedGroups(); })},
    {"System", 5, "systemVersions(Config const & config)", sequenceOf("SystemVersion"),
     {handle("Config", "config")},
     on<System>([](const System& h, A a) { return h->systemVersions(a.handle<Config>(0)); })},
    {"System", 6, "findFile(String const & name, FileType const & type)", handleOf("File"),
     {text("name"), text("type")},
     on<System>([](const System& h, A a) { return h->findFile(a.text(0), a.text(1)); })},
    {"System", 7, "findFile(Item const & item, FileType const & type)", handleOf("File"),
     {handle("Item", "item"), text("type")},
     on<System>([](const System& h, A a) { return h->findFile(a.handle<Item>(0), a.text(1)); })},
    {"System", 8,
     "createFile(String const & name, ItemType const & itemType, int scopePhase, FileType const & type, "
     "File::FileClass fileClass)",
     handleOf("File"),
     {text("name"), text("itemType"), number("scopePhase"), text("type"), number("fileClass")},
     on<System>([](const System& h, A a) {
         return h->createFile(a.text(0), a.text(1), a.number(2), a.text(3),
                              static_cast<File::FileClass>(a.number(4)));
     })},
    {"System", 9,
     "createFile(Item const & item, int scopePhase, FileType const & type, File::FileClass fileClass)",
     handleOf("File"), {handle("Item", "item"), number("scopePhase"), text("type"), number("fileClass")},
     on<System>([](const System& h, A a) {
         return h->createFile(a.handle<Item>(0), a.number(1), a.text(2),
                              static_cast<File::FileClass>(a.number(3)));
     })},
    {"System", 10, "selectedVersion(ConfigVersion const & context)", handleOf("SystemVersion"),
     {handle("ConfigVersion", "context")},
     on<System>([](const System& h, A a) { return h->selectedVersion(a.handle<ConfigVersion>(0)); })},
    {"System", 11, "findGroup(String const & name)", handleOf("Group"), {text("name")},
     on<System>([](const System& h, A a) { return h->findGroup(a.text(0)); })},
    {"System", 12, "createGroup(String const & name)", handleOf("Group"), {text("name")},
     on<System>([](const System& h, A a) { return h->createGroup(a.text(0)); })},
    {"System", 13, "findSavedGroup(String const & name)", handleOf("SavedGroup"), {text("name")},
     on<System>([](const System& h, A a) { return h->findSavedGroup(a.text(0)); })},
    {"System", 14, "removeSavedGroup(SavedGroup const & savedGroup)", integer,
     {handle("SavedGroup", "savedGroup")},
     on<System>([](const System& h, A a) { return h->removeSavedGroup(a.handle<SavedGroup>(0)); })},

    // SystemList
    {"SystemList", 1, "find(String const & name, SystemType const & type)", handleOf("System"),
     {text("name"), text("type")},
     on<SystemList>([](const SystemList& h, A a) { return h->find(a.text(0), a.text(1)); })},
    {"SystemList", 2, "find(Item const & item, SystemType const & type)", handleOf("System"),
     {handle("Item", "item"), text("type")},
     on<SystemList>([](const SystemList& h, A a) { return h->find(a.handle<Item>(0), a.text(1)); })},

    // SystemVersionList
    {"SystemVersionList", 1, "find(Config const & config, VersionNumber const & nr)", handleOf("SystemVersion"),
     {handle("Config", "config"), version("nr")},
     on<SystemVersionList>([](const SystemVersionList& h, A a) {
         return h->find(a.handle<Config>(0), a.version(1));
     })},

    // PhaseSystemLinkList
    {"PhaseSystemLinkList", 1, "systemVersions()", sequenceOf("SystemVersion"), {},
     on<PhaseSystemLinkList>([](const PhaseSystemLinkList& h, A) { return h->systemVersions(); })},
    {"PhaseSystemLinkList", 2, "find(SystemVersion const & version)", handleOf("PhaseSystemLink"),
     {handle("SystemVersion", "version")},
     on<PhaseSystemLinkList>([](const PhaseSystemLinkList& h, A a) {
         return h->find(a.handle<SystemVersion>(0));
     })},
    {"PhaseSystemLinkList", 3, "find(System const & system)", handleOf("PhaseSystemLink"),
     {handle("System", "system")},
     on<PhaseSystemLinkList>([](const PhaseSystemLinkList& h, A a) { return h->find(a.handle<System>(0)); })},
    {"PhaseSystemLinkList", 4, "find(String const & name, SystemType const & type)", handleOf("PhaseSystemLink"),
     {text("name"), text("type")},
     on<PhaseSystemLinkList>([](const PhaseSystemLinkList& h, A a) { return h->find(a.text(0), a.text(1)); })},
    {"PhaseSystemLinkList", 5, "find(Item const & item, SystemType const & type)", handleOf("PhaseSystemLink"),
     {handle("Item", "item"), text("type")},
     on<PhaseSystemLinkList>([](const PhaseSystemLinkList& h, A a) {
         return h->find(a.handle<Item>(0), a.text(1));
     })},
};

// --- The test ----------------------------------------------------------------------

class StructureOperations : public CaseTables, public testing::WithParamInterface<Row> {};

TEST_P(StructureOperations, GoOutAsTheTableSaysAndAnswerTheirPresetsWhenTheyFail) {
    const Row& row = GetParam();
    BindingDef* binding = findBinding(row.interface);
    ASSERT_NE(binding, nullptr);
    const InterfaceDescriptor& d = *binding->descriptor;
    const OperationEntry* entry = nullptr;
    for (int k = 0; k < d.operationCount; ++k)
        if (d.operations[k].index == static_cast<int>(row.index))
            entry = &d.operations[k];
    ASSERT_NE(entry, nullptr) << "no entry of index " << row.index;
    EXPECT_STREQ(entry->signature, row.signature);

    ScriptedServer server;
    TestImplementation* imp = serve(server);
    const OBID self = makeId(row.interface, 1);
    const size_t noNil = row.params.size();
    const Bytes answer = resultBytes(answerBytes(row.result));

    server.then(answerOk(answer));
    EXPECT_EQ(row.call(self, Args(row.params, noNil)), answered(row.result));
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_TRUE(endsWith(recordBody(server.calls[0]),
                         callTail(row.index, row.interface, argumentBytes(row.params, noNil))));
    EXPECT_EQ(numbers(), std::vector<int>{});

    for (size_t i = 0; i < row.params.size(); ++i) {
        const Param& p = row.params[i];
        if (p.kind != Kind::handle)
            continue;
        SCOPED_TRACE(std::string("nil ") + p.name);
        handler.clear();
        const size_t sent = server.calls.size();
        if (p.nilAllowed) {
            server.then(answerOk(answer));
            EXPECT_EQ(row.call(self, Args(row.params, i)), answered(row.result));
            ASSERT_EQ(server.calls.size(), sent + 1);
            EXPECT_TRUE(endsWith(recordBody(server.calls.back()),
                                 callTail(row.index, row.interface, argumentBytes(row.params, i))));
            EXPECT_EQ(numbers(), std::vector<int>{});
        } else {
            expectRefused({p.name, [&] { return row.call(self, Args(row.params, i)) == preset(row.result); },
                           p.name});
            EXPECT_EQ(server.calls.size(), sent);
        }
    }

    // A call that cannot reach its server shows only in the messages.
    handler.clear();
    imp->refuseConnections = true;
    const size_t sent = server.calls.size();
    EXPECT_EQ(row.call(self, Args(row.params, noNil)), preset(row.result));
    EXPECT_EQ(server.calls.size(), sent);
    EXPECT_FALSE(numbers().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, StructureOperations, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.interface) + "_" + std::to_string(info.param.index);
                         });

} // namespace
