// `ClientContextView`, the client context as the repository's client halves
// see it: its depth and configuration version, a move to the same levels
// again, the news of a role chosen, and the installation's custom files. The
// context sits above the repository, so it is not included here: the
// program installs the process-wide context's view at start-up (program/),
// and each question then goes to that context, made on first use.
//
// Asked before a view is installed, every question posts the internal
// error 112322 naming itself and fails: -1, or a nil configuration version.
#pragma once

#include "repository/ConfigVersion_handle.h"
#include "repository/SecurityLevel_handle.h"

class PathName;
class String;

class ClientContextView {
public:
    virtual ~ClientContextView() = default;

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

    // The installed view, else the one that fails every question.
    static ClientContextView& current();
    // One installation for the process; the view is never destroyed.
    static void install(ClientContextView* view) { installed_ = view; }

private:
    static ClientContextView* installed_;
};
