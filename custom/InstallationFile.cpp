// See InstallationFile.h.
#include "custom/InstallationFile.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/Location.h"

// Looks up K5_home anew on each call and builds paths in its etc directory from it; an unset
// variable counts as an empty home.
String installationHome() {
    const K5Var* home = globalEnvironment().find(K5_home);
    return home != nullptr ? home->value : String();
}

PathName installationEtcFile(const String& name, const String& ext) {
    return PathName(Location(installationHome()) + Location("etc"), name, ext);
}
