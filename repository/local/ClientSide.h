// `ClientSide`, what the client halves of the repository ask of the client
// context: its depth and configuration version, a move to the same levels
// again, the news of a role chosen, and the installation's custom files. The
// context sits above the repository, so it installs itself here (by its
// static object, whenever it is linked) instead of being included; each
// question then goes to the process-wide context, made on first use.
//
// Without a context installed the answers are those of a context at no
// level that was never moved: depth 0, a nil configuration version, the
// move and the role news 0, no custom file.
#pragma once

#include "repository/ConfigVersion_handle.h"
#include "repository/SecurityLevel_handle.h"

class PathName;
class String;

class ClientSide {
public:
    virtual ~ClientSide() = default;

    virtual int currentLevel() = 0;
    virtual ConfigVersion currentConfig() = 0;
    // The context moved to the ids of its current levels, so that its level
    // names follow a rename; the move's answer.
    virtual int refreshLevels() = 0;
    // The context's answers to a role chosen at a level, or to roles changed
    // by other means: -1 when it could not take them in.
    virtual int roleActivated(const SecurityLevel& level, const String& role) = 0;
    virtual int roleDeactivated(const SecurityLevel& level, const String& role) = 0;
    virtual int rolesChanged() = 0;
    // As the client context's custom-file lookups of those names.
    virtual int customFileExistsAt(int level, const String& name, const String& type,
                                   const String& location) = 0;
    virtual int downLoadCustomFile(const String& name, const String& type,
                                   const String& location, const PathName& path) = 0;

    // The installed side, else the one at no level.
    static ClientSide& current();
    // One installation for the process; the side is never destroyed.
    static void install(ClientSide* side) { installed_ = side; }

private:
    static ClientSide* installed_;
};
