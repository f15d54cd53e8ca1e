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
system version. Objects that exist only to be loaded whole sit under
"images/".
"""

SYSTEM_VERSION = "Corp/Proj/Main/1/Analysis/Billing"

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
    return {"path": path, "class": cls, "data": data, "values": values or {}}


ENTRIES = [
    entry("Corp", "Corporate", name="Corp"),
    entry("Corp/Proj", "Project", name="Proj"),
    entry("Corp/Proj/Main", "Config", name="Main"),
    entry("Corp/Proj/Main/1", "ConfigVersion", name="Main", version="1"),
    entry("Corp/Proj/Analysis", "Phase", name="Analysis", type="Analysis"),
    entry("Corp/Proj/Main/1/Analysis", "PhaseVersion", name="Analysis", type="Analysis"),
    entry("Corp/Proj/Billing", "System", name="Billing", type="system"),
    entry(SYSTEM_VERSION, "SystemVersion", name="Billing", type="system"),
] + [
    entry(SYSTEM_VERSION + "/" + name, cls, name=name, type=kind)
    for name, cls, kind in DIAGRAMS
] + [
    entry(SYSTEM_VERSION + "/Orders/Segment1", "Segment", name="Segment1",
          diagram=SYSTEM_VERSION + "/Orders"),
    entry("images/Version", "Version"),
    entry("images/ExternalFileVersion", "ExternalFileVersion"),
    entry("images/CustomFileVersion", "CustomFileVersion"),
    entry("images/GroupFileSelector", "GroupFileSelector"),
    entry("images/MergeLinkList", "MergeLinkList"),
    entry("images/ItemFinder", "ItemFinder"),
    entry("images/ItemProperties", "ItemProperties"),
    entry("images/Role", "Role", name="Reviewer"),
]
