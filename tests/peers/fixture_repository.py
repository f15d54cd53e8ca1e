"""The one fixture repository that every client test through the peer uses.

Each entry is an object: its path (how tests name it), its class, its plain
data (name, type, ...), and per-section field values where the data does not
give them (see repository.FIELDS). The nth entry gets counter n, so new
objects go at the end of the table; tests never spell counters, they ask for
the identifier of a path.

The paths follow the structure: the corporate, the project, the project's
configurations, phases and systems by name; a configuration version below
its configuration; a phase version below the configuration version that
selects it, a system version below its phase version, a diagram below its
system version, a diagram's properties and item references below it under
"properties/" and "itemRefs/", its declarations under "workItems/", the
parts drawn in it under "nodes/", "connectors/", "connectedNodes/",
"labels/", "compItemRefs/", "rows/" and "cells/" (the segments of Orders
directly below it), a part's properties below the part under "properties/";
the files of the system version under "files/", the
items below the phase version under "items/", a configuration version's
links to its phase versions and a phase version's links to its system
versions in its list "links" and below it, the lists of the corporate and
the project below them ("projects", "models", "configs", "phases"), the
version lists of a configuration, a phase and a system below it
("versions"), a phase's system list below it ("systems"). Objects
that exist only to be loaded whole sit under "images/". The diagram parts
and the diagrams' file versions belong to the project and the system
Billing.

Every object's text is the last part of its path and its corporate is
"Corp" (the corporate's own is nil). An object under the project has the
project as its security level, any other (the project too) the corporate,
the corporate none; access control governs every action, and only the
corporate and the project have rights set. Every version is number 1,
working, created at CREATED and updated at UPDATED, and a level's version
names its level; a link is fixed (status 1 too). Main's version 1 and its
versions of Analysis and Billing are frozen; Main's version 2 and its
version of Analysis, both number 2, are working, and so is Billing's
version 2 below that (no link selects it), with a graph and an external
text file. A system version's file versions are the file versions directly
below it.

No image names its own object. Two images that name each other, or a
longer ring of them, keep each other's proxies alive for good once a client
holds them all loaded at once: the items LoopA and LoopB, which qualify
each other; the neighbours in a chain of segments, rows or cells and the
phases Analysis and Design (previous and next); the corporate and the
projects with the lists they name (which name the corporate as their
corporate, the project as their project); the item property reference
Customer and its store; a level and the lists and link lists it names
(Main and its version list, Analysis and its version and system lists,
Billing and its version list, a configuration or phase version and its
link list, whose links name it too, Billing's frozen version and its four
lists, the corporate group CG1 and the saved group SG1). Billing names no group list, so that
the group tests meet no ring. Only a test that means to meet such a ring holds
all of it loaded, and breaks it at its end.

The external file version Notes has contents, which a download of it
receives (filedata.py), and so have the external file versions of Billing's
working version under its "externalFiles/" (EXTERNAL_VERSIONS), and so has
the one version of the corporate's custom file k5env (under
"customFiles/"), and so have the versions of the custom
files of the project, Main 1, Analysis and Billing (LEVEL_CUSTOM_FILES, under
each level's "customFiles/"); one of them the server refuses to send.

The corporate is the upper security level of the project. The user u1 is
the corporate's current user. At the project u1 takes the role Designer
through one user-role link (in use by default), and the role has a right of
its own on the project; at the corporate u1 takes the role Admin, off by
default. The roles, the users and the links sit under "roles/", "users/" and
"roleLinks/", the rights under "rights/".

The system Billing's groups sit under "groups/" (its group list), a group's
versions below it by number beside its version list ("versions"), and a
group version's filters, selectors, file and subgroup links below it under
"filters/", "fileSelectors/", "itemSelectors/", "fileLinks/" and
"subgroupLinks/". The
property references of the system version sit under "propertyReferences/"
(its list), the store of an item reference below the reference.

The frozen system version's links to file, group and corporate group
versions and its file references sit in its lists "fileLinks",
"groupLinks", "corporateLinks" and "fileReferences" and below them by
name. The corporate's corporate groups sit under "corporateGroups/", its
models under "models/", Billing's saved groups under "savedGroups/"; a
group's versions below it by number, a saved group version's file links
under "fileLinks/".
"""

SYSTEM_VERSION = "Corp/Proj/Main/1/Analysis/Billing"
ORDERS = SYSTEM_VERSION + "/Orders"
STOCK = SYSTEM_VERSION + "/Stock"
# The document structure matrix of Billing, copied into Stock by the tests.
STRUCTURE = SYSTEM_VERSION + "/Structure"
FILES = SYSTEM_VERSION + "/files"
SYSTEM = "Corp/Proj/Billing"
CORPORATE = "Corp"
PROJECT = "Corp/Proj"
PHASE_VERSION = "Corp/Proj/Main/1/Analysis"
ITEMS = PHASE_VERSION + "/items"
PHASE = "Corp/Proj/Analysis"
CONFIG_VERSION = "Corp/Proj/Main/1"
CONFIG_VERSIONS = "Corp/Proj/Main/versions"
# The working configuration version 2 of Main, and its version of Analysis.
WORKING_CONFIG_VERSION = "Corp/Proj/Main/2"
WORKING_PHASE_VERSION = WORKING_CONFIG_VERSION + "/Analysis"
FROZEN = 2
EVERY_ACTION = 0x3FF
ROLE = "Corp/roles/Designer"
USER = "Corp/users/u1"
ADMIN = "Corp/roles/Admin"
CUSTOM_FILE = "Corp/customFiles/k5env"
# The working system version of Billing, in the working version of Analysis
# (which links no system version).
WORKING_SYSTEM_VERSION = WORKING_PHASE_VERSION + "/Billing"
MODEL = "Corp/models/M1"
CORPORATE_GROUP = "Corp/corporateGroups/CG1"
SAVED_GROUP = SYSTEM + "/savedGroups/SG1"
# The custom files of the levels below the corporate, each named by its
# level version as its level: path, name, type, the version's data. Every
# level's "k5env" sets K5_layer (RW) to the level's name; the project's
# pins K5_pinned (PW), which the deeper levels set RW; all of them try
# K5_locked. The server refuses to send the phase version's "broken".
LEVEL_CUSTOM_FILES = [
    (PROJECT, "k5env", "k5env",
     {"contents": "K5_layer=project;\nK5_pinned=project;PW\nK5_locked=project;\n"}),
    (CONFIG_VERSION, "k5env", "k5env",
     {"contents": "K5_layer=configuration;\nK5_pinned=configuration;\n"}),
    (PHASE_VERSION, "k5env", "k5env",
     {"contents": "K5_layer=phase;\nK5_pinned=phase;\n"}),
    (PHASE_VERSION, "broken", "k5env", {"contents": "K5_layer=broken;\n", "download": "refused"}),
    (SYSTEM_VERSION, "k5env", "k5env",
     {"contents": "K5_layer=system;\nK5_pinned=system;\nK5_billing=on;\n"}),
]
# The configuration Base Line, whose versions the rename tests move.
BASE_LINE = PROJECT + "/Base Line"
BASE_LINE_VERSIONS = ["1.0", "1.1", "1.2"]
CREATED = 1200000000
UPDATED = 1200003600

# The corporate's own section, each field a value no other field has.
CORPORATE_DATA = {
    "databaseHost": "dbhost", "databaseServer": "dbserver", "databaseDirectory": "/srv/db",
    "databaseName": "repository", "databaseUser": "reader", "databasePassword": "s3cr3t",
    "databaseVendor": "vendor", "location": "/srv/corp", "productRelease": "4.2",
    "projectList": "Corp/projects", "modelList": "Corp/models",
}

# The files of the system version: name, type, file class (0 none, 1
# matrix, 2 graph, 3 external text, 4 external binary).
FILE_TABLE = [
    ("Orders", "cad", 2),
    ("Stock", "cdm", 1),
    ("Notes", "txt", 3),
    ("Logo", "bmp", 4),
    ("Plain", "dat", 0),
]
FILE_NAMES = {name for name, _, _ in FILE_TABLE}
# The file of the ccd diagram is named by the item Flow qualified by Sales:
# the server knows it as "Sales/Flow", a level path as "Sales:Flow.ccd".
FLOW_FILE = FILES + "/Flow"

# The diagrams of the system version: name, class, type.
DIAGRAMS = [
    ("Orders", "Graph", "cad"),
    ("Stock", "Matrix", "cdm"),
    ("Accounts", "Graph", "ccd"),
    ("Payments", "Graph", "cod"),
    ("Invoicing", "Graph", "dfd"),
    ("Customers", "Graph", "etd"),
    ("Modules", "Graph", "mgd"),
    ("Lifecycle", "Graph", "std"),
    ("Usage", "Graph", "ucd"),
]
# The file of each diagram that has one.
DIAGRAM_FILES = dict({name: FILES + "/" + name for name in FILE_NAMES}, Accounts=FLOW_FILE)

GROUPS = SYSTEM + "/groups"
GROUP = GROUPS + "/Invoices"
GROUP_VERSION = GROUP + "/1"
PROPERTY_REFERENCES = SYSTEM_VERSION + "/propertyReferences"

# The filters of the group version: name, filter type (0 subgroup, 1 file,
# 2 item, 3 undef), name pattern, type pattern, property name and pattern.
GROUP_FILTERS = [
    ("subgroups", 0, "Inv*", "", "", ""),
    ("files", 1, "Ord*", "cad", "status", "draft"),
    ("items", 2, "Cust*", "class", "author", "ann"),
    ("undef", 3, "", "", "", ""),
]


def entry(path, cls, values=None, **data):
    # The corporate names no corporate and no security level: an image that
    # refers to its own object would keep the client's proxy alive for good.
    root = path == CORPORATE
    common = {
        "text": path.rsplit("/", 1)[-1],
        "corporate": None if root else CORPORATE,
        "securityLevel": None if root else PROJECT if path.startswith(PROJECT + "/") else CORPORATE,
        "controlledActions": EVERY_ACTION,
        "hasRights": 1 if path in (CORPORATE, PROJECT) else 0,
        "versionNumber": "1",
        "status": 1,
        "createTime": CREATED,
        "updateTime": UPDATED,
    }
    return {"path": path, "class": cls, "data": dict(common, **data), "values": values or {}}


def part(diagram, path, cls, **data):
    # Every part of a diagram belongs to the diagram's project and system.
    return entry(path, cls, project=PROJECT, system=SYSTEM, diagram=diagram, **data)


ENTRIES = [
    entry("Corp", "Corporate", name="Corp", **CORPORATE_DATA),
    entry("Corp/Proj", "Project", name="Proj", upperLevel=CORPORATE,
          configList=PROJECT + "/configs", phaseList=PROJECT + "/phases"),
    entry("Corp/Proj/Main", "Config", name="Main", project=PROJECT,
          configVersionList=CONFIG_VERSIONS),
    entry("Corp/Proj/Main/1", "ConfigVersion", name="Main", object="Corp/Proj/Main",
          status=FROZEN, project=PROJECT, config=PROJECT + "/Main",
          phaseVersionLinkList=CONFIG_VERSION + "/links"),
    entry("Corp/Proj/Analysis", "Phase", name="Analysis", type="Analysis", project=PROJECT,
          next=PROJECT + "/Design", phaseVersionList=PHASE + "/versions",
          systemList=PHASE + "/systems"),
    entry(PHASE_VERSION, "PhaseVersion", name="Analysis", type="Analysis",
          object="Corp/Proj/Analysis", status=FROZEN, project=PROJECT, phase=PHASE,
          config=PROJECT + "/Main", systemVersionLinkList=PHASE_VERSION + "/links"),
    entry("Corp/Proj/Billing", "System", name="Billing", type="system", project=PROJECT,
          phase=PHASE, systemVersionList=SYSTEM + "/versions"),
    entry(SYSTEM_VERSION, "SystemVersion", name="Billing", type="system",
          object="Corp/Proj/Billing", status=FROZEN, project=PROJECT, system=SYSTEM,
          config=PROJECT + "/Main", phase=PHASE, fileVersionLinkList=SYSTEM_VERSION + "/fileLinks",
          fileVersionReferenceList=SYSTEM_VERSION + "/fileReferences",
          groupVersionLinkList=SYSTEM_VERSION + "/groupLinks",
          corporateGroupVersionLinkList=SYSTEM_VERSION + "/corporateLinks"),
] + [
    entry(SYSTEM_VERSION + "/" + name, cls, name=name, type=kind, project=PROJECT,
          system=SYSTEM, file=DIAGRAM_FILES.get(name))
    for name, cls, kind in DIAGRAMS
] + [
    entry(ORDERS + "/Segment1", "Segment", name="Segment1", project=PROJECT, system=SYSTEM,
          diagram=ORDERS, startX=100.0, startY=80.0, connector=ORDERS + "/connectors/C1",
          previous=None, next=ORDERS + "/Segment2"),
    entry("images/Version", "Version", versionName="first", comments="as drawn",
          creator="ann", updator="bob", mergeLinkList="images/MergeLinkList"),
    entry("images/ExternalFileVersion", "ExternalFileVersion"),
    entry("images/CustomFileVersion", "CustomFileVersion"),
    entry("images/GroupFileSelector", "GroupFileSelector"),
    entry("images/MergeLinkList", "MergeLinkList"),
    entry("images/ItemFinder", "ItemFinder"),
    entry("images/ItemProperties", "ItemProperties"),
    entry("images/Role", "Role", name="Reviewer"),
    entry("images/ControlledClass", "ControlledClass", classId="diagram", name="Diagram"),
    entry("images/ControlledList", "ControlledList", hasNewChildRights=1, owner=PROJECT,
          objects=[PROJECT + "/Main", PROJECT + "/Analysis", PROJECT + "/Billing"]),
    entry(ORDERS + "/properties/author", "PropertyValue", name="author", value="ann",
          object=ORDERS),
    entry(ORDERS + "/properties/status", "PropertyValue", name="status", value="draft",
          object=ORDERS),
    entry(ORDERS + "/itemRefs/Order", "PropertyItemRef", nameBegin=2, nameLength=5,
          spacedName="Order", initialScope=3, initialType="class", object=ORDERS,
          property=ORDERS + "/properties/author", item=None),
    entry(ITEMS + "/Sales", "Item", name="Sales", type="package", project=PROJECT,
          qualifier=None),
    entry(ITEMS + "/Sales/Orders", "Item", name="Orders", type="package", project=PROJECT,
          qualifier=ITEMS + "/Sales"),
    entry(ITEMS + "/Sales/Orders/Customer", "Item", name="Customer", type="class",
          project=PROJECT, qualifier=ITEMS + "/Sales/Orders"),
    entry(ITEMS + "/LoopA", "Item", name="LoopA", type="class", project=PROJECT,
          qualifier=ITEMS + "/LoopB"),
    entry(ITEMS + "/LoopB", "Item", name="LoopB", type="class", project=PROJECT,
          qualifier=ITEMS + "/LoopA"),
    entry(ORDERS + "/workItems/Customer", "WorkItem", name="Customer", type="class", scope=3,
          project=PROJECT, item=ITEMS + "/Sales/Orders/Customer", owner=ORDERS),
    entry(ORDERS + "/workItems/Loose", "WorkItem", name="Loose", type="class", scope=3,
          project=PROJECT, item=None, owner=ORDERS),
    entry("Corp/Proj/Main/1/links/Analysis", "ConfigPhaseLink", configVersion=CONFIG_VERSION,
          phase=PHASE, phaseVersion=PHASE_VERSION, project=PROJECT),
] + [
    entry(FILES + "/" + name, "File", name=name, type=kind, fileClass=fileClass,
          project=PROJECT, system=SYSTEM,
          item=ITEMS + "/Sales/Orders/Customer" if name == "Orders" else None)
    for name, kind, fileClass in FILE_TABLE
] + [
    # Orders is a class diagram: N1 is the class Stock and N2 the class
    # Customer, C1 the association between them; CN1 is a line of the link
    # attribute box (the rest of Orders, at the end of the table).
    part(ORDERS, ORDERS + "/nodes/N1", "Node", type="cad_class", x=40.0, y=40.0, sizeX=120.0,
         sizeY=120.0),
    part(ORDERS, ORDERS + "/nodes/N2", "Node", type="cad_class", x=300.0, y=40.0, sizeX=120.0,
         sizeY=120.0),
    part(ORDERS, ORDERS + "/connectors/C1", "Connector", type="association", width=1.5,
         endX=360.0, endY=80.0, to=ORDERS + "/nodes/N2", **{"from": ORDERS + "/nodes/N1"}),
    part(ORDERS, ORDERS + "/Segment2", "Segment", startX=230.0, startY=80.0,
         connector=ORDERS + "/connectors/C1", previous=ORDERS + "/Segment1", next=None),
    part(ORDERS, ORDERS + "/connectedNodes/CN1", "ConnectedNode", type="link_attrib", x=1.0,
         y=0.0, sizeX=0.0, sizeY=0.0, **{"from": ORDERS + "/nodes/N7"}),
    part(ORDERS, ORDERS + "/labels/L1", "CompLabel", type="name", value="Stock",
         component=ORDERS + "/nodes/N1"),
    part(ORDERS, ORDERS + "/labels/L2", "CompLabel", type="role_start", value="items",
         component=ORDERS + "/connectors/C1"),
    part(ORDERS, ORDERS + "/compItemRefs/R1", "CompItemRef", nameBegin=-1, nameLength=-1,
         spacedName="Stock", initialScope=0, initialType="cl",
         component=ORDERS + "/nodes/N1", label=ORDERS + "/labels/L1",
         item=None, qualItem=None, qualifyingRef=None),
    part(STOCK, STOCK + "/rows/R1", "Row", height=12.5, previous=None, next=STOCK + "/rows/R2"),
    part(STOCK, STOCK + "/rows/R2", "Row", height=12.5, previous=STOCK + "/rows/R1",
         next=STOCK + "/rows/R3"),
    part(STOCK, STOCK + "/cells/C1", "Cell", width=40.0, row=STOCK + "/rows/R1", previous=None,
         next=STOCK + "/cells/C2"),
    part(STOCK, STOCK + "/cells/C2", "Cell", width=40.0, row=STOCK + "/rows/R1",
         previous=STOCK + "/cells/C1", next=None),
    part(STOCK, STOCK + "/cells/C3", "Cell", width=40.0, row=STOCK + "/rows/R2", previous=None,
         next=None),
    part(STOCK, STOCK + "/labels/L1", "CompLabel", type="name", value="Stock",
         component=STOCK + "/rows/R1"),
    entry(SYSTEM_VERSION + "/Notes", "ExternalFileVersion", project=PROJECT, system=SYSTEM,
          file=FILES + "/Notes", contents="first line\nsecond line\n"),
    entry("images/ExternalLink", "ExternalLink",
          {"ExternalLink": {"path": ("/docs", "readme", "txt")}}, name="readme", type="txt"),
] + [
    # Groups: the group Invoices of Billing and its version in Main, whose
    # definition has a filter of each type, a selector of each kind and
    # Orders as an explicit file.
    entry(GROUPS, "GroupList", groups=[GROUP, GROUPS + "/Payments"], system=SYSTEM,
          project=PROJECT),
    entry(GROUP, "Group", name="Invoices", groupVersionList=None, system=SYSTEM,
          project=PROJECT),
    entry(GROUP + "/versions", "GroupVersionList", object=GROUP, groupVersions=[GROUP_VERSION],
          group=GROUP, system=SYSTEM, project=PROJECT),
    entry(GROUP_VERSION, "GroupVersion", object=GROUP, baseGroupVersion=None, group=GROUP,
          system=SYSTEM, phase=PROJECT + "/Analysis", project=PROJECT, config=PROJECT + "/Main"),
] + [
    entry(GROUP_VERSION + "/filters/" + name, "GroupFilter", filterType=kind,
          namePattern=pattern, typePattern=types, propName=prop, propPattern=value,
          groupVersion=GROUP_VERSION, project=PROJECT)
    for name, kind, pattern, types, prop, value in GROUP_FILTERS
] + [
    entry(GROUP_VERSION + "/fileSelectors/class", "GroupFileSelector", itemType="class",
          fileTypes="cad std", decompFlags="decompFiles", groupVersion=GROUP_VERSION,
          project=PROJECT),
    entry(GROUP_VERSION + "/itemSelectors/cad", "GroupItemSelector", fileType="cad",
          itemType="class", qualified=1, groupVersion=GROUP_VERSION, project=PROJECT),
    entry(GROUP_VERSION + "/fileLinks/Orders", "GroupFileLink", groupVersion=GROUP_VERSION,
          file=FILES + "/Orders", system=SYSTEM, project=PROJECT),
    # Property references of the system version: Orders's file properties
    # fixed to a version, Customer's item properties current; the item
    # reference and its store name each other.
    entry(PROPERTY_REFERENCES, "PropertyReferenceList",
          propertyReferences=[PROPERTY_REFERENCES + "/Orders", PROPERTY_REFERENCES + "/Customer"],
          systemVersion=SYSTEM_VERSION, system=SYSTEM, project=PROJECT),
    entry(PROPERTY_REFERENCES + "/Orders", "FilePropertyReference",
          {"FilePropertyReference": {"status": 1}}, name="Orders", type="cad",
          systemVersion=SYSTEM_VERSION, system=SYSTEM, project=PROJECT,
          referredFile=FILES + "/Orders"),
    entry(PROPERTY_REFERENCES + "/Customer", "ItemPropertyReference",
          {"ItemPropertyReference": {"status": 0}}, name="Customer", type="class",
          systemVersion=SYSTEM_VERSION, system=SYSTEM, project=PROJECT,
          referredObject=FILES + "/Orders", referredItem=ITEMS + "/Sales/Orders/Customer",
          referenceStore=PROPERTY_REFERENCES + "/Customer/store"),
    entry(PROPERTY_REFERENCES + "/Customer/store", "PropertyReferenceStore",
          itemPropertyReference=PROPERTY_REFERENCES + "/Customer",
          systemVersion=SYSTEM_VERSION, system=SYSTEM, project=PROJECT),
] + [
    # Security: the levels are the corporate and the project.
    entry(ROLE, "Role", name="Designer"),
    entry(USER, "User", name="u1", defaultRole=ROLE),
    entry(PROJECT + "/roleLinks/u1", "UserRoleLink", use=2, user=USER, role=ROLE, level=PROJECT),
    # Read and modify allowed, destroy prohibited.
    entry(PROJECT + "/rights/Designer", "RoleRight", type=1, allowedActions=0x18,
          prohibitedActions=0x04, object=PROJECT, role=ROLE),
    # Customization: a custom file of the corporate and its version.
    entry(CUSTOM_FILE, "CustomFile", name="k5env", type="env", customLevel=CORPORATE,
          customFileVersionList=None),
    entry(CUSTOM_FILE + "/1", "CustomFileVersion", object=CUSTOM_FILE, customFile=CUSTOM_FILE,
          baseCustomFileVersion=None, contents="K5_zoom=100;\nK5_font=Helvetica;\n"),
] + [
    # The lists of the first levels, and the levels beside Proj, Main and
    # Analysis that they hold.
    entry("Corp/projects", "ProjectList", projects=[PROJECT, "Corp/Other Project"]),
    entry("Corp/models", "ModelList", models=[MODEL]),
    entry("Corp/Other Project", "Project", name="Other Project"),
    entry(PROJECT + "/configs", "ConfigList", project=PROJECT,
          configs=[PROJECT + "/Main", PROJECT + "/Base Line"]),
    entry(PROJECT + "/Base Line", "Config", name="Base Line", project=PROJECT,
          configVersionList=BASE_LINE + "/versions"),
    entry(PROJECT + "/phases", "PhaseList", project=PROJECT,
          phases=[PROJECT + "/Analysis", PROJECT + "/Design"]),
    entry(PROJECT + "/Design", "Phase", name="Design", type="Design", project=PROJECT,
          previous=PROJECT + "/Analysis"),
] + [
    # The version levels: the versions of Main, of Analysis and of Billing in
    # their lists, the links of each configuration version to its version of
    # Analysis, and the link of Analysis in Main 1 to Billing's version.
    entry(CONFIG_VERSIONS, "ConfigVersionList", project=PROJECT, config=PROJECT + "/Main",
          configVersions=[CONFIG_VERSION, WORKING_CONFIG_VERSION]),
    entry(WORKING_CONFIG_VERSION, "ConfigVersion", name="Main", object=PROJECT + "/Main",
          versionNumber="2", project=PROJECT, config=PROJECT + "/Main",
          phaseVersionLinkList=WORKING_CONFIG_VERSION + "/links",
          baseConfigVersion=CONFIG_VERSION),
    entry(CONFIG_VERSION + "/links", "ConfigPhaseLinkList", configVersion=CONFIG_VERSION,
          phaseVersionLinks=[CONFIG_VERSION + "/links/Analysis"]),
    entry(WORKING_CONFIG_VERSION + "/links", "ConfigPhaseLinkList",
          configVersion=WORKING_CONFIG_VERSION,
          phaseVersionLinks=[WORKING_CONFIG_VERSION + "/links/Analysis"]),
    entry(WORKING_CONFIG_VERSION + "/links/Analysis", "ConfigPhaseLink",
          configVersion=WORKING_CONFIG_VERSION, phase=PHASE, phaseVersion=WORKING_PHASE_VERSION,
          project=PROJECT),
    entry(WORKING_PHASE_VERSION, "PhaseVersion", name="Analysis", type="Analysis",
          object=PHASE, versionNumber="2", project=PROJECT, phase=PHASE,
          config=PROJECT + "/Main", basePhaseVersion=PHASE_VERSION),
    entry(PHASE + "/versions", "PhaseVersionList", project=PROJECT, phase=PHASE,
          phaseVersions=[PHASE_VERSION, WORKING_PHASE_VERSION]),
    entry(PHASE + "/systems", "SystemList", phase=PHASE, systems=[SYSTEM]),
    entry(PHASE_VERSION + "/links", "PhaseSystemLinkList", phaseVersion=PHASE_VERSION,
          systemVersionLinks=[PHASE_VERSION + "/links/Billing"], project=PROJECT),
    entry(PHASE_VERSION + "/links/Billing", "PhaseSystemLink", phaseVersion=PHASE_VERSION,
          system=SYSTEM, systemVersion=SYSTEM_VERSION, project=PROJECT),
    entry(SYSTEM + "/versions", "SystemVersionList", project=PROJECT, system=SYSTEM,
          systemVersions=[SYSTEM_VERSION]),
] + [
    # Billing's working version: a graph and an external text file, both
    # working.
    entry(WORKING_SYSTEM_VERSION, "SystemVersion", name="Billing", type="system", object=SYSTEM,
          versionNumber="2", project=PROJECT, system=SYSTEM, config=PROJECT + "/Main",
          phase=PHASE, baseSystemVersion=SYSTEM_VERSION),
    entry(WORKING_SYSTEM_VERSION + "/Orders", "Graph", name="Orders", type="cad",
          versionNumber="2", project=PROJECT, system=SYSTEM, file=FILES + "/Orders"),
    entry(WORKING_SYSTEM_VERSION + "/Notes", "ExternalFileVersion", versionNumber="2",
          project=PROJECT, system=SYSTEM, file=FILES + "/Notes"),
] + [
    # What the frozen version of Billing holds through its four lists: the
    # link to Orders, to the group version of Invoices, to the version of
    # the corporate group CG1, and a fixed reference to Orders of Main 1.
    entry(SYSTEM_VERSION + "/fileLinks", "SystemFileLinkList", system=SYSTEM,
          systemVersion=SYSTEM_VERSION, fileVersionLinks=[SYSTEM_VERSION + "/fileLinks/Orders"],
          project=PROJECT),
    entry(SYSTEM_VERSION + "/fileLinks/Orders", "SystemFileLink", file=FILES + "/Orders",
          fileVersion=ORDERS, systemVersion=SYSTEM_VERSION, system=SYSTEM, project=PROJECT),
    entry(SYSTEM_VERSION + "/groupLinks", "SystemGroupLinkList",
          groupVersionLinks=[SYSTEM_VERSION + "/groupLinks/Invoices"],
          systemVersion=SYSTEM_VERSION, system=SYSTEM, project=PROJECT),
    entry(SYSTEM_VERSION + "/groupLinks/Invoices", "SystemGroupLink", group=GROUP,
          groupVersion=GROUP_VERSION, systemVersion=SYSTEM_VERSION, system=SYSTEM,
          project=PROJECT),
    entry(SYSTEM_VERSION + "/corporateLinks", "SystemCorporateLinkList",
          corporateGroupVersionLinks=[SYSTEM_VERSION + "/corporateLinks/CG1"],
          systemVersion=SYSTEM_VERSION, system=SYSTEM, project=PROJECT),
    entry(SYSTEM_VERSION + "/corporateLinks/CG1", "SystemCorporateLink",
          corporateGroup=CORPORATE_GROUP, corporateGroupVersion=CORPORATE_GROUP + "/1",
          systemVersion=SYSTEM_VERSION, system=SYSTEM, project=PROJECT),
    entry(SYSTEM_VERSION + "/fileReferences", "SystemFileReferenceList",
          fileReferences=[SYSTEM_VERSION + "/fileReferences/Ledger"],
          systemVersion=SYSTEM_VERSION, system=SYSTEM, project=PROJECT),
    entry(SYSTEM_VERSION + "/fileReferences/Ledger", "SystemFileReference", status=2,
          name="Ledger", type="cad", referredFile=FILES + "/Orders", referredSystem=SYSTEM,
          referredConfigVersion=CONFIG_VERSION, systemVersion=SYSTEM_VERSION, system=SYSTEM,
          project=PROJECT),
    # The corporate group CG1 that Proj defines, whose version records
    # version 1 of Billing's saved group SG1.
    entry(CORPORATE_GROUP, "CorporateGroup", name="CG1", savedGroup=SAVED_GROUP,
          project=PROJECT),
    entry(CORPORATE_GROUP + "/1", "CorporateGroupVersion", versionNumber=1,
          comments="promoted", savedGroupVersion=SAVED_GROUP + "/1", fileVersions=[ORDERS],
          corporateGroup=CORPORATE_GROUP),
    entry(SAVED_GROUP, "SavedGroup", name="SG1", corporateGroup=CORPORATE_GROUP, group=GROUP,
          system=SYSTEM, project=PROJECT),
    entry(SAVED_GROUP + "/1", "SavedGroupVersion", versionNumber=1, comments="saved",
          creator="ann", savedGroup=SAVED_GROUP, system=SYSTEM, project=PROJECT),
    entry(SAVED_GROUP + "/1/fileLinks/Orders", "SavedGroupFileLink", fileVersion=ORDERS,
          savedGroupVersion=SAVED_GROUP + "/1", system=SYSTEM, project=PROJECT),
    # The corporate's model, reserved by bob.
    entry(MODEL, "Model", name="M1", type="uml", creator="ann", reserved=1,
          reserveTime=UPDATED, reserveUser="bob", reserveComments="reviewing"),
] + [
    # The user's role at the corporate, and the file of the ccd diagram.
    entry(ADMIN, "Role", name="Admin"),
    entry(CORPORATE + "/roleLinks/u1", "UserRoleLink", use=1, user=USER, role=ADMIN,
          level=CORPORATE),
    entry(ITEMS + "/Sales/Flow", "Item", name="Flow", type="process", project=PROJECT,
          qualifier=ITEMS + "/Sales"),
    entry(FLOW_FILE, "File", name="Sales/Flow", type="ccd", fileClass=2, project=PROJECT,
          system=SYSTEM, item=ITEMS + "/Sales/Flow"),
    # A configuration version of no configuration.
    entry("images/ConfigVersion", "ConfigVersion"),
] + [
    entry(path + "/customFiles/" + name, "CustomFile", name=name, type=kind, customLevel=path,
          customFileVersionList=None)
    for path, name, kind, _ in LEVEL_CUSTOM_FILES
] + [
    entry(path + "/customFiles/" + name + "/1", "CustomFileVersion",
          object=path + "/customFiles/" + name, customFile=path + "/customFiles/" + name,
          baseCustomFileVersion=None, **data)
    for path, name, _, data in LEVEL_CUSTOM_FILES
] + [
    # The rest of Orders: a propagation on the association's first segment,
    # Customer's name label and its reference to the item Customer, and the
    # reference of the association's start role, which Stock's name
    # qualifies; properties of a node and of a label.
    part(ORDERS, ORDERS + "/connectedNodes/CN2", "ConnectedNode", type="propagation", x=182.5,
         y=75.0, sizeX=35.0, sizeY=10.0, **{"from": ORDERS + "/Segment1"}),
    part(ORDERS, ORDERS + "/labels/L3", "CompLabel", type="name", value="Customer",
         component=ORDERS + "/nodes/N2"),
    part(ORDERS, ORDERS + "/compItemRefs/R2", "CompItemRef", nameBegin=-1, nameLength=-1,
         spacedName="Customer", initialScope=0, initialType="cl",
         component=ORDERS + "/nodes/N2", label=ORDERS + "/labels/L3",
         item=ITEMS + "/Sales/Orders/Customer", qualItem=None, qualifyingRef=None),
    part(ORDERS, ORDERS + "/compItemRefs/R3", "CompItemRef", nameBegin=-1, nameLength=-1,
         spacedName="items", initialScope=3, initialType="de",
         component=ORDERS + "/connectors/C1", label=ORDERS + "/labels/L2", item=None,
         qualItem=None, qualifyingRef=ORDERS + "/compItemRefs/R1"),
    entry(ORDERS + "/nodes/N1/properties/colour", "PropertyValue", name="colour", value="blue",
          object=ORDERS + "/nodes/N1"),
    entry(ORDERS + "/labels/L1/properties/font", "PropertyValue", name="font", value="bold",
          object=ORDERS + "/labels/L1"),
] + [
    # The rest of Stock: a third row with two cells, a label on the first
    # cell with a reference that the reference on the third row's label
    # qualifies, and properties of a row and of a cell.
    part(STOCK, STOCK + "/rows/R3", "Row", type="attribute", height=20.0,
         previous=STOCK + "/rows/R2", next=None),
    part(STOCK, STOCK + "/cells/C4", "Cell", width=30.0, row=STOCK + "/rows/R3", previous=None,
         next=STOCK + "/cells/C5"),
    part(STOCK, STOCK + "/cells/C5", "Cell", width=50.0, row=STOCK + "/rows/R3",
         previous=STOCK + "/cells/C4", next=None),
    part(STOCK, STOCK + "/labels/L2", "CompLabel", type="name", value="Customer",
         component=STOCK + "/cells/C1"),
    part(STOCK, STOCK + "/labels/L3", "CompLabel", type="name", value="Orders",
         component=STOCK + "/rows/R3"),
    part(STOCK, STOCK + "/compItemRefs/I1", "CompItemRef", nameBegin=0, nameLength=8,
         spacedName="Customer", initialScope=3, initialType="class",
         component=STOCK + "/cells/C1", label=STOCK + "/labels/L2",
         item=ITEMS + "/Sales/Orders/Customer", qualItem=None,
         qualifyingRef=STOCK + "/compItemRefs/I2"),
    part(STOCK, STOCK + "/compItemRefs/I2", "CompItemRef", nameBegin=0, nameLength=6,
         spacedName="Orders", initialScope=3, initialType="package",
         component=STOCK + "/rows/R3", label=STOCK + "/labels/L3",
         item=ITEMS + "/Sales/Orders", qualItem=None, qualifyingRef=None),
    entry(STOCK + "/rows/R1/properties/unit", "PropertyValue", name="unit", value="piece",
          object=STOCK + "/rows/R1"),
    entry(STOCK + "/cells/C1/properties/format", "PropertyValue", name="format",
          value="number", object=STOCK + "/cells/C1"),
    # The document structure matrix Structure: two rows, a cell in the first.
    entry(STRUCTURE, "Matrix", name="Structure", type="dsm", project=PROJECT, system=SYSTEM,
          file=None),
    part(STRUCTURE, STRUCTURE + "/rows/S1", "Row", type="section", height=10.0, previous=None,
         next=STRUCTURE + "/rows/S2"),
    part(STRUCTURE, STRUCTURE + "/rows/S2", "Row", type="section", height=15.0,
         previous=STRUCTURE + "/rows/S1", next=None),
    part(STRUCTURE, STRUCTURE + "/cells/D1", "Cell", width=25.0, row=STRUCTURE + "/rows/S1",
         previous=None, next=None),
]

# External file versions of Billing's working version, under its
# "externalFiles/" (not directly below it, so they are none of its local file
# versions), each of a file of its own in Billing's files: the version's
# name, the file's name, type and class, the version's status (1 working, 2
# frozen, 3 backGround, 4 reused) and further data. Each has contents for
# the data port and the fixture's update time; a working one has Main 2 as
# its current context, except Loose, which has none. Held is in the
# corporate; the file of Dots is named "..". Plain is a file version of no
# external class whose file is external; Umlaut's file is named beyond ASCII.
EXTERNAL_FILES = WORKING_SYSTEM_VERSION + "/externalFiles"
EXTERNAL_VERSIONS = [
    ("Model", "Use Case Model", "txt", 3, 1, {}),
    ("Drawing", "Drawing", "bin", 4, 1, {}),
    ("Guide", "Guide", "txt", 3, FROZEN, {}),
    ("Sketch", "Sketch", "bin", 4, FROZEN, {}),
    ("Archive", "Archive", "txt", 3, 4, {}),
    ("Backdrop", "Backdrop", "txt", 3, 3, {}),
    ("Held", "Held", "txt", 3, FROZEN, {"inCorporate": 1}),
    ("Loose", "Loose", "txt", 3, 1, {"context": None}),
    ("Dots", "..", "", 3, 1, {}),
]
# Billing's working version is selected in Main 2 by no link; its system
# answers it there all the same.
UNLINKED_SELECTIONS = {(SYSTEM, WORKING_CONFIG_VERSION): WORKING_SYSTEM_VERSION}

ENTRIES += [
    entry(FILES + "/" + file_name, "File", name=file_name, type=kind, fileClass=file_class,
          project=PROJECT, system=SYSTEM, item=None)
    for _, file_name, kind, file_class, _, _ in EXTERNAL_VERSIONS
] + [
    entry(EXTERNAL_FILES + "/" + name, "ExternalFileVersion",
          **dict({"versionNumber": "2", "status": status, "project": PROJECT, "system": SYSTEM,
                  "file": FILES + "/" + file_name, "context": WORKING_CONFIG_VERSION,
                  "contents": name + " as the repository keeps it\n"}, **more))
    for name, file_name, _, _, status, more in EXTERNAL_VERSIONS
] + [
    entry(EXTERNAL_FILES + "/Plain", "FileVersion", versionNumber="2", project=PROJECT,
          system=SYSTEM, file=FILES + "/Guide", context=WORKING_CONFIG_VERSION),
]

# The rest of the class diagram Orders, beside the records above (N1 Stock,
# N2 Customer, C1 their association of Segment1 and Segment2, CN1 and CN2):
# the classes Order (no lines; no "methods" label, which the layout makes)
# and Invoice, a generalization rake, a note and a link attribute box; an
# aggregation, the two generalization lines through the rake, a note line
# and a loop of three segments on Stock; the second line of the link box.
# Nodes: name, type, x, y, width, height.
ORDERS_NODES = [
    ("N3", "cad_class", 40.0, 400.0, 120.0, 120.0),
    ("N4", "cad_class", 300.0, 300.0, 120.0, 120.0),
    ("N5", "generalization", 360.0, 240.0, 20.0, 1.0),
    ("N6", "note", 40.0, 260.0, 120.0, 40.0),
    ("N7", "link_attr_box", 520.0, 200.0, 120.0, 40.0),
]
# Connectors: name, type, from, to, end point, then the start point of each
# segment (named Segment3 on, in table order).
ORDERS_CONNECTORS = [
    ("C2", "aggregation", "N2", "N4", (400.0, 360.0), [(400.0, 100.0)]),
    ("C3", "generalization_conn", "N2", "N5", (370.0, 240.0), [(340.0, 100.0)]),
    ("C4", "generalization_conn", "N5", "N4", (340.0, 360.0), [(370.0, 241.0)]),
    ("C5", "note_conn", "N6", "N1", (100.0, 60.0), [(100.0, 260.0)]),
    ("C6", "loop", "N1", "N1", (100.0, 150.0), [(100.0, 130.0), (190.0, 130.0), (190.0, 150.0)]),
]
# Labels: name, type, value, owner (a path below Orders).
ORDERS_LABELS = [
    ("L4", "attributes", "stale : int\n", "nodes/N1"),
    ("L5", "methods", "stale()\n", "nodes/N1"),
    ("L6", "attributes", "stale : int\n", "nodes/N2"),
    ("L7", "methods", "stale()\n", "nodes/N2"),
    ("L8", "name", "Order", "nodes/N3"),
    ("L9", "attributes", "", "nodes/N3"),
    ("L10", "note_text", "Prices in EUR", "nodes/N6"),
    ("L11", "attributes", "", "nodes/N7"),
    ("L12", "name", "holds", "Segment2"),
    ("L13", "constraint_start", "", "connectors/C1"),
    ("L14", "role_end", "owner", "connectors/C1"),
    ("L15", "constraint_end", "", "connectors/C1"),
    ("L16", "name_type", "price : Money = 0\n", "connectedNodes/CN1"),
    ("L17", "name_type", "qty : int\n", "connectedNodes/CN3"),
    ("L18", "name", "Invoice", "nodes/N4"),
]
# Properties of the parts: owner (a path below Orders), name, value.
ORDERS_PROPERTIES = [
    ("connectors/C1", "mult_kind_start", "many"),
    ("connectors/C1", "mult_kind_end", "optional"),
    ("connectors/C1", "mult_spec_end", "0-1"),
    ("connectors/C1", "is_derived", "1"),
    ("connectors/C2", "mult_kind_start", "many"),
    ("nodes/N4", "is_folded", ""),
]


def orders_segments():
    """Per segment of ORDERS_CONNECTORS: path, connector, start, previous,
    next."""
    number, found = 3, []
    for name, _, _, _, _, starts in ORDERS_CONNECTORS:
        paths = [ORDERS + "/Segment%d" % (number + i) for i in range(len(starts))]
        number += len(starts)
        for i, start in enumerate(starts):
            found.append((paths[i], name, start, paths[i - 1] if i else None,
                          paths[i + 1] if i + 1 < len(paths) else None))
    return found


ENTRIES += [
    part(ORDERS, ORDERS + "/nodes/" + name, "Node", type=kind, x=x, y=y, sizeX=width,
         sizeY=height)
    for name, kind, x, y, width, height in ORDERS_NODES
] + [
    part(ORDERS, ORDERS + "/connectors/" + name, "Connector", type=kind, width=1.0,
         endX=end[0], endY=end[1], to=ORDERS + "/nodes/" + to,
         **{"from": ORDERS + "/nodes/" + start})
    for name, kind, start, to, end, _ in ORDERS_CONNECTORS
] + [
    part(ORDERS, path, "Segment", startX=start[0], startY=start[1],
         connector=ORDERS + "/connectors/" + connector, previous=previous, next=following)
    for path, connector, start, previous, following in orders_segments()
] + [
    part(ORDERS, ORDERS + "/connectedNodes/CN3", "ConnectedNode", type="link_attrib", x=0.0,
         y=0.0, sizeX=0.0, sizeY=0.0, **{"from": ORDERS + "/nodes/N7"}),
] + [
    part(ORDERS, ORDERS + "/labels/" + name, "CompLabel", type=kind, value=value,
         component=ORDERS + "/" + owner)
    for name, kind, value, owner in ORDERS_LABELS
] + [
    entry(ORDERS + "/" + owner + "/properties/" + name, "PropertyValue", name=name, value=value,
          object=ORDERS + "/" + owner)
    for owner, name, value in ORDERS_PROPERTIES
]

# The class definitions of Orders's classes: Stock's in Billing (above), and
# Customer's in the system Parties, version 1 under Analysis, which the phase
# version's declaration of Customer names as its owner: one attribute row.
# The phase version answers FIND_DEFINITIONS for (finder, name, item type,
# configuration version), nil for anything else.
PARTIES = PROJECT + "/Parties"
PARTIES_VERSION = PHASE_VERSION + "/Parties"
CUSTOMER_DEFINITION = PARTIES_VERSION + "/Customer"
FIND_DEFINITIONS = {(PHASE_VERSION, "Customer", "cl", CONFIG_VERSION): PARTIES_VERSION + "/workItems/Customer"}
# A class definition that Billing creates for the class Invoice
# (CREATED_FILE_VERSIONS: system version and name), beside its own files.
CREATED_FILE_VERSIONS = {(SYSTEM_VERSION, "Invoice"): SYSTEM_VERSION + "/created/Invoice"}
ENTRIES += [
    entry(PARTIES, "System", name="Parties", type="system", project=PROJECT, phase=PHASE),
    entry(PARTIES_VERSION, "SystemVersion", name="Parties", type="system", object=PARTIES,
          status=FROZEN, project=PROJECT, system=PARTIES, config=PROJECT + "/Main", phase=PHASE),
    entry(PARTIES + "/files/Customer", "File", name="Customer", type="cdm", fileClass=1,
          project=PROJECT, system=PARTIES, item=None),
    entry(CUSTOMER_DEFINITION, "Matrix", name="Customer", type="cdm", project=PROJECT,
          system=PARTIES, file=PARTIES + "/files/Customer"),
    entry(SYSTEM_VERSION + "/created/Invoice", "Matrix", name="Invoice", type="cdm",
          project=PROJECT, system=SYSTEM, file=None),
    entry(PARTIES_VERSION + "/workItems/Customer", "WorkItem", name="Customer", type="cl", scope=3,
          project=PROJECT, item=ITEMS + "/Sales/Orders/Customer", owner=PARTIES_VERSION),
    entry(CUSTOMER_DEFINITION + "/rows/R1", "Row", type="attribute", height=12.0, previous=None,
          next=None, project=PROJECT, system=PARTIES, diagram=CUSTOMER_DEFINITION),
    entry(CUSTOMER_DEFINITION + "/labels/L1", "CompLabel", type="name_type", value="id : int\n",
          component=CUSTOMER_DEFINITION + "/rows/R1", project=PROJECT, system=PARTIES,
          diagram=CUSTOMER_DEFINITION),
]

# A class communication diagram of Billing with a part of each kind, kept
# apart from the system version's own file versions (Accounts, which the
# item Flow's file names, stays empty): classes A and B (B a reference), a
# subject S, an actor, a note; a message A to B with a name on its segment,
# a note line; and one connected node, which no factory of the diagram makes.
FLOW = SYSTEM_VERSION + "/communication/Flow"
FLOW_NODES = [
    ("A", "ccd_class", 40.0, 40.0), ("B", "ccd_class_ref", 300.0, 40.0),
    ("S", "subject", 40.0, 200.0), ("Actor", "ccd_actor", 300.0, 200.0),
    ("Note", "note", 40.0, 120.0),
]
ENTRIES += [
    entry(FLOW, "Graph", name="Flow", type="ccd", project=PROJECT, system=SYSTEM, file=None),
] + [
    part(FLOW, FLOW + "/nodes/" + name, "Node", type=kind, x=x, y=y, sizeX=120.0, sizeY=40.0)
    for name, kind, x, y in FLOW_NODES
] + [
    part(FLOW, FLOW + "/connectors/M", "Connector", type="com_message", width=1.0, endX=360.0,
         endY=60.0, to=FLOW + "/nodes/B", **{"from": FLOW + "/nodes/A"}),
    part(FLOW, FLOW + "/connectors/N", "Connector", type="note_conn", width=1.0, endX=100.0,
         endY=60.0, to=FLOW + "/nodes/A", **{"from": FLOW + "/nodes/Note"}),
    part(FLOW, FLOW + "/segments/M1", "Segment", startX=100.0, startY=60.0,
         connector=FLOW + "/connectors/M", previous=None, next=None),
    part(FLOW, FLOW + "/segments/N1", "Segment", startX=100.0, startY=120.0,
         connector=FLOW + "/connectors/N", previous=None, next=None),
    part(FLOW, FLOW + "/connectedNodes/K", "ConnectedNode", type="note", x=0.0, y=0.0,
         sizeX=0.0, sizeY=0.0, **{"from": FLOW + "/nodes/A"}),
] + [
    part(FLOW, FLOW + "/labels/" + name, "CompLabel", type="name", value=name,
         component=FLOW + "/nodes/" + name)
    for name in ("A", "B", "S", "Actor")
] + [
    part(FLOW, FLOW + "/labels/M", "CompLabel", type="name", value="send",
         component=FLOW + "/segments/M1"),
    part(FLOW, FLOW + "/labels/Note", "CompLabel", type="note_text", value="flows",
         component=FLOW + "/nodes/Note"),
]

# The properties of Orders that the property editing tests edit, beside
# author and status: a note naming two items, the first qualified by the
# package Orders; and item properties whose work item is Orders's
# declaration of Customer, or none (their "workItem()" fails).
ENTRIES += [
    entry(ORDERS + "/properties/note", "PropertyValue", name="note",
          value="see Customer or Order", object=ORDERS),
    entry(ORDERS + "/itemRefs/Customer", "PropertyItemRef", nameBegin=4, nameLength=8,
          spacedName="Customer", initialScope=3, initialType="class", object=ORDERS,
          property=ORDERS + "/properties/note", item=None, qualItem=ITEMS + "/Sales/Orders"),
    entry(ORDERS + "/itemRefs/OrderName", "PropertyItemRef", nameBegin=16, nameLength=-1,
          spacedName="Order", initialScope=4, initialType="class", object=ORDERS,
          property=ORDERS + "/properties/note", item=None),
    entry("images/ItemProperties/Customer", "ItemProperties",
          workItem=ORDERS + "/workItems/Customer"),
    entry("images/ItemProperties/Broken", "ItemProperties"),
]

# The level directories: Base Line's versions; the system "a b", whose name
# holds a blank, with a frozen version in Analysis of Main 1 (linked there by
# nothing); the system Drafts of the phase Design, which Main 1 selects no
# version of, with a frozen version of its own.
ENTRIES += [
    entry(BASE_LINE + "/versions", "ConfigVersionList", project=PROJECT, config=BASE_LINE,
          configVersions=[BASE_LINE + "/" + number for number in BASE_LINE_VERSIONS]),
] + [
    entry(BASE_LINE + "/" + number, "ConfigVersion", name="Base Line", object=BASE_LINE,
          versionNumber=number, status=FROZEN, project=PROJECT, config=BASE_LINE)
    for number in BASE_LINE_VERSIONS
] + [
    entry(PROJECT + "/a b", "System", name="a b", type="system", project=PROJECT, phase=PHASE),
    entry(PHASE_VERSION + "/a b", "SystemVersion", name="a b", type="system",
          object=PROJECT + "/a b", status=FROZEN, project=PROJECT, system=PROJECT + "/a b",
          config=PROJECT + "/Main", phase=PHASE),
    entry(PROJECT + "/Drafts", "System", name="Drafts", type="system", project=PROJECT,
          phase=PROJECT + "/Design"),
    entry(PROJECT + "/Drafts/1", "SystemVersion", name="Drafts", type="system",
          object=PROJECT + "/Drafts", status=FROZEN, project=PROJECT, system=PROJECT + "/Drafts",
          config=PROJECT + "/Main", phase=PROJECT + "/Design"),
]

# The group Payments of Billing, an explicit subgroup of Invoices's version
# through its link under "subgroupLinks/"; no system version holds a version
# of it.
PAYMENTS = GROUPS + "/Payments"
ENTRIES += [
    entry(PAYMENTS, "Group", name="Payments", groupVersionList=None, system=SYSTEM,
          project=PROJECT),
    entry(GROUP_VERSION + "/subgroupLinks/Payments", "GroupGroupLink",
          groupVersion=GROUP_VERSION, subgroup=PAYMENTS, system=SYSTEM, project=PROJECT),
]

# Objects that the Tcl classes of items, files and properties load whole: a
# plain item keeper (no project of its own), a file list and a property
# reference list with empty sequences, an item property reference without a
# status.
ENTRIES += [
    entry("images/ItemKeeper", "ItemKeeper"),
    entry("images/FileList", "FileList", project=PROJECT, system=SYSTEM, files=[]),
    entry("images/PropertyReferenceList", "PropertyReferenceList", project=PROJECT,
          system=SYSTEM, systemVersion=SYSTEM_VERSION, propertyReferences=[]),
    entry("images/ItemPropertyReference", "ItemPropertyReference",
          {"ItemPropertyReference": {"status": 2}}, name="Loose", type="class", project=PROJECT,
          system=SYSTEM, systemVersion=SYSTEM_VERSION),
]

# Access control and customization for the script classes: a new child
# right of the role Designer on the project's configuration list (create
# and read), a link list of no particular kind, an empty custom file version
# list, and the configuration version Main 1's link list of custom file
# links with its link to its own k5env (Main 1's image names no list: no
# ring).
CUSTOM_FILE_LINKS = CONFIG_VERSION + "/customFileLinks"
ENTRIES += [
    entry(PROJECT + "/rights/DesignerChild", "RoleRight", type=2, allowedActions=0x0A,
          prohibitedActions=0, object=PROJECT + "/configs", role=ROLE),
    entry("images/LinkList", "LinkList", owner=PROJECT, objects=[PROJECT + "/Main"]),
    entry("images/CustomFileVersionList", "CustomFileVersionList"),
    entry(CUSTOM_FILE_LINKS, "LevelCustomFileLinkList", customLevelVersion=CONFIG_VERSION,
          customFileVersionLinks=[CUSTOM_FILE_LINKS + "/k5env"]),
    entry(CUSTOM_FILE_LINKS + "/k5env", "LevelCustomFileLink", customLevelVersion=CONFIG_VERSION,
          customFile=CONFIG_VERSION + "/customFiles/k5env",
          customFileVersion=CONFIG_VERSION + "/customFiles/k5env/1"),
]

# Freezes around version operations. Main 2 lists its version of Analysis and
# the frozen version of Design below it (VERSION_LEVELS, not links, so that
# what Main 2 selects stays as it was); Main 2's version of Analysis lists
# Billing's working version, which has no current context, and the working
# version of the system Ledger, whose local file versions are the working
# external Journal, Balance and Chart and the working graph Flows, each of a
# file whose item names it (Chart's item is qualified by Sheets). Journal's
# version 1 is frozen. The working version of the phase Review (Main 2 has
# no version of Review) holds no system version; its copy of Ledger's
# version (SYSTEM_VERSION_COPIES), which the frozen version of Design lists,
# has the graph Flows and the working external Journal and Balance, whose
# "fileSystemPath" places them under "copies/". The group version of
# Invoices selects Ledger's Journal and Balance (GROUP_SELECTIONS); the saved
# group SG2 of Billing has a version linking them, which the version of the
# corporate group CG2 records. A working external version of Ledger has
# Main 2 as its current context, and Ledger's version is Ledger's there.
LEDGER = PROJECT + "/Ledger"
LEDGER_FILES = LEDGER + "/files"
LEDGER_VERSION = WORKING_PHASE_VERSION + "/Ledger"
LEDGER_ITEMS = WORKING_PHASE_VERSION + "/items"
DESIGN_VERSION = WORKING_CONFIG_VERSION + "/Design"
REVIEW = PROJECT + "/Review"
REVIEW_VERSION = WORKING_CONFIG_VERSION + "/Review"
LEDGER_COPY = REVIEW_VERSION + "/Ledger"
JOURNAL_1 = LEDGER_FILES + "/Journal/1"
SAVED_GROUP_2 = SYSTEM + "/savedGroups/SG2"
CORPORATE_GROUP_2 = "Corp/corporateGroups/CG2"
# Ledger's file versions in table order: name, file type, file class.
LEDGER_FILE_TABLE = [("Journal", "txt", 3), ("Balance", "txt", 3), ("Chart", "bin", 4),
                     ("Flows", "cad", 2)]
VERSION_LEVELS = {
    WORKING_CONFIG_VERSION: [WORKING_PHASE_VERSION, DESIGN_VERSION],
    WORKING_PHASE_VERSION: [WORKING_SYSTEM_VERSION, LEDGER_VERSION],
    DESIGN_VERSION: [LEDGER_COPY],
}
SYSTEM_VERSION_COPIES = {(REVIEW_VERSION, LEDGER_VERSION): LEDGER_COPY}
GROUP_SELECTIONS = {GROUP_VERSION: [LEDGER_VERSION + "/Journal", LEDGER_VERSION + "/Balance"]}
UNLINKED_SELECTIONS[(LEDGER, WORKING_CONFIG_VERSION)] = LEDGER_VERSION


def ledger_file_version(keeper, name, kind, file_class, **more):
    cls = "Graph" if file_class == 2 else "ExternalFileVersion"
    data = {"versionNumber": "2", "project": PROJECT, "system": LEDGER,
            "file": LEDGER_FILES + "/" + name, "contents": name + " as the repository keeps it\n"}
    if file_class == 2:
        data.update(name=name, type=kind)
    else:
        data.update(context=WORKING_CONFIG_VERSION)
    return entry(keeper + "/" + name, cls, **dict(data, **more))


ENTRIES += [
    entry(LEDGER, "System", name="Ledger", type="system", project=PROJECT, phase=PHASE),
    entry(REVIEW, "Phase", name="Review", type="Review", project=PROJECT),
    entry(LEDGER_VERSION, "SystemVersion", name="Ledger", type="system", object=LEDGER,
          versionNumber="2", project=PROJECT, system=LEDGER, config=PROJECT + "/Main",
          phase=PHASE, context=WORKING_CONFIG_VERSION),
    entry(DESIGN_VERSION, "PhaseVersion", name="Design", type="Design",
          object=PROJECT + "/Design", status=FROZEN, project=PROJECT, phase=PROJECT + "/Design",
          config=PROJECT + "/Main"),
    entry(REVIEW_VERSION, "PhaseVersion", name="Review", type="Review", object=REVIEW,
          versionNumber="2", project=PROJECT, phase=REVIEW, config=PROJECT + "/Main",
          context=WORKING_CONFIG_VERSION),
    entry(LEDGER_COPY, "SystemVersion", name="Ledger", type="system", object=LEDGER,
          versionNumber="3", project=PROJECT, system=LEDGER, config=PROJECT + "/Main",
          phase=REVIEW, context=WORKING_CONFIG_VERSION),
] + [
    entry(LEDGER_ITEMS + "/Sheets", "Item", name="Sheets", type="package", project=PROJECT,
          qualifier=None),
] + [
    entry(LEDGER_ITEMS + "/" + name, "Item", name=name, type="document", project=PROJECT,
          qualifier=LEDGER_ITEMS + "/Sheets" if name == "Chart" else None)
    for name, _, _ in LEDGER_FILE_TABLE
] + [
    entry(LEDGER_FILES + "/" + name, "File", name=name, type=kind, fileClass=file_class,
          project=PROJECT, system=LEDGER, item=LEDGER_ITEMS + "/" + name)
    for name, kind, file_class in LEDGER_FILE_TABLE
] + [
    ledger_file_version(LEDGER_VERSION, name, kind, file_class)
    for name, kind, file_class in LEDGER_FILE_TABLE
] + [
    ledger_file_version(LEDGER_COPY, name, kind, file_class)
    for name, kind, file_class in [LEDGER_FILE_TABLE[3]] + LEDGER_FILE_TABLE[:2]
] + [
    entry(LEDGER_COPY + "/" + name + "/properties/fileSystemPath", "PropertyValue",
          name="fileSystemPath", value="copies/" + name + ".txt", object=LEDGER_COPY + "/" + name)
    for name in ("Journal", "Balance")
] + [
    entry(JOURNAL_1, "ExternalFileVersion", project=PROJECT, system=LEDGER, status=FROZEN,
          file=LEDGER_FILES + "/Journal", contents="Journal 1 as the repository keeps it\n"),
    entry(SAVED_GROUP_2, "SavedGroup", name="SG2", corporateGroup=CORPORATE_GROUP_2, group=None,
          system=SYSTEM, project=PROJECT),
    entry(SAVED_GROUP_2 + "/1", "SavedGroupVersion", versionNumber=1, comments="saved",
          creator="ann", savedGroup=SAVED_GROUP_2, system=SYSTEM, project=PROJECT),
] + [
    entry(SAVED_GROUP_2 + "/1/fileLinks/" + name, "SavedGroupFileLink",
          fileVersion=LEDGER_VERSION + "/" + name, savedGroupVersion=SAVED_GROUP_2 + "/1",
          system=SYSTEM, project=PROJECT)
    for name in ("Journal", "Balance")
] + [
    entry(CORPORATE_GROUP_2, "CorporateGroup", name="CG2", savedGroup=SAVED_GROUP_2,
          project=PROJECT),
    entry(CORPORATE_GROUP_2 + "/1", "CorporateGroupVersion", versionNumber=1,
          comments="promoted", savedGroupVersion=SAVED_GROUP_2 + "/1", fileVersions=[],
          corporateGroup=CORPORATE_GROUP_2),
]

# The custom files of Billing's frozen version that a copy of a set of its
# file versions reads (name, type, contents): "copyspecs" names the copy
# specification of each file type, each file of type "gdr" holds one. There
# is no "default" here; a test that wants one gives its installation one. A
# scenario's "file" member "contents" may give a download other contents.
COPY_RULE_FILES = [
    ("copyspecs", "copyspecs", "*|general\ncad|classes\n"),
    ("classes", "gdr", "copy the classes\n"),
    ("general", "gdr", "copy in general\n"),
    ("spec.x", "gdr", "copy by the x rules\n"),
]
ENTRIES += [
    entry(SYSTEM_VERSION + "/customFiles/" + name, "CustomFile", name=name, type=kind,
          customLevel=SYSTEM_VERSION, customFileVersionList=None)
    for name, kind, _ in COPY_RULE_FILES
] + [
    entry(SYSTEM_VERSION + "/customFiles/" + name + "/1", "CustomFileVersion",
          object=SYSTEM_VERSION + "/customFiles/" + name,
          customFile=SYSTEM_VERSION + "/customFiles/" + name, baseCustomFileVersion=None,
          contents=contents)
    for name, _, contents in COPY_RULE_FILES
]

# A renaming of the item "my class" to "your class" in Analysis of Main 1.
# The system "your class" decomposes the item, and so does the external
# file (type "cad") of its version; its version in Main 1 is chosen without
# a link. The system version "placed class" also decomposes it. "dotdot" is
# an item whose name climbs out of any directory. The renaming through any
# finder answers 0 and the successor that RENAMED_ITEMS gives (none for an
# item not in it); what decomposes an item in a phase version is
# DECOMPOSITIONS (systems, then files), the same in every phase version.
MY_CLASS = ITEMS + "/my class"
YOUR_CLASS = ITEMS + "/your class"
DOTDOT_CLASS = ITEMS + "/dotdot"
YOUR_SYSTEM = PROJECT + "/your class"
YOUR_SYSTEM_VERSION = PHASE_VERSION + "/your class"
YOUR_FILE = YOUR_SYSTEM + "/files/your class"
YOUR_FILE_VERSION = YOUR_SYSTEM_VERSION + "/your class"
PLACED_SYSTEM = PROJECT + "/placed class"
PLACED_SYSTEM_VERSION = PHASE_VERSION + "/placed class"
RENAMED_ITEMS = {MY_CLASS: YOUR_CLASS, DOTDOT_CLASS: YOUR_CLASS}
DECOMPOSITIONS = {YOUR_CLASS: ([YOUR_SYSTEM_VERSION, PLACED_SYSTEM_VERSION], [YOUR_FILE_VERSION])}
ENTRIES += [
    entry(MY_CLASS, "Item", name="my class", type="class", project=PROJECT, qualifier=None),
    entry(YOUR_CLASS, "Item", name="your class", type="class", project=PROJECT, qualifier=None),
    entry(DOTDOT_CLASS, "Item", name="..", type="class", project=PROJECT, qualifier=None),
    entry(YOUR_SYSTEM, "System", name="your class", type="system", project=PROJECT,
          phase=PHASE, item=YOUR_CLASS),
    entry(YOUR_SYSTEM_VERSION, "SystemVersion", name="your class", type="system",
          object=YOUR_SYSTEM, status=FROZEN, project=PROJECT, system=YOUR_SYSTEM,
          config=PROJECT + "/Main", phase=PHASE),
    entry(YOUR_FILE, "File", name="your class", type="cad", fileClass=3, project=PROJECT,
          system=YOUR_SYSTEM, item=YOUR_CLASS),
    entry(YOUR_FILE_VERSION, "ExternalFileVersion", project=PROJECT, system=YOUR_SYSTEM,
          status=FROZEN, file=YOUR_FILE),
    entry(PLACED_SYSTEM, "System", name="placed class", type="system", project=PROJECT,
          phase=PHASE, item=YOUR_CLASS),
    entry(PLACED_SYSTEM_VERSION, "SystemVersion", name="placed class", type="system",
          object=PLACED_SYSTEM, status=FROZEN, project=PROJECT, system=PLACED_SYSTEM,
          config=PROJECT + "/Main", phase=PHASE),
]
UNLINKED_SELECTIONS[(YOUR_SYSTEM, CONFIG_VERSION)] = YOUR_SYSTEM_VERSION
UNLINKED_SELECTIONS[(PLACED_SYSTEM, CONFIG_VERSION)] = PLACED_SYSTEM_VERSION

# The external links of Billing's frozen version, in a list that the
# version's image does not name (so the two make no ring): manual, with the
# path dir/base.ext, and the link of images/ExternalLink.
EXTERNAL_LINKS = SYSTEM_VERSION + "/externalLinks"
ENTRIES += [
    entry(EXTERNAL_LINKS, "ExternalLinkList",
          externalLinks=[EXTERNAL_LINKS + "/manual", "images/ExternalLink"],
          systemVersion=SYSTEM_VERSION, system=SYSTEM, project=PROJECT),
    entry(EXTERNAL_LINKS + "/manual", "ExternalLink",
          {"ExternalLink": {"path": ("dir", "base", "ext")}}, name="manual", type="doc",
          systemVersion=SYSTEM_VERSION, system=SYSTEM, project=PROJECT),
]
# The file version that a file reference refers to (none when absent).
REFERRED_FILE_VERSIONS = {SYSTEM_VERSION + "/fileReferences/Ledger": ORDERS}
# What a row-data load of a matrix answers per selected item name: rows of
# (row, property values, items, cells), a cell (cell, property values,
# items); None is a nil handle. A name not listed selects no row.
ROW_DATA = {
    STOCK: {
        "bare": [(STOCK + "/rows/R3", [], [], [])],
        "full": [(STOCK + "/rows/R1", [STOCK + "/rows/R1/properties/unit"],
                  [ITEMS + "/Sales/Orders/Customer"],
                  [(STOCK + "/cells/C1", [STOCK + "/cells/C1/properties/format"],
                    [ITEMS + "/Sales/Orders"])])],
        "nils": [(None, [None], [None], [(None, [None], [None])])],
    },
}

# Stock read as the class definition matrix of a class: R1 and R2 its
# attributes, R3 its method with the parameters C4 and C5. Other tests pin
# Stock as a plain matrix, so this face is a variant that a scenario asks
# for ("repository": {"variants": ["stock classes"]}): its data links the
# parts below (of no diagram otherwise) into Stock, types the rows, cells
# and labels, and leaves out the other cells with their labels and
# references and R1's "unit".
STOCK_CLASS_PARTS = [
    ("labels/L4", "CompLabel", dict(type="name_type", value="name : String\n",
                                    component=STOCK + "/rows/R2")),
    ("labels/L5", "CompLabel", dict(type="name_type", value="level: int, ",
                                    component=STOCK + "/cells/C4")),
    ("labels/L6", "CompLabel", dict(type="name_type", value="days: int",
                                    component=STOCK + "/cells/C5")),
] + [
    ("compItemRefs/" + ref, "CompItemRef",
     dict(nameBegin=begin, nameLength=len(name), spacedName=name, initialScope=2,
          initialType=kind, component=STOCK + "/rows/" + row, label=STOCK + "/labels/" + label,
          item=None, qualItem=None, qualifyingRef=None))
    for ref, row, label, kind, name, begin in [("I3", "R1", "L1", "de", "qty", 0),
                                               ("I4", "R1", "L1", "cl", "int", 6),
                                               ("I5", "R3", "L3", "pe", "reorder", 0),
                                               ("I6", "R3", "L3", "cl", "int", 11)]
]
STOCK_CLASS_PROPERTIES = [("R1", "initial_value", "0"), ("R3", "method_access", "Private")]
ENTRIES += [part(None, STOCK + "/" + path, cls, **data) for path, cls, data in STOCK_CLASS_PARTS] + [
    entry(STOCK + "/rows/%s/properties/%s" % (row, name), "PropertyValue", name=name, value=value,
          object=None)
    for row, name, value in STOCK_CLASS_PROPERTIES
]
# Per variant the [PATH, FIELD, VALUE] data it sets, as a scenario's "data".
VARIANTS = {
    # Orders is the diagram of "my class", and the file of Accounts a class
    # diagram of its successor "your class".
    "renamed orders": [[FILES + "/Orders", "item", MY_CLASS], [FLOW_FILE, "item", YOUR_CLASS],
                       [FLOW_FILE, "type", "cad"]],
    "stock classes":
        [[STOCK + "/" + path, "diagram", STOCK] for path, _, _ in STOCK_CLASS_PARTS] +
        [[STOCK + "/rows/%s/properties/%s" % (row, name), "object", STOCK + "/rows/" + row]
         for row, name, _ in STOCK_CLASS_PROPERTIES] +
        [[STOCK + "/" + path, "diagram", None]
         for path in ("cells/C1", "cells/C2", "cells/C3", "labels/L2", "compItemRefs/I1",
                      "compItemRefs/I2")] +
        [[STOCK + "/rows/R1/properties/unit", "object", None],
         [STOCK + "/rows/R1", "type", "attribute"], [STOCK + "/rows/R2", "type", "attribute"],
         [STOCK + "/rows/R3", "type", "method"], [STOCK + "/cells/C4", "type", "parameter"],
         [STOCK + "/cells/C5", "type", "parameter"],
         [STOCK + "/labels/L1", "type", "name_type"],
         [STOCK + "/labels/L1", "value", "qty : int = 0\n"],
         [STOCK + "/labels/L3", "type", "name_type"],
         [STOCK + "/labels/L3", "value", "reorder(): int\n"]],
}

# The customization files of the levels of Billing's path: "modules",
# "objtype", the "open" and "prop" databases' "...defs" and "...locs" (name
# and type the same word) on the project, Main 1, Analysis and Billing, and
# "objtype" on the other system version of Analysis, "placed class". They are empty; a scenario's "file"
# member "contents" gives a download its text, its "refused" the paths it
# will not send.
CUSTOMIZATION_LEVELS = [PROJECT, CONFIG_VERSION, PHASE_VERSION, SYSTEM_VERSION]
CUSTOMIZATION_FILES = [(level, word) for level in CUSTOMIZATION_LEVELS
                       for word in ("modules", "objtype", "opendefs", "openlocs",
                                    "propdefs", "proplocs")] + [
                           (PLACED_SYSTEM_VERSION, "objtype")]


def custom_file_entries(files):
    """The empty custom files of the (level, word) pairs, name and type the
    word, and their one version each."""
    return [
        entry(level + "/customFiles/" + word, "CustomFile", name=word, type=word,
              customLevel=level, customFileVersionList=None)
        for level, word in files
    ] + [
        entry(level + "/customFiles/" + word + "/1", "CustomFileVersion",
              object=level + "/customFiles/" + word, customFile=level + "/customFiles/" + word,
              baseCustomFileVersion=None, contents="")
        for level, word in files
    ]


ENTRIES += custom_file_entries(CUSTOMIZATION_FILES)

# The state diagram OrderStates, below a folder of Billing's version so that
# the version's file lists stay as they are. Nodes: name, type, x, y,
# width, height; connected nodes also the owner; connectors from, to, end
# and the start of their one segment; labels type, value, owner. The
# activity and internal transition nodes of Open come out of line order.
ORDER_STATES = SYSTEM_VERSION + "/states/OrderStates"
ORDER_STATES_NODES = [
    ("N1", "start_state", 10.0, 10.0, 14.0, 14.0),
    ("N2", "state", 40.0, 40.0, 120.0, 80.0),
    ("N3", "name_state", 40.0, 240.0, 120.0, 40.0),
    ("N4", "super_state", 300.0, 200.0, 300.0, 200.0),
    ("N5", "final_state", 200.0, 420.0, 28.0, 28.0),
    ("N6", "ver_compl_trans", 250.0, 40.0, 3.0, 60.0),
    ("N7", "note", 200.0, 140.0, 120.0, 40.0),
]
ORDER_STATES_CONNECTED = [
    ("CN3", "activity", "N2", 2.0, 2.0, 0.0, 0.0),
    ("CN1", "activity", "N2", 0.0, 0.0, 0.0, 0.0),
    ("CN2", "state_action", "N2", 1.0, 1.0, 0.0, 0.0),
    # The regions start where the metafiles (232) and the printer (231.7)
    # put the body's top. The EPS puts it at 230, as its fonts have no
    # internal leading to make the name compartment taller, so it alone
    # draws a separator along their tops: no top lies within a point of both.
    ("CN4", "state_region", "N4", 300.0, 232.0, 150.0, 168.0),
    ("CN5", "state_region", "N4", 450.0, 232.0, 150.0, 168.0),
    ("CN6", "history_state", "N4", 290.0, 395.0, 20.0, 20.0),
]
ORDER_STATES_CONNECTORS = [
    ("C1", "transition", "N2", "N3", (100.0, 240.0), (100.0, 120.0)),
    ("C2", "event_msg", "N3", "N4", (300.0, 260.0), (160.0, 260.0)),
    ("C3", "note_conn", "N7", "N2", (160.0, 100.0), (200.0, 160.0)),
]
ORDER_STATES_LABELS = [
    ("L1", "name", "begin", "nodes/N1"),
    ("L2", "name", "Open", "nodes/N2"),
    ("L3", "name", "do: check", "connectedNodes/CN3"),
    ("L4", "name", "do: blink", "connectedNodes/CN1"),
    ("L5", "event", "e1", "connectedNodes/CN2"),
    ("L6", "condition", "", "connectedNodes/CN2"),
    ("L7", "action", "", "connectedNodes/CN2"),
    ("L8", "send_clause", "", "connectedNodes/CN2"),
    ("L9", "name", "Closed", "nodes/N3"),
    ("L10", "editor_only", "stale", "nodes/N2"),
    ("L11", "name", "Active", "nodes/N4"),
    ("L12", "name", "done", "nodes/N5"),
    ("L13", "editor_only", "stale", "nodes/N6"),
    ("L14", "event", "fork ", "nodes/N6"),
    ("L15", "condition", "", "nodes/N6"),
    ("L16", "action", "", "nodes/N6"),
    ("L17", "send_clause", "", "nodes/N6"),
    ("L18", "event", "ev(a) ", "connectors/C1"),
    ("L19", "condition", "[x > 0] ", "connectors/C1"),
    ("L20", "action", "/ f(), g ", "connectors/C1"),
    ("L21", "send_clause", "^ obj.sig", "connectors/C1"),
    ("L22", "editor_only", "stale", "segments/C1"),
    ("L23", "note_text", "watch", "nodes/N7"),
]


def end_path(path, end):
    """A connector end of typed_diagram: a node's name, a part's path below
    the diagram ("connectedNodes/T1"), or None."""
    if not end:
        return None
    return path + "/" + end if "/" in end else path + "/nodes/" + end


def typed_diagram(path, kind, nodes, connected, connectors, labels, properties=(), item_refs=()):
    """The entries of a diagram of the type from its tables: nodes (name,
    type, x, y, width, height), connected nodes (name, type, owner, x, y,
    width, height), connectors (name, type, from, to, end, start of their
    one segment named like them; an end a node's name, a part's path or
    None), labels (name,
    type, value, owner path), properties (owner path, name, value) and
    item references (name, label name, the item's name, its type), each
    naming its label's whole text."""
    return [
        entry(path, "Graph", name=path.rsplit("/", 1)[-1], type=kind, project=PROJECT, system=SYSTEM),
    ] + [
        part(path, path + "/nodes/" + name, "Node", type=t, x=x, y=y, sizeX=w, sizeY=h)
        for name, t, x, y, w, h in nodes
    ] + [
        part(path, path + "/connectedNodes/" + name, "ConnectedNode", type=t, x=x, y=y, sizeX=w,
             sizeY=h, **{"from": path + "/" + owner})
        for name, t, owner, x, y, w, h in connected
    ] + [
        part(path, path + "/connectors/" + name, "Connector", type=t, width=1.0, endX=end[0],
             endY=end[1], to=end_path(path, to), **{"from": end_path(path, start)})
        for name, t, start, to, end, _ in connectors
    ] + [
        part(path, path + "/segments/" + name, "Segment", startX=first[0], startY=first[1],
             connector=path + "/connectors/" + name, previous=None, next=None)
        for name, _, _, _, _, first in connectors
    ] + [
        part(path, path + "/labels/" + name, "CompLabel", type=t, value=value,
             component=path + "/" + owner)
        for name, t, value, owner in labels
    ] + [
        entry(path + "/" + owner + "/properties/" + name, "PropertyValue", name=name, value=value,
              object=path + "/" + owner)
        for owner, name, value in properties
    ] + [
        part(path, path + "/compItemRefs/" + name, "CompItemRef", nameBegin=-1, nameLength=-1,
             spacedName=spaced, initialScope=0, initialType=t, component=path + "/" + owner,
             label=path + "/labels/" + label, item=None, qualItem=None, qualifyingRef=None)
        for labels_by_name in [{l[0]: l[3] for l in labels}]
        for name, label, spaced, t in item_refs
        for owner in [labels_by_name[label]]
    ]


ENTRIES += typed_diagram(ORDER_STATES, "std", ORDER_STATES_NODES,
                         [(n, t, "nodes/" + o, x, y, w, h) for n, t, o, x, y, w, h in ORDER_STATES_CONNECTED],
                         ORDER_STATES_CONNECTORS, ORDER_STATES_LABELS)

# A data flow, a message generalization and a use case diagram beside
# OrderStates, in the tables of typed_diagram.
PAYMENTS = SYSTEM_VERSION + "/states/Payments"
MESSAGES = SYSTEM_VERSION + "/states/Messages"
SHOP = SYSTEM_VERSION + "/states/Shop"
ENTRIES += typed_diagram(
    PAYMENTS, "dfd",
    [("N1", "data_proc", 220.0, 22.0, 120.0, 40.0), ("N2", "data_store", 235.0, 200.0, 90.0, 40.0),
     ("N3", "dfd_actor", 0.0, 22.0, 80.0, 40.0), ("N4", "dfd_anchor", 400.0, 40.0, 4.0, 4.0),
     ("N5", "data_vertex", 400.0, 200.0, 1.0, 1.0)],
    [],
    [("C1", "data_flow", "N3", "N1", (280.0, 42.0), (80.0, 42.0)),
     ("C2", "update_flow", "N1", "N2", (280.0, 200.0), (280.0, 42.0)),
     ("C3", "ctrl_flow", "N1", "N4", (400.0, 42.0), (280.0, 42.0)),
     ("C4", "result_flow", "N2", "N3", (40.0, 62.0), (245.0, 200.0))],
    [("L1", "name", "Pay", "nodes/N1"), ("L2", "name", "Ledger", "nodes/N2"),
     ("L3", "name", "Bank", "nodes/N3"), ("L4", "name", "amount, date", "segments/C1")])
ENTRIES += typed_diagram(
    MESSAGES, "mgd",
    [("N1", "message_def", 40.0, 40.0, 120.0, 40.0), ("N2", "message_def", 40.0, 200.0, 120.0, 40.0),
     ("N3", "message_gen", 90.0, 140.0, 20.0, 1.0), ("N4", "message_def", 40.0, 320.0, 120.0, 40.0)],
    [],
    [("C1", "message_gen_conn", "N1", "N3", (100.0, 140.0), (100.0, 80.0)),
     ("C2", "message_gen_conn", "N3", "N2", (100.0, 200.0), (100.0, 141.0)),
     ("C3", "message_gen_conn", None, "N2", (100.0, 240.0), (100.0, 320.0))],
    [("L1", "name", "Msg", "nodes/N1"), ("L2", "name", "Ping", "nodes/N2"),
     ("L3", "name", "Pong", "nodes/N4")])
ENTRIES += typed_diagram(
    SHOP, "ucd",
    [("N1", "use_case", 200.0, 10.0, 120.0, 40.0), ("N2", "ucd_actor", 20.0, 40.0, 30.0, 50.0),
     ("N3", "note", 200.0, 240.0, 120.0, 40.0), ("N4", "use_case", 200.0, 160.0, 120.0, 40.0)],
    [],
    [("C1", "und_com_assoc", "N2", "N1", (260.0, 30.0), (50.0, 60.0)),
     ("C2", "dir_com_assoc", "N2", "N4", (260.0, 180.0), (50.0, 90.0)),
     ("C3", "use_case_gen", "N4", "N1", (260.0, 30.0), (260.0, 180.0))],
    [("L1", "name", "Buy", "nodes/N1"), ("L2", "name", "Client", "nodes/N2"),
     ("L3", "note_text", "hint", "nodes/N3"), ("L4", "name", "Pay", "nodes/N4")],
    [("connectors/C3", "gen_stereotype", "extends")])

# A collaboration and a sequence diagram beside them: messages on a link's
# segment, one with its kind, direction, predecessor and sequence; three
# lifelines with events of each kind, an activation box and a termination.
CHECKOUT = SYSTEM_VERSION + "/states/Checkout"
ORDERING = SYSTEM_VERSION + "/states/Ordering"
ENTRIES += typed_diagram(
    CHECKOUT, "cod",
    [("N1", "instance", 40.0, 40.0, 120.0, 50.0), ("N2", "instance", 440.0, 40.0, 120.0, 50.0),
     ("N3", "cod_actor", 40.0, 200.0, 30.0, 50.0), ("N4", "nary_link", 440.0, 200.0, 90.0, 40.0)],
    [("CN1", "cod_message", "segments/C1", 230.0, 40.0, 35.0, 10.0),
     ("CN2", "cod_message", "segments/C1", 340.0, 40.0, 35.0, 10.0)],
    [("C1", "link", "N1", "N2", (440.0, 50.0), (160.0, 50.0)),
     ("C2", "aggr_link", "N1", "N2", (440.0, 82.0), (160.0, 82.0)),
     ("C3", "qualif_link", "N1", "N4", (485.0, 220.0), (100.0, 90.0)),
     ("C4", "nary_link_conn", "N4", "N2", (500.0, 90.0), (485.0, 220.0))],
    [("L1", "name_type", "a:Account", "nodes/N1"), ("L2", "name_type", ":Cart", "nodes/N2"),
     ("L3", "name", "Clerk", "nodes/N3"), ("L4", "role_start", "buyer", "connectors/C1"),
     ("L5", "qualifier", "id", "connectors/C3"),
     ("L6", "event", "1.2/3: r := put(x, y)", "connectedNodes/CN1"),
     ("L7", "event", "get()", "connectedNodes/CN2")],
    [("connectors/C1", "link_start_stereotype", "owns"),
     ("connectedNodes/CN1", "msg_direction", "forward"), ("connectedNodes/CN1", "msg_type", "flat"),
     ("connectedNodes/CN1", "msg_pred", "1.2"), ("connectedNodes/CN1", "msg_seq_expr", "3")])
ENTRIES += typed_diagram(
    ORDERING, "etd",
    [("N1", "etd_initiator", 100.0, 100.0, 3.0, 200.0), ("N2", "etd_object", 300.0, 100.0, 3.0, 200.0),
     ("N3", "etd_object", 500.0, 100.0, 3.0, 200.0), ("N4", "etd_timing_constr", 50.0, 168.0, 4.0, 4.0),
     ("N5", "note", 600.0, 300.0, 120.0, 40.0)],
    [("CN1", "in_scope_region", "nodes/N2", 299.0, 140.0, 5.0, 90.0),
     ("CN2", "object_termination", "nodes/N3", 0.0, 0.0, 30.0, 30.0)],
    [("C1", "etd_event", "N1", "N2", (301.5, 150.0), (101.5, 150.0)),
     ("C2", "etd_event", "N2", "N1", (101.5, 200.0), (301.5, 200.0)),
     ("C3", "etd_event", "N2", "N3", (501.5, 80.0), (301.5, 80.0))],
    [("L1", "name_type", "c:Customer", "nodes/N1"), ("L2", "name_type", "a:Account", "nodes/N2"),
     ("L3", "name_type", ":Cart", "nodes/N3"), ("L4", "timing_constraint", "< 2 s", "nodes/N4"),
     ("L5", "note_text", "paid", "nodes/N5"), ("L6", "event", "order(n)", "segments/C1")],
    [("connectors/C2", "msg_type", "return"), ("connectors/C3", "msg_type", "asynchronous")])

# The type tables' custom files "stand_types", "db_types", "lang_types" and
# "db_binding" (name and type the same word) on the project, Main 1 and
# Billing, empty like the customization files above.
TYPE_TABLE_FILES = [(level, word) for level in (PROJECT, CONFIG_VERSION, SYSTEM_VERSION)
                    for word in ("stand_types", "db_types", "lang_types", "db_binding")]
ENTRIES += custom_file_entries(TYPE_TABLE_FILES)

# A second project Proj2 with its configuration Main and that configuration's
# version 1, and Main 1's version of the phase Design with its link. No list
# that other tests read holds them: the variant "second project" adds Proj2
# to the corporate's project list and the link to Main 1's link list. Proj2,
# its version of Main and Main 1's Design have the knowledge databases' four
# custom files, empty like the ones above.
PROJECT_2 = "Corp/Proj2"
PROJECT_2_CONFIG = PROJECT_2 + "/Main"
PROJECT_2_VERSION = PROJECT_2_CONFIG + "/1"
DESIGN_IN_MAIN_1 = CONFIG_VERSION + "/Design"
ENTRIES += [
    entry(PROJECT_2, "Project", name="Proj2", upperLevel=CORPORATE,
          configList=PROJECT_2 + "/configs"),
    entry(PROJECT_2 + "/configs", "ConfigList", project=PROJECT_2, configs=[PROJECT_2_CONFIG]),
    entry(PROJECT_2_CONFIG, "Config", name="Main", project=PROJECT_2,
          configVersionList=PROJECT_2_CONFIG + "/versions"),
    entry(PROJECT_2_CONFIG + "/versions", "ConfigVersionList", project=PROJECT_2,
          config=PROJECT_2_CONFIG, configVersions=[PROJECT_2_VERSION]),
    entry(PROJECT_2_VERSION, "ConfigVersion", name="Main", object=PROJECT_2_CONFIG,
          status=FROZEN, project=PROJECT_2, config=PROJECT_2_CONFIG),
    entry(DESIGN_IN_MAIN_1, "PhaseVersion", name="Design", type="Design",
          object=PROJECT + "/Design", status=FROZEN, project=PROJECT,
          phase=PROJECT + "/Design", config=PROJECT + "/Main"),
    entry(CONFIG_VERSION + "/links/Design", "ConfigPhaseLink", configVersion=CONFIG_VERSION,
          phase=PROJECT + "/Design", phaseVersion=DESIGN_IN_MAIN_1, project=PROJECT),
] + custom_file_entries([(level, word) for level in (PROJECT_2, PROJECT_2_VERSION, DESIGN_IN_MAIN_1)
                         for word in ("opendefs", "openlocs", "propdefs", "proplocs")])
VARIANTS["second project"] = [
    ["Corp/projects", "projects", [PROJECT, "Corp/Other Project", PROJECT_2]],
    [CONFIG_VERSION + "/links", "phaseVersionLinks",
     [CONFIG_VERSION + "/links/Analysis", CONFIG_VERSION + "/links/Design"]],
]

# Diagrams that a scenario adds to Billing's version ("repository":
# {"diagrams": [DIAGRAM, ...]}), such as a benchmark's generated class
# diagram: a DIAGRAM holds its "name" and "type" and the tables of
# typed_diagram ("nodes", "connected", "connectors", "labels", "itemRefs",
# "properties"; each may be absent). Directly below the version, each is
# one of its local file versions, found by its name and type.
def scenario_diagram_path(diagram):
    return SYSTEM_VERSION + "/" + diagram["name"]


def scenario_diagrams(diagrams):
    return [e for d in diagrams for e in typed_diagram(
        scenario_diagram_path(d), d["type"], d.get("nodes", []), d.get("connected", []),
        d.get("connectors", []), d.get("labels", []), d.get("properties", []),
        d.get("itemRefs", []))]


def class_definition_path(definition):
    return SYSTEM_VERSION + "/" + definition["name"]


def class_definitions(classes):
    """The entries of the class definitions a scenario's "classes" gives,
    each {"name", "attributes": [TEXT, ...], "operations": [[TEXT,
    [PARAMETER, ...]], ...]}: per class a matrix of Billing named by its
    file (type "cdm") as Stock is, one attribute row a text and one method
    row an operation, its parameters the row's cells. A text is the label's
    value as the matrix stores it: an operation's without its parameters
    between the parentheses."""
    entries = []
    for c in classes:
        name = c["name"]
        path, file = class_definition_path(c), FILES + "/" + name
        entries += [entry(file, "File", name=name, type="cdm", fileClass=1, project=PROJECT,
                          system=SYSTEM, item=None),
                    entry(path, "Matrix", name=name, type="cdm", project=PROJECT, system=SYSTEM,
                          file=file)]
        rows = [("attribute", text, []) for text in c.get("attributes", [])] + [
            ("method", text, parameters) for text, parameters in c.get("operations", [])]
        row_path = lambda i: path + "/rows/R%d" % (i + 1) if 0 <= i < len(rows) else None
        for i, (kind, text, parameters) in enumerate(rows):
            entries.append(part(path, row_path(i), "Row", type=kind, height=12.0,
                                previous=row_path(i - 1), next=row_path(i + 1)))
            entries.append(part(path, path + "/labels/R%d" % (i + 1), "CompLabel", type="name_type",
                                value=text, component=row_path(i)))
            cell_path = lambda k: (path + "/cells/R%dC%d" % (i + 1, k + 1)
                                   if 0 <= k < len(parameters) else None)
            for k, parameter in enumerate(parameters):
                entries.append(part(path, cell_path(k), "Cell", type="parameter", width=40.0,
                                    row=row_path(i), previous=cell_path(k - 1),
                                    next=cell_path(k + 1)))
                entries.append(part(path, path + "/labels/R%dC%d" % (i + 1, k + 1), "CompLabel",
                                    type="name_type", value=parameter, component=cell_path(k)))
    return entries

# The document structure Manual, apart from Billing's file versions: three
# sections in the order M1, M2, M3, each named by the "sectionName" label of
# its one cell. M1 "1 Intro" and M2 "2_Design" carry an item reference of
# their name, M3 "3 Build" none; M2 and M3 have the indentation 1 and "2nd".
MANUAL = SYSTEM_VERSION + "/documents/Manual"
MANUAL_SECTIONS = [("M1", "1 Intro", True, None), ("M2", "2_Design", True, "1"),
                   ("M3", "3 Build", False, "2nd")]
ENTRIES += [
    entry(MANUAL, "Matrix", name="Manual", type="dsm", project=PROJECT, system=SYSTEM, file=None),
] + [
    part(MANUAL, MANUAL + "/rows/" + row, "Row", type="section", height=10.0,
         previous=MANUAL + "/rows/" + MANUAL_SECTIONS[i - 1][0] if i else None,
         next=MANUAL + "/rows/" + MANUAL_SECTIONS[i + 1][0] if i + 1 < len(MANUAL_SECTIONS) else None)
    for i, (row, _, _, _) in enumerate(MANUAL_SECTIONS)
] + [
    part(MANUAL, MANUAL + "/cells/" + row, "Cell", type="section", width=100.0,
         row=MANUAL + "/rows/" + row, previous=None, next=None)
    for row, _, _, _ in MANUAL_SECTIONS
] + [
    part(MANUAL, MANUAL + "/labels/" + row, "CompLabel", type="sectionName", value=name,
         component=MANUAL + "/cells/" + row)
    for row, name, _, _ in MANUAL_SECTIONS
] + [
    part(MANUAL, MANUAL + "/compItemRefs/" + row, "CompItemRef", nameBegin=-1, nameLength=-1,
         spacedName=name, initialScope=0, initialType="section", component=MANUAL + "/cells/" + row,
         label=MANUAL + "/labels/" + row, item=None, qualItem=None, qualifyingRef=None)
    for row, name, named, _ in MANUAL_SECTIONS if named
] + [
    entry(MANUAL + "/rows/%s/properties/indentation" % row, "PropertyValue", name="indentation",
          value=indentation, object=MANUAL + "/rows/" + row)
    for row, _, _, indentation in MANUAL_SECTIONS if indentation is not None
]

# The main job's face of Billing (a scenario asks for it with "variants":
# ["main job"]): the eight diagrams of the types it prints, each found in
# Billing by the name and type of its file ("localTo" makes a diagram below
# a folder one of the version's local file versions); the communication
# diagram Flow takes the file "Sales/Flow" from the empty Accounts.
MAIN_JOB_DIAGRAMS = [("Orders", "cad", ORDERS), ("Sales/Flow", "ccd", FLOW),
                     ("Checkout", "cod", CHECKOUT), ("Payments", "dfd", PAYMENTS),
                     ("Ordering", "etd", ORDERING), ("Messages", "mgd", MESSAGES),
                     ("OrderStates", "std", ORDER_STATES), ("Shop", "ucd", SHOP)]
VARIANTS["main job"] = [[path, "localTo", SYSTEM_VERSION]
                        for _, _, path in MAIN_JOB_DIAGRAMS if path != ORDERS] + [
    [FLOW, "file", FLOW_FILE], [SYSTEM_VERSION + "/Accounts", "file", None]]
# Every file version the main job lists has a file, as in a repository, of
# the name and type the version answers to without one, so that the listing
# can name each version's type (two of them are named Payments). Outside
# the job's face these files belong to no system, so no other lookup meets
# them.
_MAIN_JOB_FILE_DATA = {(path, field): value for path, field, value in VARIANTS["main job"]}
_MAIN_JOB_PATHS = {path for _, _, path in MAIN_JOB_DIAGRAMS}
MAIN_JOB_OWN_FILES = [
    (e["path"], e["data"]["name"], e["data"]["type"], 2 if e["class"] == "Graph" else 1)
    for e in ENTRIES
    if e["class"] in ("Graph", "Matrix")
    and (e["path"].rsplit("/", 1)[0] == SYSTEM_VERSION or e["path"] in _MAIN_JOB_PATHS)
    and _MAIN_JOB_FILE_DATA.get((e["path"], "file"), e["data"].get("file")) is None]
ENTRIES += [
    entry(FILES + "/%s.%s" % (name, kind), "File", name=name, type=kind, fileClass=file_class,
          project=PROJECT, system=None, item=None)
    for _, name, kind, file_class in MAIN_JOB_OWN_FILES
]
VARIANTS["main job"] += [
    change
    for path, name, kind, _ in MAIN_JOB_OWN_FILES
    for change in ([path, "file", FILES + "/%s.%s" % (name, kind)],
                   [FILES + "/%s.%s" % (name, kind), "system", SYSTEM])
]

# A working external version of Billing's whose file is named beyond ASCII,
# as a German team names its files (last, so that no other object's
# identifier changes).
ENTRIES += [
    entry(FILES + "/Umlaut", "File", name="\u00dcse Case Model", type="txt", fileClass=3,
          project=PROJECT, system=SYSTEM, item=None),
    entry(EXTERNAL_FILES + "/Umlaut", "ExternalFileVersion", versionNumber="2", status=1,
          project=PROJECT, system=SYSTEM, file=FILES + "/Umlaut", context=WORKING_CONFIG_VERSION,
          contents="Umlaut as the repository keeps it\n"),
]
