/*
 * Reads one file per installation root into a single set of variables, and keeps owned copies of
 * the roots beside it. A refresh compares those copies with the current roots and loads only on a
 * difference, so an edit to a file under unchanged roots is not noticed.
 */
#include "context/K5ModuleEnvPart.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/K5_PathName.h"
#include "foundation/LocationContents.h"
#include "foundation/PathName.h"
#include "platform/FileInfo.h"

K5ModuleEnvPart::K5ModuleEnvPart() {
    copyRoots(installationRoots());
}

K5ModuleEnvPart::K5ModuleEnvPart(const K5ModuleEnvPart& other) : K5Environment(other) {
    copyRoots(other.roots);
}

K5ModuleEnvPart& K5ModuleEnvPart::operator=(const K5ModuleEnvPart& other) {
    // copyRoots deletes the old entries before reading `from`, so a self-assignment would lose the
    // roots.
    if (this != &other) {
        K5Environment::operator=(other);
        copyRoots(other.roots);
    }
    return *this;
}

K5ModuleEnvPart::~K5ModuleEnvPart() {
    roots.deleteAll();
}

void K5ModuleEnvPart::copyRoots(const CVList<Location>& from) {
    roots.deleteAll();
    for (int i = 0; i < from.count(); ++i)
        roots.append(new Location(*from[i]));
}

int K5ModuleEnvPart::load() {
    clear(1);
    copyRoots(installationRoots());
    const K5Var* home = globalEnvironment().find(K5_home);
    const Location installationEtc =
        Location(home != nullptr ? home->value : String()) + Location(etcDirectoryName);
    for (int i = 0; i < roots.count(); ++i) {
        const Location etc = *roots[i] + Location(etcDirectoryName);
        if (equalIgnoringCase(etc.chars(), installationEtc.chars()))
            continue;
        const PathName file(etc, "k5env", "k5env");
        // A root without the file is normal and is skipped; only a file that is present but
        // unreadable fails the load.
        if (platform::filePresence(file.fullName()) == platform::Presence::Missing)
            continue;
        if (readFile(file) != 0)
            return -1;
    }
    return 0;
}

int K5ModuleEnvPart::refresh() {
    const CVList<Location>& current = installationRoots();
    bool same = current.count() == roots.count();
    // `same` starts as the equality of the counts, which keeps index i valid in both lists.
    for (int i = 0; same && i < roots.count(); ++i)
        same = equalIgnoringCase(roots[i]->chars(), current[i]->chars());
    if (same)
        return 0;
    // The result is dropped: 1 means a load was made, not that it succeeded.
    load();
    return 1;
}
