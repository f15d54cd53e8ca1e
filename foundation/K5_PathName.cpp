// The installation roots and the search of installed files. Existence is
// asked of one directory cache, so searching many names over several roots
// reads each directory once; files created later are seen only after
// flushInstallationDirCache.
#include "foundation/K5_PathName.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/DirCache.h"
#include "foundation/K5UBEnvironment.h"

#include <cstdio>

namespace {

CVList<Location>& roots() {
    static CVList<Location>* list = new CVList<Location>(0, -1);
    return *list;
}

DirCache& installationDirCache() {
    static DirCache* cache = new DirCache;
    return *cache;
}

} // namespace

K5_PathName::K5_PathName(const Location& subDirectory, const String& base, const String& extension)
    : PathName(subDirectory, base, extension) {
    CVList<Location>& list = roots();
    if (list.count() == 0)
        if (const K5Var* home = globalEnvironment().find(K5_home))
            list.append(new Location(home->value.chars()));
    for (int i = 0; i < list.count(); ++i) {
        PathName candidate(*list[i] + subDirectory, base, extension);
        // Names match without regard to case; the path takes the name as it
        // is on the disk, so that opening it works.
        PathName onDisk;
        if (installationDirCache().exists(candidate, &onDisk)) {
            PathName::operator=(onDisk);
            found = 1;
            return;
        }
    }
}

K5_BmName::K5_BmName(const String& base, const String& extension)
    : K5_PathName(Location(bitmapsDirectoryName), base, extension) {}

K5_BinName::K5_BinName(const String& base, const String& extension)
    : K5_PathName(Location(binDirectoryName), base, extension) {}

K5_EtcName::K5_EtcName(const String& base, const String& extension)
    : K5_PathName(Location(etcDirectoryName), base, extension) {}

K5_RepName::K5_RepName(const String& base, const String& extension)
    : K5_PathName(Location(reportsDirectoryName), base, extension) {}

K5_TplName::K5_TplName(const String& base, const String& extension)
    : K5_PathName(Location(templatesDirectoryName), base, extension) {}

K5_TclName::K5_TclName(const String& base, const String& extension)
    : K5_PathName(Location(tclDirectoryName), base, extension) {}

namespace {
String decimal(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}
} // namespace

K5_MsgName::K5_MsgName(int module)
    : K5_PathName(Location(etcDirectoryName) + Location(messageDirectoryName), messageBaseName,
                  decimal(module)) {}

void setInstallationRoots(const CVList<Location>& newRoots) {
    CVList<Location>& list = roots();
    list.deleteAll();
    for (int i = 0; i < newRoots.count(); ++i)
        list.append(newRoots[i]);
}

const CVList<Location>& installationRoots() {
    return roots();
}

void flushInstallationDirCache() {
    installationDirCache().clear(1);
}
