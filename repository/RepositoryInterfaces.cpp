// RepositoryInterfaces: see RepositoryInterfaces.h.
#include "repository/RepositoryInterfaces.h"

#include "repository/ConfigVersionsInterfaces.h"
#include "repository/ConfigurationsInterfaces.h"
#include "repository/ContentsInterfaces.h"
#include "repository/ControlledInterfaces.h"
#include "repository/CorporateInterfaces.h"
#include "repository/CorporateGroupsInterfaces.h"
#include "repository/CustomFilesInterfaces.h"
#include "repository/CustomLevelsInterfaces.h"
#include "repository/DiagramsInterfaces.h"
#include "repository/FilesInterfaces.h"
#include "repository/GroupsInterfaces.h"
#include "repository/ItemsInterfaces.h"
#include "repository/LinksInterfaces.h"
#include "repository/ModelsInterfaces.h"
#include "repository/PhaseSystemLinksInterfaces.h"
#include "repository/PhaseVersionsInterfaces.h"
#include "repository/PhasesInterfaces.h"
#include "repository/ProjectsInterfaces.h"
#include "repository/PropertyReferencesInterfaces.h"
#include "repository/RepositoryObjectsInterfaces.h"
#include "repository/SavedGroupsInterfaces.h"
#include "repository/SecurityInterfaces.h"
#include "repository/SystemLinksInterfaces.h"
#include "repository/SystemVersionsInterfaces.h"
#include "repository/SystemsInterfaces.h"
#include "repository/VersionsInterfaces.h"

// Runs the registration function of one repository interface after another and returns the sum of
// their answers. The calls matter as much as the sum: each is a reference by which the linker
// takes in the object defining that function, along with the static initialisers there. Dropping a
// call still compiles, but may leave that object out of the program if nothing else refers to it.
// A further interface therefore needs both its include and its own line here.
int RepositoryInterfaces() {
    int registered = 0;
    // The answers are added, not counted as calls: if this one gives 2 and the next gives 1, the
    // total stands at 3 after two lines.
    registered += ConfigVersionsInterfaces();
    registered += ConfigurationsInterfaces();
    registered += ContentsInterfaces();
    registered += ControlledInterfaces();
    registered += CorporateInterfaces();
    registered += CorporateGroupsInterfaces();
    registered += CustomFilesInterfaces();
    registered += CustomLevelsInterfaces();
    registered += DiagramsInterfaces();
    registered += FilesInterfaces();
    registered += GroupsInterfaces();
    registered += ItemsInterfaces();
    registered += LinksInterfaces();
    registered += ModelsInterfaces();
    registered += PhaseSystemLinksInterfaces();
    registered += PhaseVersionsInterfaces();
    registered += PhasesInterfaces();
    registered += ProjectsInterfaces();
    registered += PropertyReferencesInterfaces();
    registered += RepositoryObjectsInterfaces();
    registered += SavedGroupsInterfaces();
    registered += SecurityInterfaces();
    registered += SystemLinksInterfaces();
    registered += SystemVersionsInterfaces();
    registered += SystemsInterfaces();
    registered += VersionsInterfaces();
    // The total goes back unchecked, and a zero or negative answer from one call does not stop the
    // others.
    return registered;
}
