// Registration of the repository Tcl classes: see RepositoryClasses.h.
//
// The generated classes register in this order, which puts every superclass
// before its subclasses: RepositoryObject, RoleRight, PropertyValue,
// PropertyItemRef, ItemFinder, ItemKeeper, Item, PropertyObject, Role, User,
// UserRoleLink, WorkItem, ItemProperties, DiagramPart, CompItemRef, CompLabel,
// Component, Connector, MatrixComponent, Row, Cell, GraphComponent, Segment,
// ConnectedNode, Node, Controlled, ControlledClass, ControlledObject,
// SecurityLevel, CustomLevel, Versionable, Version, CustomLevelVersion,
// Corporate, Project, Model, Config, ConfigVersion, Phase, PhaseVersion,
// System, SystemVersion, File, FileVersion, ExternalFileVersion, Diagram,
// Graph, Matrix, CustomFile, CustomFileVersion, SystemCorporateLink,
// LinkObject, ConfigPhaseLink, PhaseSystemLink, SystemFileLink,
// LevelCustomFileLink, SystemFileReference, PropertyReference,
// ItemPropertyReference, FilePropertyReference, ExternalLink, ControlledList,
// ProjectList, ModelList, ConfigList, PhaseList, SystemList, FileList,
// CustomFileList, SystemCorporateLinkList, LinkList, ConfigPhaseLinkList,
// PhaseSystemLinkList, SystemFileLinkList, LevelCustomFileLinkList,
// SystemFileReferenceList, PropertyReferenceList, ExternalLinkList,
// VersionList, ConfigVersionList, PhaseVersionList, SystemVersionList,
// FileVersionList, CustomFileVersionList, Group, GroupList, GroupVersion,
// GroupVersionList, GroupGroupLink, GroupFileLink, GroupFilter, FileSelector,
// ItemSelector, GroupFileSelector, GroupItemSelector, CorporateGroup,
// CorporateGroupVersion, SavedGroup, SavedGroupVersion, SavedGroupFileLink,
// SystemGroupLink, SystemGroupLinkList, MergeLink, MergeLinkList.
// None is generated yet.
#include "repository/tcl/RepositoryClasses.h"

#include "orb/BrokerClasses.h"

namespace {
bool registered = false;
}

void registerRepositoryClasses() {
    if (registered) {
        return;
    }
    registerBrokerClasses();
    registered = true;
}
