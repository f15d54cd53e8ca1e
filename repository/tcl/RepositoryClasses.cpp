// Registration of the repository Tcl classes: see RepositoryClasses.h.
//
// The generated classes register in the order of the table below, which
// puts every superclass before the classes that name it. A second
// interpreter (the tests make many) registers every class again: the flag
// lives with the interpreter.
#include "repository/tcl/RepositoryClasses.h"

#include "orb/tcl/BrokerClasses.h"
#include "repository/tcl/Cell_tcl.h"
#include "repository/tcl/CompItemRef_tcl.h"
#include "repository/tcl/CompLabel_tcl.h"
#include "repository/tcl/Component_tcl.h"
#include "repository/tcl/ConfigList_tcl.h"
#include "repository/tcl/ConfigPhaseLinkList_tcl.h"
#include "repository/tcl/ConfigPhaseLink_tcl.h"
#include "repository/tcl/ConfigVersionList_tcl.h"
#include "repository/tcl/ConfigVersion_tcl.h"
#include "repository/tcl/Config_tcl.h"
#include "repository/tcl/ConnectedNode_tcl.h"
#include "repository/tcl/Connector_tcl.h"
#include "repository/tcl/ControlledClass_tcl.h"
#include "repository/tcl/ControlledList_tcl.h"
#include "repository/tcl/ControlledObject_tcl.h"
#include "repository/tcl/Controlled_tcl.h"
#include "repository/tcl/CorporateGroupVersion_tcl.h"
#include "repository/tcl/CorporateGroup_tcl.h"
#include "repository/tcl/Corporate_tcl.h"
#include "repository/tcl/CustomFileList_tcl.h"
#include "repository/tcl/CustomFileVersionList_tcl.h"
#include "repository/tcl/CustomFileVersion_tcl.h"
#include "repository/tcl/CustomFile_tcl.h"
#include "repository/tcl/CustomLevelVersion_tcl.h"
#include "repository/tcl/CustomLevel_tcl.h"
#include "repository/tcl/DiagramPart_tcl.h"
#include "repository/tcl/Diagram_tcl.h"
#include "repository/tcl/ExternalFileVersion_tcl.h"
#include "repository/tcl/ExternalLinkList_tcl.h"
#include "repository/tcl/ExternalLink_tcl.h"
#include "repository/tcl/FileList_tcl.h"
#include "repository/tcl/FilePropertyReference_tcl.h"
#include "repository/tcl/FileSelector_tcl.h"
#include "repository/tcl/FileVersionList_tcl.h"
#include "repository/tcl/FileVersion_tcl.h"
#include "repository/tcl/File_tcl.h"
#include "repository/tcl/GraphComponent_tcl.h"
#include "repository/tcl/Graph_tcl.h"
#include "repository/tcl/GroupFileLink_tcl.h"
#include "repository/tcl/GroupFileSelector_tcl.h"
#include "repository/tcl/GroupFilter_tcl.h"
#include "repository/tcl/GroupGroupLink_tcl.h"
#include "repository/tcl/GroupItemSelector_tcl.h"
#include "repository/tcl/GroupList_tcl.h"
#include "repository/tcl/GroupVersionList_tcl.h"
#include "repository/tcl/GroupVersion_tcl.h"
#include "repository/tcl/Group_tcl.h"
#include "repository/tcl/ItemFinder_tcl.h"
#include "repository/tcl/ItemKeeper_tcl.h"
#include "repository/tcl/ItemProperties_tcl.h"
#include "repository/tcl/ItemPropertyReference_tcl.h"
#include "repository/tcl/ItemSelector_tcl.h"
#include "repository/tcl/Item_tcl.h"
#include "repository/tcl/LevelCustomFileLinkList_tcl.h"
#include "repository/tcl/LevelCustomFileLink_tcl.h"
#include "repository/tcl/LinkList_tcl.h"
#include "repository/tcl/LinkObject_tcl.h"
#include "repository/tcl/MatrixComponent_tcl.h"
#include "repository/tcl/Matrix_tcl.h"
#include "repository/tcl/MergeLinkList_tcl.h"
#include "repository/tcl/MergeLink_tcl.h"
#include "repository/tcl/ModelList_tcl.h"
#include "repository/tcl/Model_tcl.h"
#include "repository/tcl/Node_tcl.h"
#include "repository/tcl/PhaseList_tcl.h"
#include "repository/tcl/PhaseSystemLinkList_tcl.h"
#include "repository/tcl/PhaseSystemLink_tcl.h"
#include "repository/tcl/PhaseVersionList_tcl.h"
#include "repository/tcl/PhaseVersion_tcl.h"
#include "repository/tcl/Phase_tcl.h"
#include "repository/tcl/ProjectList_tcl.h"
#include "repository/tcl/Project_tcl.h"
#include "repository/tcl/PropertyItemRef_tcl.h"
#include "repository/tcl/PropertyObject_tcl.h"
#include "repository/tcl/PropertyReferenceList_tcl.h"
#include "repository/tcl/PropertyReference_tcl.h"
#include "repository/tcl/PropertyValue_tcl.h"
#include "repository/tcl/RepositoryObject_tcl.h"
#include "repository/tcl/RoleRight_tcl.h"
#include "repository/tcl/Role_tcl.h"
#include "repository/tcl/Row_tcl.h"
#include "repository/tcl/SavedGroupFileLink_tcl.h"
#include "repository/tcl/SavedGroupVersion_tcl.h"
#include "repository/tcl/SavedGroup_tcl.h"
#include "repository/tcl/SecurityLevel_tcl.h"
#include "repository/tcl/Segment_tcl.h"
#include "repository/tcl/SystemCorporateLinkList_tcl.h"
#include "repository/tcl/SystemCorporateLink_tcl.h"
#include "repository/tcl/SystemFileLinkList_tcl.h"
#include "repository/tcl/SystemFileLink_tcl.h"
#include "repository/tcl/SystemFileReferenceList_tcl.h"
#include "repository/tcl/SystemFileReference_tcl.h"
#include "repository/tcl/SystemGroupLinkList_tcl.h"
#include "repository/tcl/SystemGroupLink_tcl.h"
#include "repository/tcl/SystemList_tcl.h"
#include "repository/tcl/SystemVersionList_tcl.h"
#include "repository/tcl/SystemVersion_tcl.h"
#include "repository/tcl/System_tcl.h"
#include "repository/tcl/UserRoleLink_tcl.h"
#include "repository/tcl/User_tcl.h"
#include "repository/tcl/VersionList_tcl.h"
#include "repository/tcl/Version_tcl.h"
#include "repository/tcl/Versionable_tcl.h"
#include "repository/tcl/WorkItem_tcl.h"
#include "script/TgTclGlobs.h"

// The registered class of each row of registrations, at the same index: RepositoryObject_tcl is at
// 0, RoleRight_tcl at 1 and Item_tcl at 6. Whoever reads it by index depends on the order of the
// rows. Each entry is null until registerRepositoryClasses has passed its row. There is one table
// for the whole program, not one per interpreter, so registering in a second interpreter writes
// every entry again with what tclClass answers then.
TclClass* wrapperClassTable[wrapperClassCount] = {};

namespace {

// The name under which an interpreter remembers that its classes are registered. Tcl looks
// associated data up by the text of the name, within one interpreter, so a new interpreter starts
// without it and the entry goes when its interpreter is deleted. The same pointer also serves as
// the stored value: only its being non-null counts, and nothing reads the text back through it.
const char* const registeredKey = "zidirid:repositoryClasses";

// One row of the table: the two static functions of a generated class that registration needs.
// Plain function pointers let a single loop handle classes that have no common C++ type here.
// Neither function takes an interpreter, so a row holds nothing that belongs to one and the same
// rows serve every interpreter.
struct Registration {
    void (*registerClass)();
    // Asked only after registerClass of the same row has run, and its answer is what goes into
    // wrapperClassTable.
    TclClass* (*tclClass)();
};

// The position of a row matters twice: it sets the order of registration and the index in
// wrapperClassTable. A new class must come after its superclass, and a row put in the middle moves
// the index of every row below it. There are 104 rows, indices 0 to 103, and wrapperClassCount has
// to match: a smaller count does not compile, while a larger one leaves rows of null pointers at
// the end, which the loop would call. Adding or removing a class therefore means changing the
// count as well.
const Registration registrations[wrapperClassCount] = {
    {&RepositoryObject_tcl::registerClass, &RepositoryObject_tcl::tclClass},
    {&RoleRight_tcl::registerClass, &RoleRight_tcl::tclClass},
    {&PropertyValue_tcl::registerClass, &PropertyValue_tcl::tclClass},
    {&PropertyItemRef_tcl::registerClass, &PropertyItemRef_tcl::tclClass},
    {&ItemFinder_tcl::registerClass, &ItemFinder_tcl::tclClass},
    {&ItemKeeper_tcl::registerClass, &ItemKeeper_tcl::tclClass},
    {&Item_tcl::registerClass, &Item_tcl::tclClass},
    {&PropertyObject_tcl::registerClass, &PropertyObject_tcl::tclClass},
    {&Role_tcl::registerClass, &Role_tcl::tclClass},
    {&User_tcl::registerClass, &User_tcl::tclClass},
    {&UserRoleLink_tcl::registerClass, &UserRoleLink_tcl::tclClass},
    {&WorkItem_tcl::registerClass, &WorkItem_tcl::tclClass},
    {&ItemProperties_tcl::registerClass, &ItemProperties_tcl::tclClass},
    {&DiagramPart_tcl::registerClass, &DiagramPart_tcl::tclClass},
    {&CompItemRef_tcl::registerClass, &CompItemRef_tcl::tclClass},
    {&CompLabel_tcl::registerClass, &CompLabel_tcl::tclClass},
    {&Component_tcl::registerClass, &Component_tcl::tclClass},
    {&Connector_tcl::registerClass, &Connector_tcl::tclClass},
    {&MatrixComponent_tcl::registerClass, &MatrixComponent_tcl::tclClass},
    {&Row_tcl::registerClass, &Row_tcl::tclClass},
    {&Cell_tcl::registerClass, &Cell_tcl::tclClass},
    {&GraphComponent_tcl::registerClass, &GraphComponent_tcl::tclClass},
    {&Segment_tcl::registerClass, &Segment_tcl::tclClass},
    {&ConnectedNode_tcl::registerClass, &ConnectedNode_tcl::tclClass},
    {&Node_tcl::registerClass, &Node_tcl::tclClass},
    {&Controlled_tcl::registerClass, &Controlled_tcl::tclClass},
    {&ControlledClass_tcl::registerClass, &ControlledClass_tcl::tclClass},
    {&ControlledObject_tcl::registerClass, &ControlledObject_tcl::tclClass},
    {&SecurityLevel_tcl::registerClass, &SecurityLevel_tcl::tclClass},
    {&CustomLevel_tcl::registerClass, &CustomLevel_tcl::tclClass},
    {&Versionable_tcl::registerClass, &Versionable_tcl::tclClass},
    {&Version_tcl::registerClass, &Version_tcl::tclClass},
    {&CustomLevelVersion_tcl::registerClass, &CustomLevelVersion_tcl::tclClass},
    {&Corporate_tcl::registerClass, &Corporate_tcl::tclClass},
    {&Project_tcl::registerClass, &Project_tcl::tclClass},
    {&Model_tcl::registerClass, &Model_tcl::tclClass},
    {&Config_tcl::registerClass, &Config_tcl::tclClass},
    {&ConfigVersion_tcl::registerClass, &ConfigVersion_tcl::tclClass},
    {&Phase_tcl::registerClass, &Phase_tcl::tclClass},
    {&PhaseVersion_tcl::registerClass, &PhaseVersion_tcl::tclClass},
    {&System_tcl::registerClass, &System_tcl::tclClass},
    {&SystemVersion_tcl::registerClass, &SystemVersion_tcl::tclClass},
    {&File_tcl::registerClass, &File_tcl::tclClass},
    {&FileVersion_tcl::registerClass, &FileVersion_tcl::tclClass},
    {&ExternalFileVersion_tcl::registerClass, &ExternalFileVersion_tcl::tclClass},
    {&Diagram_tcl::registerClass, &Diagram_tcl::tclClass},
    {&Graph_tcl::registerClass, &Graph_tcl::tclClass},
    {&Matrix_tcl::registerClass, &Matrix_tcl::tclClass},
    {&CustomFile_tcl::registerClass, &CustomFile_tcl::tclClass},
    {&CustomFileVersion_tcl::registerClass, &CustomFileVersion_tcl::tclClass},
    {&SystemCorporateLink_tcl::registerClass, &SystemCorporateLink_tcl::tclClass},
    {&LinkObject_tcl::registerClass, &LinkObject_tcl::tclClass},
    {&ConfigPhaseLink_tcl::registerClass, &ConfigPhaseLink_tcl::tclClass},
    {&PhaseSystemLink_tcl::registerClass, &PhaseSystemLink_tcl::tclClass},
    {&SystemFileLink_tcl::registerClass, &SystemFileLink_tcl::tclClass},
    {&LevelCustomFileLink_tcl::registerClass, &LevelCustomFileLink_tcl::tclClass},
    {&SystemFileReference_tcl::registerClass, &SystemFileReference_tcl::tclClass},
    {&PropertyReference_tcl::registerClass, &PropertyReference_tcl::tclClass},
    {&ItemPropertyReference_tcl::registerClass, &ItemPropertyReference_tcl::tclClass},
    {&FilePropertyReference_tcl::registerClass, &FilePropertyReference_tcl::tclClass},
    {&ExternalLink_tcl::registerClass, &ExternalLink_tcl::tclClass},
    {&ControlledList_tcl::registerClass, &ControlledList_tcl::tclClass},
    {&ProjectList_tcl::registerClass, &ProjectList_tcl::tclClass},
    {&ModelList_tcl::registerClass, &ModelList_tcl::tclClass},
    {&ConfigList_tcl::registerClass, &ConfigList_tcl::tclClass},
    {&PhaseList_tcl::registerClass, &PhaseList_tcl::tclClass},
    {&SystemList_tcl::registerClass, &SystemList_tcl::tclClass},
    {&FileList_tcl::registerClass, &FileList_tcl::tclClass},
    {&CustomFileList_tcl::registerClass, &CustomFileList_tcl::tclClass},
    {&SystemCorporateLinkList_tcl::registerClass, &SystemCorporateLinkList_tcl::tclClass},
    {&LinkList_tcl::registerClass, &LinkList_tcl::tclClass},
    {&ConfigPhaseLinkList_tcl::registerClass, &ConfigPhaseLinkList_tcl::tclClass},
    {&PhaseSystemLinkList_tcl::registerClass, &PhaseSystemLinkList_tcl::tclClass},
    {&SystemFileLinkList_tcl::registerClass, &SystemFileLinkList_tcl::tclClass},
    {&LevelCustomFileLinkList_tcl::registerClass, &LevelCustomFileLinkList_tcl::tclClass},
    {&SystemFileReferenceList_tcl::registerClass, &SystemFileReferenceList_tcl::tclClass},
    {&PropertyReferenceList_tcl::registerClass, &PropertyReferenceList_tcl::tclClass},
    {&ExternalLinkList_tcl::registerClass, &ExternalLinkList_tcl::tclClass},
    {&VersionList_tcl::registerClass, &VersionList_tcl::tclClass},
    {&ConfigVersionList_tcl::registerClass, &ConfigVersionList_tcl::tclClass},
    {&PhaseVersionList_tcl::registerClass, &PhaseVersionList_tcl::tclClass},
    {&SystemVersionList_tcl::registerClass, &SystemVersionList_tcl::tclClass},
    {&FileVersionList_tcl::registerClass, &FileVersionList_tcl::tclClass},
    {&CustomFileVersionList_tcl::registerClass, &CustomFileVersionList_tcl::tclClass},
    {&Group_tcl::registerClass, &Group_tcl::tclClass},
    {&GroupList_tcl::registerClass, &GroupList_tcl::tclClass},
    {&GroupVersion_tcl::registerClass, &GroupVersion_tcl::tclClass},
    {&GroupVersionList_tcl::registerClass, &GroupVersionList_tcl::tclClass},
    {&GroupGroupLink_tcl::registerClass, &GroupGroupLink_tcl::tclClass},
    {&GroupFileLink_tcl::registerClass, &GroupFileLink_tcl::tclClass},
    {&GroupFilter_tcl::registerClass, &GroupFilter_tcl::tclClass},
    {&FileSelector_tcl::registerClass, &FileSelector_tcl::tclClass},
    {&ItemSelector_tcl::registerClass, &ItemSelector_tcl::tclClass},
    {&GroupFileSelector_tcl::registerClass, &GroupFileSelector_tcl::tclClass},
    {&GroupItemSelector_tcl::registerClass, &GroupItemSelector_tcl::tclClass},
    {&CorporateGroup_tcl::registerClass, &CorporateGroup_tcl::tclClass},
    {&CorporateGroupVersion_tcl::registerClass, &CorporateGroupVersion_tcl::tclClass},
    {&SavedGroup_tcl::registerClass, &SavedGroup_tcl::tclClass},
    {&SavedGroupVersion_tcl::registerClass, &SavedGroupVersion_tcl::tclClass},
    {&SavedGroupFileLink_tcl::registerClass, &SavedGroupFileLink_tcl::tclClass},
    {&SystemGroupLink_tcl::registerClass, &SystemGroupLink_tcl::tclClass},
    {&SystemGroupLinkList_tcl::registerClass, &SystemGroupLinkList_tcl::tclClass},
    {&MergeLink_tcl::registerClass, &MergeLink_tcl::tclClass},
    {&MergeLinkList_tcl::registerClass, &MergeLinkList_tcl::tclClass},
};

} // namespace

// Registers the broker classes and then the repository classes in the current interpreter, once
// for each interpreter. The first call runs through the whole table and sets the flag; a second
// call in the same interpreter returns at once and leaves wrapperClassTable as it is. After
// TgTclGlobs::interp has been changed to a new interpreter, the flag is not found there and
// everything is registered again. The interpreter must be in TgTclGlobs::interp before the call,
// since there is no parameter for it.
void registerRepositoryClasses() {
    // Used here only to look up and set the flag. The registering functions are not given it, so
    // the global must already name the interpreter meant for them.
    Tcl_Interp* interp = TgTclGlobs::interp;
    // Without an interpreter the call does nothing and sets no flag, so a later call, once there
    // is one, still does the full registration. The null test has to come first because
    // Tcl_GetAssocData needs a valid interpreter. Its last argument is null because the delete
    // procedure, which it could also give back, is of no interest; a non-null answer alone means
    // that the classes are there.
    if (interp == nullptr || Tcl_GetAssocData(interp, registeredKey, nullptr) != nullptr) {
        return;
    }
    // Comes before the first row and under the same flag, so the broker classes too are registered
    // here once per interpreter and are in place when the repository classes follow.
    registerBrokerClasses();
    // Runs upwards because the rows have superclasses first; any other direction would register a
    // class before the one it names.
    for (int i = 0; i < wrapperClassCount; ++i) {
        // Returns nothing, so the loop goes on to the next row in every case.
        registrations[i].registerClass();
        // Must follow the registration in the line above, so that the entry is the class as
        // registered for this interpreter. Filling the entry in the same pass keeps the index
        // equal to the row: for i = 6 both lines deal with Item_tcl.
        wrapperClassTable[i] = registrations[i].tclClass();
    }
    // Set last, so the flag stands only once the whole table has been passed; if the loop were
    // left early, the next call would begin again from the first row. The delete procedure is null
    // because the value is a string literal, which nobody has to free when the interpreter goes.
    // The cast is needed only because Tcl takes the value as a non-const pointer; nothing here
    // writes through it.
    Tcl_SetAssocData(interp, registeredKey, nullptr, const_cast<char*>(registeredKey));
}
