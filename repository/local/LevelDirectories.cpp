// The local directory of each repository level: the corporate under the
// user's home directory, a project under its corporate, a configuration
// version under its project, a phase version under a configuration version
// and a system version under the version of its phase selected there. Each
// `path` computes its directory anew from the current images and the
// level's "fileSystemPath"; a failure answers "." after naming the level.
#include "foundation/ExceptionHandler.h"
#include "foundation/UserInformation.h"
#include "repository/Config.h"
#include "repository/ConfigVersion.h"
#include "repository/Corporate.h"
#include "repository/Phase.h"
#include "repository/PhaseVersion.h"
#include "repository/Project.h"
#include "repository/System.h"
#include "repository/SystemVersion.h"
#include "repository/local/ClientContextView.h"
#include "repository/local/LocalPaths.h"

namespace {

// The sanitised name field of a level's image; false for a nil level and
// after a failed load (its messages tell).
template <class H, class P> bool nameOf(const H& level, String P::*field, String& name) {
    if (level.isNil())
        return false;
    const MessageMark mark;
    level.proxy()->guardAccess();
    if (mark.anyErrorSince())
        return false;
    name = sanitisedName(level.proxy()->*field);
    return true;
}

// The text of a level for a message, its image loaded for it.
const String& textOf(RepositoryObject_proxy& level) {
    level.guardAccess();
    return level.text;
}

// ERROR 112201 naming the level, and ".". A failed load of the level's
// image leaves its own messages first.
Location notFound(RepositoryObject_proxy& level) {
    const String& text = textOf(level);
    currentExceptionHandler().add(ERROR, 112201) << text;
    return Location();
}

// The level's directory below `parent` by the directory rule, or "." after
// 112201 when the rule refuses it.
Location ruled(RepositoryObject_proxy& level, const Location& parent, const String& fileSystemPath,
               const String* ownName) {
    Location directory;
    if (levelDirectory(parent, fileSystemPath, ownName, directory) < 0)
        return notFound(level);
    return directory;
}

// The directory of a level whose property is looked up before its parent's
// directory (the project and the configuration version): `parentOf` answers
// the parent level from the level's image, `ownName` fills the level's own
// name and is false on failure.
template <class ParentOf, class OwnName>
Location propertyFirst(PropertyObject_proxy& level, ParentOf parentOf, OwnName ownName) {
    const MessageMark mark;
    const String fileSystemPath = fileSystemPathOf(level);
    if (mark.anyErrorSince())
        return notFound(level);
    level.guardAccess();
    const auto parentLevel = parentOf();
    if (mark.anyErrorSince() || parentLevel.isNil())
        return notFound(level);
    const Location parent = parentLevel->path();
    String name;
    if (mark.anyErrorSince() || !ownName(name) || mark.anyErrorSince())
        return notFound(level);
    return ruled(level, parent, fileSystemPath, &name);
}

// The configuration version a phase or system version's directory lies in:
// the one given; else a working version's current context (none, quietly,
// when it has none); else the client context's when its path reaches a
// configuration version, otherwise `missing` (112202 or 112203). False when
// there is none to go on with; every failure but the quiet one leaves 112201.
bool chooseConfigVersion(Version_proxy& version, const ConfigVersion& given, int missing,
                         const MessageMark& mark, ConfigVersion& chosen) {
    if (!given.isNil()) {
        chosen = given;
    } else {
        version.guardAccess();
        if (mark.anyErrorSince()) {
            notFound(version);
            return false;
        }
        if (version.status == Version::working) {
            chosen = version.currentContext();
            // A failed request is no quiet "none".
            if (chosen.isNil() && !mark.anyErrorSince())
                return false;
        } else {
            ClientContextView& context = ClientContextView::current();
            if (context.currentLevel() < 3) {
                currentExceptionHandler().add(ERROR, missing);
                notFound(version);
                return false;
            }
            chosen = context.currentConfig();
        }
    }
    if (mark.anyErrorSince() || chosen.isNil()) {
        notFound(version);
        return false;
    }
    return true;
}

// The directory of a phase or system version below `parent`, with its
// property looked up after the parent's directory and its own name the
// name of `named` (its phase or system).
template <class H, class P>
Location propertyAfter(PropertyObject_proxy& level, const MessageMark& mark, const Location& parent,
                       const H& named, String P::*field) {
    if (mark.anyErrorSince())
        return notFound(level);
    const String fileSystemPath = fileSystemPathOf(level);
    String name;
    if (mark.anyErrorSince() || !nameOf(named, field, name))
        return notFound(level);
    return ruled(level, parent, fileSystemPath, &name);
}

} // namespace

Location Corporate_proxy::path() {
    const MessageMark mark;
    const String fileSystemPath = fileSystemPathOf(*this);
    if (mark.anyErrorSince())
        return notFound(*this);
    return ruled(*this, Location(currentHomeDirectory()), fileSystemPath, nullptr);
}

Location Project_proxy::path() {
    return propertyFirst(
        *this, [&] { return corporate; },
        [&](String& name) {
            name = sanitisedName(name_);
            return true;
        });
}

Location ConfigVersion_proxy::path() {
    return propertyFirst(
        *this, [&] { return project; },
        [&](String& name) {
            if (!nameOf(config, &Config_proxy::name_, name))
                return false;
            name += "_";
            name += versionText(versionNumber);
            return true;
        });
}

Location PhaseVersion_proxy::path(ConfigVersion configVersion) {
    const MessageMark mark;
    ConfigVersion chosen;
    if (!chooseConfigVersion(*this, configVersion, 112202, mark, chosen))
        return Location();
    const Location parent = chosen->path();
    guardAccess();
    return propertyAfter(*this, mark, parent, phase, &Phase_proxy::name);
}

Location SystemVersion_proxy::path(ConfigVersion context) {
    const MessageMark mark;
    ConfigVersion chosen;
    if (!chooseConfigVersion(*this, context, 112203, mark, chosen))
        return Location();
    guardAccess();
    const Phase own = phase;
    if (mark.anyErrorSince() || own.isNil())
        return notFound(*this);
    const PhaseVersion selected = own->selectedVersion(chosen);
    if (mark.anyErrorSince())
        return notFound(*this);
    if (selected.isNil()) {
        const String& phaseText = textOf(*own.proxy());
        const String& configText = textOf(*chosen.proxy());
        currentExceptionHandler().add(ERROR, 112264) << phaseText << configText;
        return notFound(*this);
    }
    const Location parent = selected->path(chosen);
    return propertyAfter(*this, mark, parent, system, &System_proxy::name);
}
