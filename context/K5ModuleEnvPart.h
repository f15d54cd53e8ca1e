// The configuration layer of the module roots: the file etc/k5env.k5env of
// every installation root other than the installation directory itself, in
// the order of the roots list. The part keeps its own copy of the roots it
// was read from, so that a refresh can tell whether the roots changed.
#pragma once

#include "foundation/CVList.h"
#include "foundation/K5Environment.h"
#include "foundation/Location.h"

class K5ModuleEnvPart : public K5Environment {
public:
    // Empty, with a copy of the current roots; reads nothing.
    K5ModuleEnvPart();
    K5ModuleEnvPart(const K5ModuleEnvPart& other);
    K5ModuleEnvPart& operator=(const K5ModuleEnvPart& other);
    ~K5ModuleEnvPart() override;

    // Empties the part, copies the current roots and reads their files; the
    // first file that cannot be read ends it with -1, keeping what was read.
    int load() override;
    // 1 after a load because the roots differ (by position, without regard
    // to case) from the kept ones; 0 when they are the same.
    int refresh();

    CVList<Location> roots;

private:
    void copyRoots(const CVList<Location>& from);
};
