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
"properties/" and "itemRefs/", its declarations under "workItems/"; the
items below the phase version under "items/", the configuration version's
link to its phase version under "links/". Objects that exist only to be
loaded whole sit under "images/".

Every object's text is the last part of its path and its corporate is
"Corp" (the corporate's own is nil). An object under the project has the
project as its security level, any other (the project too) the corporate,
the corporate none; access control governs every action, and only the
corporate and the project have rights set. Every version is number 1,
working, created at CREATED and updated at UPDATED, and a level's version
names its level; a link is fixed (status 1 too).

No image names its own object, and no two images name each other but the
items LoopA and LoopB, which qualify each other: a client that holds both
proxies at once keeps them alive for good, so only a test that means to meet
the cycle holds both.
"""

SYSTEM_VERSION = "Corp/Proj/Main/1/Analysis/Billing"
ORDERS = SYSTEM_VERSION + "/Orders"
CORPORATE = "Corp"
PROJECT = "Corp/Proj"
PHASE_VERSION = "Corp/Proj/Main/1/Analysis"
ITEMS = PHASE_VERSION + "/items"
EVERY_ACTION = 0x3FF
CREATED = 1200000000
UPDATED = 1200003600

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


ENTRIES = [
    entry("Corp", "Corporate", name="Corp"),
    entry("Corp/Proj", "Project", name="Proj"),
    entry("Corp/Proj/Main", "Config", name="Main"),
    entry("Corp/Proj/Main/1", "ConfigVersion", name="Main", object="Corp/Proj/Main"),
    entry("Corp/Proj/Analysis", "Phase", name="Analysis", type="Analysis"),
    entry(PHASE_VERSION, "PhaseVersion", name="Analysis", type="Analysis",
          object="Corp/Proj/Analysis"),
    entry("Corp/Proj/Billing", "System", name="Billing", type="system"),
    entry(SYSTEM_VERSION, "SystemVersion", name="Billing", type="system",
          object="Corp/Proj/Billing"),
] + [
    entry(SYSTEM_VERSION + "/" + name, cls, name=name, type=kind)
    for name, cls, kind in DIAGRAMS
] + [
    entry(SYSTEM_VERSION + "/Orders/Segment1", "Segment", name="Segment1",
          diagram=SYSTEM_VERSION + "/Orders"),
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
    entry("Corp/Proj/Main/1/links/Analysis", "ConfigPhaseLink"),
]
