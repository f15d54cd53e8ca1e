"""The fixture repository of the test peer: repository objects by identifier,
their state images, the answers of repository operations, and the faults a
test asks for.

An object's identifier: its class name, a counter unique in the fixture, the
repository's implementation id as first user word, a second user word of its
own, and fixed host and time words. Its state image is one XDR record per
section, each written as one fragment: the section tag (a class name of the
object's hierarchy), then that section's fields. Which sections an image has
and in which order follows from BASES; the fields of each section come from
FIELDS, their values from the object.

The scenario may hold
    "repository": {"implementation": N,   (the first user word; 0x00070001)
                   "faults": [FAULT, ...]}
and "properties": [[PATH, NAME, VALUE], ...], properties of fixture objects
beyond the table's (a "fileSystemPath", say), and "data": [[PATH, FIELD,
VALUE], ...], plain data of fixture objects replaced (a name, say), after
the data of each of its "variants" (names of fixture_repository.VARIANTS,
in the repository object), and "diagrams": [DIAGRAM, ...], diagrams added
to the fixture (fixture_repository.scenario_diagrams), and "classes":
[CLASS, ...], class definitions added to Billing
(fixture_repository.class_definitions). A FAULT
names an object ("object": its path or counter), a "kind", and, with
"once": true, applies to one use only. Kinds that change the object's image
(wherever it is packed: as the answer of operation 0 or behind a reference):
    "extra_fields"     "fields" ([[type, value], ...]; an int and a string
                       when absent) after the fields of "section" (of every
                       section when absent)
    "unknown_section"  a section "tag" ("Unknown") with "fields" ([]) right
                       after the section "after" (the first when absent)
    "out_of_order"     the section "section" (the last when absent) moved to
                       the front
    "truncated"        the record of "section" (the last when absent) loses
                       its last "cut" bytes (4); its header gives the shorter
                       length and the records after it follow
    "empty_image"      no sections at all
Kinds that change replies:
    "cut_results"      the result record of loadProperties on the object ends
                       inside its item references: after their count and the
                       first 8 bytes of the first one's identifier (an object
                       with item references only); that of loadGraph or
                       loadMatrix on the diagram loses its last "cut" bytes
                       (4)
    "message"          replies to calls on the object carry [severity (2),
                       number, text] in their message list
    "stale"            replies to calls on any fixture object carry a delta of
                       kind 3 for the object
    "destroyed"        the same with kind 4
With "target" (a path or counter) only the replies to calls on that object
carry them. Calls on objects outside the fixture (the broker's, say) never do.

Handlers of repository operations register with @handles(interface, op);
they build their results with a Results, whose references carry the
referenced objects' images. The properties of a property object are the
PropertyValue objects whose "object" is it, its item references the
PropertyItemRef objects whose "object" is it, both in table order. The
parts of a graph or matrix that loadGraph and loadMatrix answer are the
objects of each part class whose DiagramPart "diagram" is it, then the
properties of those parts (the diagram's own come with loadProperties). What a download of an object's contents sends, when the scenario's
"file" object does not say, is the "contents" of the fixture object that the
file request names (see contents_of).
"""

import struct
import threading

import fixture_repository
from orbwire import Packer, Unpacker, mark_record, pack_obid, unpack_obid

DEFAULT_IMPLEMENTATION = 0x00070001
HOST = 0x0A000007
TIME = 1200000000

# Every repository interface with its proxy bases in declaration order; a
# "virtual " prefix marks a virtual base. "RemoteFile" is the remote-file
# proxy, which brings a section of its own.
BASES = {
    "Cell": ("MatrixComponent",),
    "CompItemRef": ("DiagramPart",),
    "CompLabel": ("DiagramPart",),
    "Component": ("DiagramPart",),
    "ConnectedNode": ("GraphComponent",),
    "Connector": ("Component",),
    "Controlled": ("PropertyObject",),
    "ControlledClass": ("Controlled",),
    "ControlledList": ("ControlledObject",),
    "ControlledObject": ("Controlled",),
    "CustomFile": ("Versionable",),
    "CustomFileList": ("ControlledList",),
    "CustomFileVersion": ("RemoteFile", "Version"),
    "CustomFileVersionList": ("VersionList",),
    "CustomLevel": ("virtual ControlledObject",),
    "CustomLevelVersion": ("virtual ControlledObject",),
    "Diagram": ("FileVersion", "ItemKeeper"),
    "DiagramPart": ("PropertyObject",),
    "ExternalFileVersion": ("FileVersion", "RemoteFile"),
    "ExternalLink": ("ControlledObject",),
    "ExternalLinkList": ("ControlledList",),
    "File": ("Versionable",),
    "FileList": ("ControlledList",),
    "FilePropertyReference": ("PropertyReference",),
    "FileSelector": (),
    "FileVersion": ("Version",),
    "FileVersionList": ("VersionList",),
    "Graph": ("Diagram",),
    "GraphComponent": ("Component",),
    "Group": ("Versionable",),
    "GroupFileLink": ("RepositoryObject",),
    "GroupFileSelector": ("FileSelector", "RepositoryObject"),
    "GroupFilter": ("RepositoryObject",),
    "GroupGroupLink": ("RepositoryObject",),
    "GroupItemSelector": ("ItemSelector", "RepositoryObject"),
    "GroupList": ("ControlledList",),
    "GroupVersion": ("Version",),
    "GroupVersionList": ("VersionList",),
    "Item": ("RepositoryObject",),
    "ItemFinder": (),
    "ItemKeeper": ("ItemFinder",),
    "ItemProperties": (),
    "ItemPropertyReference": ("PropertyReference",),
    "ItemSelector": (),
    "LevelCustomFileLink": ("ControlledObject",),
    "LevelCustomFileLinkList": ("ControlledList",),
    "LinkList": ("ControlledList",),
    "LinkObject": ("ControlledObject",),
    "Matrix": ("Diagram",),
    "MatrixComponent": ("Component",),
    "MergeLink": ("PropertyObject",),
    "MergeLinkList": (),
    "Node": ("GraphComponent",),
    "PropertyItemRef": ("RepositoryObject",),
    "PropertyObject": ("RepositoryObject",),
    "PropertyReference": ("ControlledObject",),
    "PropertyReferenceList": ("ControlledList",),
    "PropertyReferenceStore": ("PropertyObject",),
    "PropertyValue": ("RepositoryObject",),
    "RepositoryObject": (),
    "Role": ("PropertyObject",),
    "RoleRight": ("RepositoryObject",),
    "Row": ("MatrixComponent",),
    "SecurityLevel": ("virtual ControlledObject",),
    "Segment": ("GraphComponent",),
    "User": ("PropertyObject",),
    "UserRoleLink": ("PropertyObject",),
    "Version": ("virtual ControlledObject",),
    "Versionable": ("virtual ControlledObject",),
    "VersionList": ("ControlledList",),
    "WorkItem": ("PropertyObject",),
    # The structure levels.
    "Corporate": ("CustomLevel", "CustomLevelVersion", "SecurityLevel"),
    "Project": ("CustomLevel", "CustomLevelVersion", "SecurityLevel"),
    "Config": ("CustomLevel", "Versionable"),
    "Phase": ("CustomLevel", "Versionable"),
    "System": ("CustomLevel", "Versionable"),
    "ConfigVersion": ("CustomLevelVersion", "Version"),
    "PhaseVersion": ("CustomLevelVersion", "ItemFinder", "Version"),
    "SystemVersion": ("CustomLevelVersion", "ItemKeeper", "Version"),
    "SavedGroupVersion": ("ControlledObject", "ItemKeeper"),
    "Model": ("virtual ControlledObject",),
    "ProjectList": ("ControlledList",),
    "ConfigList": ("ControlledList",),
    "PhaseList": ("ControlledList",),
    "SystemList": ("ControlledList",),
    "SystemCorporateLinkList": ("ControlledList",),
    "SystemFileReferenceList": ("ControlledList",),
    "ModelList": ("ControlledList",),
    "ConfigVersionList": ("VersionList",),
    "PhaseVersionList": ("VersionList",),
    "SystemVersionList": ("VersionList",),
    "ConfigPhaseLink": ("LinkObject",),
    "PhaseSystemLink": ("LinkObject",),
    "SystemFileLink": ("LinkObject",),
    "SystemGroupLink": ("LinkObject",),
    "ConfigPhaseLinkList": ("LinkList",),
    "PhaseSystemLinkList": ("LinkList",),
    "SystemFileLinkList": ("LinkList",),
    "SystemGroupLinkList": ("LinkList",),
    "SystemCorporateLink": ("ControlledObject",),
    "SystemFileReference": ("ControlledObject",),
    "CorporateGroup": ("ControlledObject",),
    "CorporateGroupVersion": ("ControlledObject",),
    "SavedGroup": ("ControlledObject",),
    "SavedGroupFileLink": ("RepositoryObject",),
    "RemoteFile": (),
}

# The fields of each section in declaration order, as (type, name) or (type,
# name, default); a section not listed carries its tag alone. Types: "int",
# "long", "enum" (XDR int), "uint", "float", "date" (seconds), "string",
# "version" and "location" (XDR strings), "pathname" ([directory, base,
# extension]), "ref" (an identifier: a fixture path, None for nil, or an
# OBID dict), and "T[]" for a sequence of T.
FIELDS = {
    "RepositoryObject": [("string", "text"), ("ref", "corporate")],
    "PropertyValue": [("string", "name"), ("string", "value"), ("ref", "object")],
    "PropertyItemRef": [("int", "nameBegin"), ("int", "nameLength"), ("string", "spacedName"),
                        ("enum", "initialScope"), ("string", "initialType"), ("ref", "object"),
                        ("ref", "property"), ("ref", "item")],
    "Controlled": [("uint", "controlledActions"), ("int", "hasRights"),
                   ("ref", "securityLevel")],
    "ControlledClass": [("string", "classId"), ("string", "name")],
    "ControlledList": [("int", "hasNewChildRights"), ("ref", "owner"), ("ref[]", "objects")],
    "Versionable": [("ref", "versionList")],
    "Version": [("version", "versionNumber"), ("string", "versionName"), ("enum", "status"),
                ("string", "comments"), ("date", "createTime"), ("date", "updateTime"),
                ("date", "freezeTime"), ("string", "creator"), ("string", "updator"),
                ("ref", "object"), ("ref", "mergeLinkList"), ("ref", "baseVersion")],
    "VersionList": [("ref", "object")],
    "MergeLink": [("string", "comments"), ("date", "createTime"), ("string", "creator")],
    "MergeLinkList": [("string", "text"), ("ref", "corporate")],
    "LinkObject": [("enum", "status")],
    "Item": [("string", "name"), ("string", "type"), ("ref", "project"), ("ref", "qualifier")],
    "WorkItem": [("string", "name"), ("string", "type"), ("enum", "scope"), ("enum", "status"),
                 ("date", "createTime"), ("date", "updateTime"), ("ref", "project"),
                 ("ref", "item"), ("ref", "owner")],
    "File": [("string", "name"), ("string", "type"), ("enum", "fileClass"), ("ref", "project"),
             ("ref", "system"), ("ref", "item"), ("ref", "fileVersionList")],
    "FileList": [("ref", "project"), ("ref", "system"), ("ref[]", "files")],
    "FileVersion": [("int", "inCorporate"), ("ref", "project"), ("ref", "system"), ("ref", "file"),
                    ("ref", "config"), ("ref", "phase"), ("ref", "baseFileVersion")],
    "FileVersionList": [("ref[]", "fileVersions"), ("ref", "file"), ("ref", "system"),
                        ("ref", "project")],
    "ExternalLink": [("pathname", "path", (".", "", "")), ("string", "name"), ("string", "type"),
                     ("ref", "system"), ("ref", "systemVersion"), ("ref", "project")],
    "ExternalLinkList": [("ref[]", "externalLinks"), ("ref", "systemVersion"), ("ref", "system"),
                         ("ref", "project")],
    "FileSelector": [("string", "itemType"), ("string", "fileTypes")],
    "ItemSelector": [("string", "fileType"), ("string", "itemType"), ("enum", "qualified")],
    "DiagramPart": [("ref", "project"), ("ref", "system"), ("ref", "diagram")],
    "Component": [("string", "type")],
    "Node": [("float", "x"), ("float", "y"), ("float", "sizeX"), ("float", "sizeY")],
    "ConnectedNode": [("float", "x"), ("float", "y"), ("float", "sizeX"), ("float", "sizeY"),
                      ("ref", "from")],
    "Connector": [("float", "width"), ("float", "endX"), ("float", "endY"), ("ref", "to"),
                  ("ref", "from")],
    "Segment": [("float", "startX"), ("float", "startY"), ("ref", "connector"),
                ("ref", "previous"), ("ref", "next")],
    "CompLabel": [("string", "type"), ("string", "value"), ("ref", "component")],
    "CompItemRef": [("int", "nameBegin"), ("int", "nameLength"), ("string", "spacedName"),
                    ("enum", "initialScope"), ("string", "initialType"), ("ref", "component"),
                    ("ref", "label"), ("ref", "item"), ("ref", "qualItem"),
                    ("ref", "qualifyingRef")],
    "Row": [("float", "height"), ("ref", "previous"), ("ref", "next")],
    "Cell": [("float", "width"), ("ref", "row"), ("ref", "previous"), ("ref", "next")],
    # Property references and item properties.
    "PropertyReference": [("string", "name"), ("string", "type"), ("ref", "project"),
                          ("ref", "system"), ("ref", "systemVersion")],
    "PropertyReferenceList": [("ref[]", "propertyReferences"), ("ref", "systemVersion"),
                              ("ref", "system"), ("ref", "project")],
    "PropertyReferenceStore": [("ref", "itemPropertyReference"), ("ref", "systemVersion"),
                               ("ref", "system"), ("ref", "project")],
    "FilePropertyReference": [("enum", "status"), ("ref", "referredFile")],
    "ItemPropertyReference": [("enum", "status"), ("ref", "referredObject"),
                              ("ref", "referredItem"), ("ref", "referenceStore")],
    "ItemProperties": [("string", "text"), ("ref", "corporate")],
    # Groups, their versions, filters, links and selectors.
    "Group": [("string", "name"), ("ref", "groupVersionList"), ("ref", "system"),
              ("ref", "project")],
    "GroupList": [("ref[]", "groups"), ("ref", "system"), ("ref", "project")],
    "GroupVersionList": [("ref[]", "groupVersions"), ("ref", "group"), ("ref", "system"),
                         ("ref", "project")],
    "GroupVersion": [("ref", "baseGroupVersion"), ("ref", "group"), ("ref", "system"),
                     ("ref", "phase"), ("ref", "project"), ("ref", "config")],
    "GroupFileLink": [("ref", "groupVersion"), ("ref", "file"), ("ref", "system"),
                      ("ref", "project")],
    "GroupGroupLink": [("ref", "groupVersion"), ("ref", "subgroup"), ("ref", "system"),
                       ("ref", "project")],
    "GroupFilter": [("enum", "filterType"), ("string", "namePattern"), ("string", "typePattern"),
                    ("string", "propName"), ("string", "propPattern"), ("ref", "groupVersion"),
                    ("ref", "project")],
    "GroupFileSelector": [("ref", "groupVersion"), ("ref", "project")],
    "GroupItemSelector": [("ref", "groupVersion"), ("ref", "project")],
    # The corporate, projects, configurations and phases, and their lists.
    "Corporate": [("string", "name"), ("string", "databaseHost"), ("string", "databaseServer"),
                  ("location", "databaseDirectory", "."), ("string", "databaseName"),
                  ("string", "databaseUser"), ("string", "databasePassword"),
                  ("string", "databaseVendor"), ("location", "location", "."),
                  ("string", "productRelease"), ("ref", "projectList"), ("ref", "modelList")],
    "Project": [("string", "name"), ("ref", "configList"), ("ref", "phaseList")],
    "ProjectList": [("ref[]", "projects")],
    "Config": [("string", "name"), ("ref", "project"), ("ref", "configVersionList")],
    "ConfigList": [("ref", "project"), ("ref[]", "configs")],
    "Phase": [("string", "name"), ("string", "type"), ("ref", "project"),
              ("ref", "phaseVersionList"), ("ref", "systemList"), ("ref", "next"),
              ("ref", "previous")],
    "PhaseList": [("ref", "project"), ("ref[]", "phases")],
    # Security levels, roles, rights and users.
    "SecurityLevel": [("ref", "upperLevel")],
    "Role": [("string", "name")],
    "RoleRight": [("enum", "type"), ("uint", "allowedActions"), ("uint", "prohibitedActions"),
                  ("ref", "object"), ("ref", "role")],
    "User": [("string", "name"), ("ref", "defaultRole")],
    "UserRoleLink": [("enum", "use"), ("ref", "user"), ("ref", "role"), ("ref", "level")],
    # Customization levels and custom files.
    "CustomLevel": [("ref", "customFileList")],
    "CustomLevelVersion": [("ref", "customLevel"), ("ref", "customFileVersionLinkList")],
    "LevelCustomFileLink": [("ref", "customLevelVersion"), ("ref", "customFile"),
                            ("ref", "customFileVersion")],
    "LevelCustomFileLinkList": [("ref", "customLevelVersion"),
                                ("ref[]", "customFileVersionLinks")],
    "CustomFile": [("string", "name"), ("string", "type"), ("ref", "customLevel"),
                   ("ref", "customFileVersionList")],
    "CustomFileList": [("ref", "customLevel"), ("ref[]", "customFiles")],
    "CustomFileVersion": [("ref", "customFile"), ("ref", "baseCustomFileVersion")],
    "CustomFileVersionList": [("ref", "customFile"), ("ref[]", "customFileVersions")],
    # Configuration versions, phase versions, systems, and the links and
    # lists between them.
    "ConfigVersion": [("ref", "project"), ("ref", "config"), ("ref", "phaseVersionLinkList"),
                      ("ref", "baseConfigVersion")],
    "ConfigVersionList": [("ref", "project"), ("ref", "config"), ("ref[]", "configVersions")],
    "ConfigPhaseLink": [("ref", "configVersion"), ("ref", "phase"), ("ref", "phaseVersion"),
                        ("ref", "project")],
    "ConfigPhaseLinkList": [("ref", "configVersion"), ("ref[]", "phaseVersionLinks")],
    "PhaseVersion": [("ref", "project"), ("ref", "phase"), ("ref", "config"),
                     ("ref", "systemVersionLinkList"), ("ref", "basePhaseVersion")],
    "PhaseVersionList": [("ref", "project"), ("ref", "phase"), ("ref[]", "phaseVersions")],
    "System": [("string", "name"), ("string", "type"), ("ref", "project"), ("ref", "phase"),
               ("ref", "item"), ("ref", "systemVersionList"), ("ref", "fileList"),
               ("ref", "groupList")],
    "SystemList": [("ref", "phase"), ("ref[]", "systems")],
    "SystemVersion": [("ref", "project"), ("ref", "system"), ("ref", "config"), ("ref", "phase"),
                      ("ref", "fileVersionLinkList"), ("ref", "fileVersionReferenceList"),
                      ("ref", "externalLinkList"), ("ref", "groupVersionLinkList"),
                      ("ref", "corporateGroupVersionLinkList"), ("ref", "propertyReferenceList"),
                      ("ref", "baseSystemVersion")],
    "SystemVersionList": [("ref", "project"), ("ref", "system"), ("ref[]", "systemVersions")],
    "PhaseSystemLink": [("ref", "phaseVersion"), ("ref", "system"), ("ref", "systemVersion"),
                        ("ref", "project")],
    "PhaseSystemLinkList": [("ref", "phaseVersion"), ("ref[]", "systemVersionLinks"),
                            ("ref", "project")],
    # What a system version holds through its lists; the file link list puts
    # its sequence third, the other three first.
    "SystemFileLink": [("ref", "file"), ("ref", "fileVersion"), ("ref", "systemVersion"),
                       ("ref", "system"), ("ref", "project")],
    "SystemFileLinkList": [("ref", "system"), ("ref", "systemVersion"),
                           ("ref[]", "fileVersionLinks"), ("ref", "project")],
    "SystemGroupLink": [("ref", "group"), ("ref", "groupVersion"), ("ref", "systemVersion"),
                        ("ref", "system"), ("ref", "project")],
    "SystemGroupLinkList": [("ref[]", "groupVersionLinks"), ("ref", "systemVersion"),
                            ("ref", "system"), ("ref", "project")],
    "SystemCorporateLink": [("ref", "corporateGroup"), ("ref", "corporateGroupVersion"),
                            ("ref", "systemVersion"), ("ref", "system"), ("ref", "project")],
    "SystemCorporateLinkList": [("ref[]", "corporateGroupVersionLinks"), ("ref", "systemVersion"),
                                ("ref", "system"), ("ref", "project")],
    "SystemFileReference": [("long", "status"), ("string", "name"), ("string", "type"),
                            ("ref", "referredFile"), ("ref", "referredSystem"),
                            ("ref", "referredConfigVersion"), ("ref", "systemVersion"),
                            ("ref", "system"), ("ref", "project")],
    "SystemFileReferenceList": [("ref[]", "fileReferences"), ("ref", "systemVersion"),
                                ("ref", "system"), ("ref", "project")],
    # Corporate groups, models and saved groups; their version numbers are
    # plain ints.
    "CorporateGroup": [("string", "name"), ("ref", "savedGroup"), ("ref", "project"),
                       ("ref", "corporate")],
    "CorporateGroupVersion": [("int", "versionNumber"), ("string", "comments"),
                              ("date", "createTime"), ("ref", "savedGroupVersion"),
                              ("ref[]", "fileVersions"), ("ref", "corporateGroup"),
                              ("ref", "corporate")],
    "Model": [("string", "name"), ("string", "type"), ("string", "creator"),
              ("date", "createTime"), ("int", "reserved"), ("date", "reserveTime"),
              ("string", "reserveUser"), ("string", "reserveComments")],
    "ModelList": [("ref[]", "models")],
    "SavedGroup": [("string", "name"), ("ref", "corporateGroup"), ("ref", "group"),
                   ("ref", "system"), ("ref", "project")],
    "SavedGroupVersion": [("int", "versionNumber"), ("string", "comments"),
                          ("date", "createTime"), ("string", "creator"), ("ref", "savedGroup"),
                          ("ref", "system"), ("ref", "project")],
    "SavedGroupFileLink": [("ref", "fileVersion"), ("ref", "savedGroupVersion"),
                           ("ref", "system"), ("ref", "project")],
}

TYPE_DEFAULTS = {"int": 0, "long": 0, "enum": 0, "uint": 0, "float": 0.0, "date": 0,
                 "string": "", "version": "", "location": "", "pathname": ("", "", ""),
                 "ref": None}

NIL_OBID = {"counter": 0, "host": 0, "time": 0, "class": "", "user1": 0, "user2": 0}


def section_order(cls, bases=BASES):
    """The section tags of an image of class cls, in the order its proxy reads
    them: each direct base's sections (a virtual base's only the first time
    this image meets it), then its own."""
    order = []
    virtuals = set()

    def walk(name):
        for base in bases[name]:
            virtual = base.startswith("virtual ")
            base = base.split()[-1]
            if virtual:
                if base in virtuals:
                    continue
                virtuals.add(base)
            walk(base)
        order.append(name)

    walk(cls)
    return order


def default_of(kind):
    return [] if kind.endswith("[]") else TYPE_DEFAULTS[kind]


class Changes:
    """How often the fixture's objects have changed: the look-up indexes
    hold while the count stays."""

    def __init__(self):
        self.count = 0

    def note(self):
        self.count += 1


class Data(dict):
    """An object's plain data, which counts each change it takes."""

    def __init__(self, changes, data):
        super().__init__(data)
        self.changes = changes

    def __setitem__(self, key, value):
        self.changes.note()
        super().__setitem__(key, value)

    def __delitem__(self, key):
        self.changes.note()
        super().__delitem__(key)

    def update(self, *args, **kwargs):
        self.changes.note()
        super().update(*args, **kwargs)

    def pop(self, *args):
        self.changes.note()
        return super().pop(*args)

    def popitem(self):
        self.changes.note()
        return super().popitem()

    def setdefault(self, key, default=None):
        self.changes.note()
        return super().setdefault(key, default)

    def clear(self):
        self.changes.note()
        super().clear()


class FixtureObject:
    """One object of the fixture: where it is (path), what it is (class), its
    plain data (name, type, ...) and, per section, field values that the data
    does not give."""

    def __init__(self, path, cls, counter, user2, implementation, data=None, values=None,
                 changes=None):
        self.path = path
        self.cls = cls
        self.counter = counter
        self.user2 = user2
        self.implementation = implementation
        self.data = Data(changes or Changes(), data or {})
        self.values = {section: dict(v) for section, v in (values or {}).items()}

    def obid(self):
        return {"counter": self.counter, "host": HOST, "time": TIME, "class": self.cls,
                "user1": self.implementation, "user2": self.user2}

    def value(self, section, name, default):
        if name in self.values.get(section, {}):
            return self.values[section][name]
        return self.data.get(name, default)


class Repository:
    """The objects of one fixture, built from entries {"path", "class",
    "data", "values", "user2"} in table order: the nth entry has counter n and,
    unless it says otherwise, second user word 1000 + n."""

    def __init__(self, entries, implementation=DEFAULT_IMPLEMENTATION, faults=(),
                 bases=BASES, fields=FIELDS):
        self.bases = bases
        self.fields = fields
        self.objects = []
        self.by_path = {}
        self.changes = Changes()
        # The look-up indexes, made anew after a change: by what they index,
        # and the change count they were made at.
        self.indexes = {}
        self.indexed_at = None
        for counter, entry in enumerate(entries, 1):
            obj = FixtureObject(entry["path"], entry["class"], counter,
                                entry.get("user2", 1000 + counter), implementation,
                                entry.get("data"), entry.get("values"), self.changes)
            if obj.cls not in bases:
                raise ValueError("%s: no class %r" % (obj.path, obj.cls))
            if obj.path in self.by_path:
                raise ValueError("two fixture objects at %s" % obj.path)
            self.objects.append(obj)
            self.by_path[obj.path] = obj
        self.by_counter = {obj.counter: obj for obj in self.objects}
        self.faults = [dict(f) for f in faults]
        for fault in self.faults:
            if fault.get("kind") not in IMAGE_FAULTS + REPLY_FAULTS + RESULT_FAULTS:
                raise ValueError("unknown fault kind %r" % fault.get("kind"))
            fault["object"] = self.resolve(fault["object"])
            if "target" in fault:
                fault["target"] = self.resolve(fault["target"])
        self.used = set()
        # (system version path, file version path) of each file version
        # that a system version deselected.
        self.deselected = set()
        self.lock = threading.Lock()
        # The paths of the diagrams and class definitions whose contents are
        # packed once, while nothing changes.
        self.fixed_contents = set()

    # Objects ----------------------------------------------------------------

    def add(self, obj):
        """Puts a new object at the end of the table."""
        self.objects.append(obj)
        self.by_path[obj.path] = obj
        self.by_counter[obj.counter] = obj
        self.changes.note()

    def index(self, key, make):
        """The index named key, made by make() unless it holds: look-ups
        answer from it, as a repository's do, not by a walk over every
        object."""
        if self.indexed_at != self.changes.count:
            self.indexes = {}
            self.indexed_at = self.changes.count
        if key not in self.indexes:
            self.indexes[key] = make()
        return self.indexes[key]

    def prepare(self):
        """Makes the indexes the print of a diagram and its class
        definitions looks up, and packs the answers of the scenario's
        diagrams: before the first call, so that no call waits for them."""
        for cls in ("Node", "Connector", "ConnectedNode", "Segment", "CompLabel", "CompItemRef",
                    "Row", "Cell"):
            self.referring(cls, "diagram", None, section="DiagramPart")
        self.referring("PropertyValue", "object", None)
        named_file_versions(self)
        for path in sorted(self.fixed_contents):
            obj = self.by_path.get(path)
            if obj is not None and obj.cls == "Graph":
                whole_diagram_parts(self, obj, GRAPH_PARTS)
            elif obj is not None and obj.cls == "Matrix":
                whole_diagram_parts(self, obj, MATRIX_PARTS)
                # A class definition's file version comes with its image.
                if not any(f["object"] is obj and f["kind"] in IMAGE_FAULTS for f in self.faults):
                    self.image(obj)

    def resolve(self, key):
        """The object of a path or counter; ValueError when there is none."""
        found = self.by_counter.get(key) if isinstance(key, int) else self.by_path.get(key)
        if found is None:
            raise ValueError("no fixture object %r" % (key,))
        return found

    def find(self, obid):
        """The object an identifier names, or None. The second user word takes
        no part, as in the client's comparison."""
        obj = self.by_counter.get(obid.get("counter"))
        if obj is None:
            return None
        same = (obid.get("host") == HOST and obid.get("time") == TIME and
                obid.get("class") == obj.cls and obid.get("user1") == obj.implementation)
        return obj if same else None

    def obid_of(self, target):
        """The identifier of a reference value: a fixture object, a path, None
        (nil) or an OBID dict."""
        if target is None:
            return NIL_OBID
        if isinstance(target, dict):
            return target
        if not isinstance(target, FixtureObject):
            target = self.resolve(target)
        return target.obid()

    def referring(self, cls, field, target, section=None):
        """The objects of class cls whose reference field of the section (the
        class's own when absent) names target, in table order."""
        def make():
            by_target = {}
            for obj in self.objects:
                if obj.cls != cls:
                    continue
                value = obj.value(section or cls, field, None)
                if value is not None:
                    by_target.setdefault(obid_key(self.obid_of(value)), []).append(obj)
            return by_target

        by_target = self.index(("referring", cls, field, section), make)
        return list(by_target.get(obid_key(self.obid_of(target)), ()))

    # Images -----------------------------------------------------------------

    def sections(self, obj):
        """The (tag, payload) records of the object's image, without faults."""
        records = []
        for tag in section_order(obj.cls, self.bases):
            packer = Packer().string(tag)
            for field in self.fields.get(tag, ()):
                kind, name = field[0], field[1]
                default = field[2] if len(field) > 2 else default_of(kind)
                self.pack_value(packer, kind, obj.value(tag, name, default))
            records.append((tag, packer.bytes()))
        return records

    def image(self, obj):
        """The image bytes of the object, with the faults that apply to it.
        The image of a diagram or class definition whose contents are packed
        once is packed once too, while nothing changes."""
        faults = self.image_faults(obj)
        if not faults and obj.path in self.fixed_contents:
            return self.index(("image", obj.path), lambda: self.packed_image(self.sections(obj)))
        records = self.sections(obj)
        for fault in faults:
            records = apply_image_fault(self, records, fault)
        return self.packed_image(records)

    @staticmethod
    def packed_image(records):
        return b"".join(mark_record(p, fragment_size=max(1, len(p))) for _, p in records)

    def pack_value(self, packer, kind, value):
        if kind.endswith("[]"):
            packer.int(len(value))
            for element in value:
                self.pack_value(packer, kind[:-2], element)
        elif kind in ("int", "long", "enum", "date"):
            packer.int(value)
        elif kind == "uint":
            packer.uint(value)
        elif kind == "float":
            packer.raw(struct.pack(">f", value))
        elif kind in ("string", "version", "location"):
            packer.string(value)
        elif kind == "pathname":
            for text in value:
                packer.string(text)
        elif kind == "ref":
            pack_obid(packer, self.obid_of(value))
        else:
            raise ValueError("unknown field type %r" % kind)
        return packer

    # Faults -----------------------------------------------------------------

    def take_faults(self, applies):
        """The faults for which applies(fault) holds; a fault with "once" is
        used up by the first taker."""
        taken = []
        with self.lock:
            for number, fault in enumerate(self.faults):
                if not applies(fault):
                    continue
                if fault.get("once"):
                    if number in self.used:
                        continue
                    self.used.add(number)
                taken.append(fault)
        return taken

    def result_faults(self, obj, kind):
        return self.take_faults(lambda f: f["kind"] == kind and f["object"] is obj)

    def image_faults(self, obj):
        return self.take_faults(lambda f: f["kind"] in IMAGE_FAULTS and f["object"] is obj)

    def reply_extras(self, target):
        """The deltas and messages of a reply to a call on target: a message
        goes with the calls on its object, a delta with the calls on any
        fixture object, and "target" narrows either to the calls on one
        object. A call on anything else (target None) gets none."""
        def applies(fault):
            if fault["kind"] not in REPLY_FAULTS:
                return False
            default = fault["object"] if fault["kind"] == "message" else target
            return fault.get("target", default) is target

        deltas, messages = [], []
        if target is None:
            return deltas, messages
        for fault in self.take_faults(applies):
            if fault["kind"] == "message":
                messages.append((fault.get("severity", 2), fault.get("number", 0),
                                 fault.get("text", "")))
            else:
                deltas.append((fault["object"].obid(), DELTA_KINDS[fault["kind"]]))
        return deltas, messages

IMAGE_FAULTS = ("extra_fields", "unknown_section", "out_of_order", "truncated", "empty_image")
REPLY_FAULTS = ("message", "stale", "destroyed")
RESULT_FAULTS = ("cut_results",)
DELTA_KINDS = {"stale": 3, "destroyed": 4}


def section_index(records, tag, fallback):
    if tag is None:
        return fallback
    for index, (name, _) in enumerate(records):
        if name == tag:
            return index
    raise ValueError("the image has no section %r" % tag)


def fields_bytes(repo, fields):
    packer = Packer()
    for kind, value in fields:
        repo.pack_value(packer, kind, value)
    return packer.bytes()


def apply_image_fault(repo, records, fault):
    kind = fault["kind"]
    if kind == "empty_image" or not records:
        return []
    records = list(records)
    last = len(records) - 1
    if kind == "extra_fields":
        extra = fields_bytes(repo, fault.get("fields", [["int", 7], ["string", "extra"]]))
        wanted = fault.get("section")
        return [(tag, payload + extra if wanted in (None, tag) else payload)
                for tag, payload in records]
    if kind == "unknown_section":
        tag = fault.get("tag", "Unknown")
        payload = Packer().string(tag).bytes() + fields_bytes(repo, fault.get("fields", []))
        at = section_index(records, fault.get("after"), 0) + 1
        return records[:at] + [(tag, payload)] + records[at:]
    if kind == "out_of_order":
        at = section_index(records, fault.get("section"), last)
        return [records[at]] + records[:at] + records[at + 1:]
    if kind == "truncated":
        at = section_index(records, fault.get("section"), last)
        tag, payload = records[at]
        records[at] = (tag, payload[:max(0, len(payload) - fault.get("cut", 4))])
        return records
    raise ValueError("unknown fault kind %r" % kind)


# The repository of a peer --------------------------------------------------


def for_context(context):
    """The peer's repository, made at the first use from the shared fixture
    and the scenario's "repository" object."""
    with _making:
        if "repository" not in context:
            settings = context["scenario"].get("repository", {})
            diagrams = settings.get("diagrams", [])
            context["repository"] = Repository(
                fixture_repository.ENTRIES + property_entries(settings.get("properties", [])) +
                fixture_repository.scenario_diagrams(diagrams) +
                fixture_repository.class_definitions(settings.get("classes", [])),
                settings.get("implementation", DEFAULT_IMPLEMENTATION),
                settings.get("faults", []))
            context["repository"].fixed_contents = {
                fixture_repository.scenario_diagram_path(d) for d in diagrams} | {
                fixture_repository.class_definition_path(c)
                for c in settings.get("classes", [])}
            variants = [d for name in settings.get("variants", [])
                        for d in fixture_repository.VARIANTS[name]]
            for path, field, value in variants + settings.get("data", []):
                context["repository"].resolve(path).data[field] = value
            if large_scenario(context["scenario"]):
                context["repository"].prepare()
        return context["repository"]


def large_scenario(scenario):
    """Whether the scenario adds diagrams or classes of its own, which may
    be large: their indexes and answers are made when the peer starts."""
    settings = scenario.get("repository", {})
    return bool(settings.get("diagrams") or settings.get("classes"))


_making = threading.Lock()


def target_of(call, context):
    """The fixture object a call is on, or None."""
    target = call.get("target")
    return for_context(context).find(target) if target else None


# Handlers and their results ------------------------------------------------

HANDLERS = {}


def handles(interface, op):
    """Registers the decorated function as the handler of an operation on
    fixture objects: handler(request) gives the payload of the result record
    (bytes, or a Results)."""
    def register(function):
        HANDLERS[(interface, op)] = function
        return function
    return register


class Request:
    """What a handler gets: the call, its target object, the argument reader,
    the repository and the peer's context."""

    def __init__(self, call, obj, repo, context):
        self.call = call
        self.obj = obj
        self.repo = repo
        self.context = context
        self.args = Unpacker(call["args"])

    def results(self):
        return Results(self.repo)

    def changed(self, obj):
        """Names obj stale in the reply's deltas, as the repository does for an
        object that the call changed, so that the client reads it again."""
        self.call.setdefault("changed", []).append((obj.obid(), DELTA_KINDS["stale"]))


class Results:
    """The result record of a repository operation, values in argument-list
    order. A non-nil reference is followed by the referenced object's packed
    image (an empty one with image=False, or for an identifier that is not a
    fixture object); a nil reference is the nil identifier alone."""

    def __init__(self, repo):
        self.repo = repo
        self.packer = Packer()

    def value(self, kind, value):
        self.repo.pack_value(self.packer, kind, value)
        return self

    def int(self, value):
        return self.value("int", value)

    def uint(self, value):
        return self.value("uint", value)

    def string(self, value):
        return self.value("string", value)

    def ref(self, target, image=True):
        obid = self.repo.obid_of(target)
        pack_obid(self.packer, obid)
        if obid == NIL_OBID:
            return self
        obj = self.repo.find(obid)
        self.packer.opaque(self.repo.image(obj) if image and obj is not None else b"")
        return self

    def refs(self, targets, image=True):
        self.packer.int(len(targets))
        for target in targets:
            self.ref(target, image)
        return self

    def bytes(self):
        return self.packer.bytes()


def answer(call, context):
    """The result payload of a call on a fixture object, or None when the call
    is not on one or its operation has no handler here. Operation 0 of any
    interface answers the object's image."""
    obj = target_of(call, context)
    if obj is None:
        return None
    repo = for_context(context)
    if call["op"] == 0:
        return Packer().opaque(repo.image(obj)).bytes()
    handler = HANDLERS.get((call["interface"], call["op"]))
    if handler is None:
        return None
    results = handler(Request(call, obj, repo, context))
    return results.bytes() if isinstance(results, Results) else results


def reply_extras(call, context):
    """The repository's deltas and messages for the reply to a call, worked out
    once per call."""
    if "repository_extras" not in call:
        deltas, messages = for_context(context).reply_extras(target_of(call, context))
        call["repository_extras"] = (deltas + call.get("changed", []), messages)
    return call["repository_extras"]


# Property objects ----------------------------------------------------------


@handles("PropertyObject", 1)
def properties(request):
    """"properties()": the object's properties."""
    return request.results().refs(request.repo.referring("PropertyValue", "object", request.obj))


@handles("PropertyObject", 2)
def load_properties(request):
    """"loadProperties(ORB_Sequence<PropertyValue> & properties,
    ORB_Sequence<PropertyItemRef> & itemRefs)": 1, the properties, the item
    references."""
    repo, obj = request.repo, request.obj
    head = request.results().int(1).refs(repo.referring("PropertyValue", "object", obj)).bytes()
    refs = request.results().refs(repo.referring("PropertyItemRef", "object", obj)).bytes()
    if repo.result_faults(obj, "cut_results"):
        refs = refs[:4 + 8]
    return head + refs


@handles("PropertyValue", 1)
def item_refs(request):
    """"itemRefs()": the item references inside the property's value."""
    return request.results().refs(
        request.repo.referring("PropertyItemRef", "property", request.obj))


# Diagram contents -----------------------------------------------------------


def diagram_parts(request, classes):
    """1, then per part class the parts of the diagram, then the properties
    of each of those parts in turn. The answer for a diagram of the
    scenario's "diagrams" or one of its "classes" is packed once, and
    again after a change."""
    repo, obj = request.repo, request.obj
    answer = whole_diagram_parts(repo, obj, classes)
    for fault in repo.result_faults(obj, "cut_results"):
        answer = answer[:max(0, len(answer) - fault.get("cut", 4))]
    return answer


def whole_diagram_parts(repo, obj, classes):
    def make():
        results = Results(repo).int(1)
        parts = []
        for cls in classes:
            found = repo.referring(cls, "diagram", obj, section="DiagramPart")
            parts.extend(found)
            results.refs(found)
        return results.refs([value for part in parts
                             for value in repo.referring("PropertyValue", "object", part)]).bytes()

    if obj.path not in repo.fixed_contents:
        return make()
    return repo.index(("contents", obj.path, classes), make)


def obid_key(obid):
    return tuple(sorted(obid.items()))


@handles("Graph", 4)
def load_graph(request):
    """"loadGraph(ORB_Sequence<Node> & nodes, ORB_Sequence<Connector> &
    connectors, ORB_Sequence<ConnectedNode> & connectedNodes,
    ORB_Sequence<Segment> & segments, ORB_Sequence<CompLabel> & labels,
    ORB_Sequence<CompItemRef> & itemRefs, ORB_Sequence<PropertyValue> &
    properties)"."""
    return diagram_parts(request, GRAPH_PARTS)


GRAPH_PARTS = ("Node", "Connector", "ConnectedNode", "Segment", "CompLabel", "CompItemRef")


@handles("Graph", 5)
@handles("Matrix", 3)
def save_content(request):
    """"saveGraph(...)" and "saveMatrix(...)": 0 and no item deltas, whatever
    the changes; a test scripts deltas or -1 through the scenario's
    "answers"."""
    return request.results().int(0).int(0)


@handles("Matrix", 2)
def load_matrix(request):
    """"loadMatrix(ORB_Sequence<Row> & rows, ORB_Sequence<Cell> & cells,
    ORB_Sequence<CompLabel> & labels, ORB_Sequence<CompItemRef> & itemRefs,
    ORB_Sequence<PropertyValue> & properties)"."""
    return diagram_parts(request, MATRIX_PARTS)


MATRIX_PARTS = ("Row", "Cell", "CompLabel", "CompItemRef")


def register_part_lists(interface, lists):
    """The operations of an interface that list the fixture objects of one
    class whose reference field of a section names the object, in table
    order: lists maps op to (class, field, section)."""
    for op, (cls, field, section) in lists.items():
        def listed_parts(request, cls=cls, field=field, section=section):
            return request.results().refs(request.repo.referring(cls, field, request.obj, section))
        handles(interface, op)(listed_parts)


register_part_lists("Graph", {1: ("Node", "diagram", "DiagramPart"),
                              2: ("ConnectedNode", "diagram", "DiagramPart"),
                              3: ("Connector", "diagram", "DiagramPart")})
register_part_lists("Component", {1: ("CompLabel", "component", None)})
register_part_lists("GraphComponent", {1: ("Connector", "from", None),
                                       2: ("Connector", "to", None),
                                       3: ("ConnectedNode", "from", None)})
register_part_lists("Connector", {1: ("Segment", "connector", None)})
register_part_lists("CompLabel", {1: ("CompItemRef", "label", None)})


# Locks, freezes, selectors, groups and property references ------------------


@handles("RepositoryObject", 1)
@handles("ItemProperties", 3)
def lock_for_write(request):
    """"lockForWrite(String const & reason)": 0, whatever the reason."""
    return request.results().int(0)


@handles("RepositoryObject", 4)
@handles("RepositoryObject", 5)
def edit_or_quit(request):
    """"edit()" and "quit()": 0."""
    return request.results().int(0)


@handles("Version", 4)
def freeze(request):
    """"freeze(String const & comments)": 0."""
    return request.results().int(0)


@handles("FileSelector", 1)
def decomp_flags(request):
    """"decompFlags()": the selector's flags as its data gives them."""
    return request.results().string(request.obj.data.get("decompFlags", ""))


@handles("FileSelector", 2)
@handles("ItemSelector", 1)
def selector_process(request):
    """"process(...)" of either selector: nothing selected."""
    return request.results().refs([])


# The filter type that answers to each match operation's argument: a file
# version (1) to file filters, a group version (2) to subgroup filters, a
# work item (3) to item filters.
MATCHED_FILTER_TYPES = {1: 1, 2: 0, 3: 2}


@handles("GroupFilter", 1)
@handles("GroupFilter", 2)
@handles("GroupFilter", 3)
def match(request):
    """"match(FileVersion const & version)", "match(GroupVersion const &
    version)", "match(WorkItem const & workItem)": 1 when the filter is of
    the type that selects such objects, else 0."""
    kind = request.obj.value("GroupFilter", "filterType", None)
    return request.results().int(1 if kind == MATCHED_FILTER_TYPES[request.call["op"]] else 0)


def group_versions_in(request, config):
    """The versions of the group in the configuration (any when None)."""
    versions = request.repo.referring("GroupVersion", "group", request.obj)
    if config is None:
        return versions
    return [v for v in versions if v.value("GroupVersion", "config", None) == config.path]


@handles("Group", 1)
def group_versions(request):
    """"groupVersions()": every version of the group."""
    return request.results().refs(group_versions_in(request, None))


@handles("Group", 3)
def config_group_versions(request):
    """"groupVersions(Config const & config)": the versions in the
    configuration; none for one not of the fixture."""
    config = argument_object(request)
    return request.results().refs(group_versions_in(request, config) if config else [])


@handles("Group", 5)
def selected_group_version(request):
    """"selectedVersion(ConfigVersion const & configVersion)": the version in
    the configuration of the configuration version, or nil."""
    context = argument_object(request)
    config = context and context.data.get("object")
    versions = group_versions_in(request, request.repo.resolve(config)) if config else []
    return request.results().ref(versions[0] if versions else None)


def answer_named(request, members, typed):
    """The first of the members with the name the call gives (and the type,
    when typed), or nil."""
    name = request.args.string()
    kind = request.args.string() if typed else None
    return request.results().ref(named(members, name, kind))


def find_listed(request, section, field, typed):
    """The object of the list's sequence field with the name the call gives
    (and the type, when typed), or nil."""
    return answer_named(request, listed(request.repo, request.obj, section, field), typed)


@handles("GroupList", 1)
def find_group(request):
    """"find(String const & name)": the listed group of that name, or nil."""
    return find_listed(request, "GroupList", "groups", typed=False)


@handles("PropertyReferenceList", 1)
def find_property_reference(request):
    """"find(String const & name, String const & type)": the listed
    reference of that name and type, or nil."""
    return find_listed(request, "PropertyReferenceList", "propertyReferences", typed=True)


@handles("GroupVersion", 6)
def group_filters(request):
    """"filters()": the filters of the group version."""
    return request.results().refs(request.repo.referring("GroupFilter", "groupVersion", request.obj))


@handles("GroupVersion", 9)
def group_file_selectors(request):
    """"fileSelectors()"."""
    return request.results().refs(
        request.repo.referring("GroupFileSelector", "groupVersion", request.obj))


@handles("GroupVersion", 10)
def group_item_selectors(request):
    """"itemSelectors()"."""
    return request.results().refs(
        request.repo.referring("GroupItemSelector", "groupVersion", request.obj))


@handles("GroupVersion", 32)
def find_group_filter(request):
    """"findFilter(GroupFilter::GroupFilterType const & filterType, String
    const & namePattern, String const & typePattern, String const &
    propName, String const & propPattern)": the filter with all five, or
    nil."""
    wanted = [request.args.int()] + [request.args.string() for _ in range(4)]
    names = ("filterType", "namePattern", "typePattern", "propName", "propPattern")
    for candidate in request.repo.referring("GroupFilter", "groupVersion", request.obj):
        if [candidate.value("GroupFilter", n, None) for n in names] == wanted:
            return request.results().ref(candidate)
    return request.results().ref(None)


# Security levels, roles and users -------------------------------------------


def argument_object(request):
    """The fixture object of the next handle argument; None for nil or an
    object not of the fixture."""
    return request.repo.find(unpack_obid(request.args))


def role_links(request, level, user=None, role=None):
    """The user-role links at the level, of the user and of the role when
    they are given, in table order; none for a level not of the fixture."""
    if level is None:
        return []
    found = []
    for link in request.repo.referring("UserRoleLink", "level", level):
        linked_user = request.repo.resolve(link.value("UserRoleLink", "user", None))
        linked_role = request.repo.resolve(link.value("UserRoleLink", "role", None))
        if user in (None, linked_user) and role in (None, linked_role):
            found.append(link)
    return found


def link_named(request, links, end, name):
    """The first of the links whose user or role (end) has that name, or
    None."""
    for link in links:
        if request.repo.resolve(link.value("UserRoleLink", end, None)).data.get("name") == name:
            return link
    return None


@handles("SecurityLevel", 4)
def level_role_links(request):
    """"roleLinks(User const & user)": the user's links at this level."""
    user = argument_object(request)
    links = role_links(request, request.obj, user=user) if user is not None else []
    return request.results().refs(links)


@handles("SecurityLevel", 6)
def find_user_role_link(request):
    """"findUserRoleLink(User const & user, Role const & role)": their link
    at this level, or nil."""
    user, role = argument_object(request), argument_object(request)
    links = role_links(request, request.obj, user=user, role=role) if user and role else []
    return request.results().ref(links[0] if links else None)


def register_link_ends(interface, own, other):
    """The three operations that a role and a user answer alike, each from
    the object's links at the level of the first argument: the objects at
    the links' other ends ("users(SecurityLevel const & level)" of a role,
    "roles(...)" of a user), the links themselves ("userLinks", "roleLinks"),
    and the link whose other end has the name of the second argument, or nil
    ("findUserLink", "findRoleLink")."""

    def links_at(request):
        return role_links(request, argument_object(request), **{own: request.obj})

    @handles(interface, 1)
    def ends(request):
        return request.results().refs(
            [link.value("UserRoleLink", other, None) for link in links_at(request)])

    @handles(interface, 2)
    def links(request):
        return request.results().refs(links_at(request))

    @handles(interface, 3)
    def find_link(request):
        found = links_at(request)
        return request.results().ref(link_named(request, found, other, request.args.string()))


register_link_ends("Role", "role", "user")
register_link_ends("User", "user", "role")


@handles("Corporate", 9)
def current_user(request):
    """"currentUser()": the fixture's user."""
    return request.results().ref(fixture_repository.USER)


@handles("SecurityLevel", 7)
def effective_roles(request):
    """"effectiveRoles()": the roles of the links in use (by default or
    always) at this level and the levels above it, in that order."""
    found, level = [], request.obj
    while level is not None and level not in found:
        found.append(level)
        upper = level.value("SecurityLevel", "upperLevel", None)
        level = request.repo.resolve(upper) if upper is not None else None
    return request.results().refs([
        link.value("UserRoleLink", "role", None)
        for at in found for link in role_links(request, at)
        if link.value("UserRoleLink", "use", 0) in (2, 3)])


@handles("SecurityLevel", 8)
@handles("SecurityLevel", 9)
def role_choice(request):
    """"activateStub(String const & role)" and "deactivateStub(...)": 0; a
    test refuses one through a scripted answer."""
    return request.results().int(0)


@handles("Corporate", 21)
def client_security_level(request):
    """"clientSecurityLevel(SecurityLevel const & newLevel)": no result."""
    return b""


# Customization levels -------------------------------------------------------


def custom_file_version(repo, level, name, kind):
    """The first version of the level's custom file of that name and type, or
    None."""
    for custom_file in repo.referring("CustomFile", "customLevel", level):
        if (custom_file.data.get("name"), custom_file.data.get("type")) != (name, kind):
            continue
        versions = repo.referring("CustomFileVersion", "customFile", custom_file)
        if versions:
            return versions[0]
    return None


@handles("CustomLevelVersion", 4)
def find_custom_file_version(request):
    """"findCustomFileVersion(String const & name, FileType const & type)":
    the version at this level, or nil."""
    name, kind = request.args.string(), request.args.string()
    return request.results().ref(custom_file_version(request.repo, request.obj, name, kind))


@handles("CustomLevelVersion", 9)
def search_custom_file_version(request):
    """"searchCustomFileVersion(String const & name, FileType const & type,
    ConfigVersion const & configVersion)": the version at this level, else
    at the levels above it (by their upper security levels), whatever the
    configuration version; or nil."""
    name, kind = request.args.string(), request.args.string()
    level = request.obj
    while level is not None:
        found = custom_file_version(request.repo, level, name, kind)
        if found is not None:
            return request.results().ref(found)
        upper = level.value("SecurityLevel", "upperLevel", None)
        level = request.repo.resolve(upper) if upper is not None else None
    return request.results().ref(None)


# The corporate, projects, configurations and phases --------------------------


def listed(repo, obj, section, field):
    """The fixture objects that a sequence field of the object names, in its
    order."""
    return [repo.resolve(path) for path in obj.value(section, field, [])]


def named(objects, name, kind=None):
    """The first of the objects with that name (and type, when given), or
    None."""
    for obj in objects:
        if obj.data.get("name") == name and kind in (None, obj.data.get("type")):
            return obj
    return None


def find_in_list(request, section, list_field, list_section, field, typed):
    """The member with the name the call gives (and the type, when typed) of
    the list that the object's reference field names, or nil."""
    found = followed(request.repo, request.obj, section, list_field)
    members = listed(request.repo, found, list_section, field) if found is not None else []
    return answer_named(request, members, typed)


@handles("Corporate", 14)
def find_project(request):
    """"findProject(String const & name)": the project of that name in the
    corporate's project list, or nil."""
    return find_in_list(request, "Corporate", "projectList", "ProjectList", "projects",
                        typed=False)


@handles("Corporate", 16)
def find_model(request):
    """"findModel(String const & name, String const & type)": the model of
    that name and type in the corporate's model list, or nil."""
    return find_in_list(request, "Corporate", "modelList", "ModelList", "models", typed=True)


@handles("ModelList", 1)
def find_listed_model(request):
    """"find(String const & name, String const & type)": the model of that
    name and type, or nil."""
    return find_listed(request, "ModelList", "models", typed=True)


@handles("ProjectList", 1)
def find_listed_project(request):
    """"find(String const & name)": the project of that name, or nil."""
    return find_listed(request, "ProjectList", "projects", typed=False)


@handles("ConfigList", 1)
def find_listed_config(request):
    """"find(String const & name)": the configuration of that name, or
    nil."""
    return find_listed(request, "ConfigList", "configs", typed=False)


@handles("PhaseList", 1)
def find_listed_phase(request):
    """"find(String const & name, PhaseType const & type)": the phase of
    that name and type, or nil."""
    return find_listed(request, "PhaseList", "phases", typed=True)


@handles("PhaseList", 2)
def first_phase(request):
    """"first()": the list's first phase, or nil."""
    phases = listed(request.repo, request.obj, "PhaseList", "phases")
    return request.results().ref(phases[0] if phases else None)


@handles("PhaseList", 3)
def last_phase(request):
    """"last()": the list's last phase, or nil."""
    phases = listed(request.repo, request.obj, "PhaseList", "phases")
    return request.results().ref(phases[-1] if phases else None)


# Configuration versions, phase versions, systems and their links -------------


def followed(repo, obj, section, field):
    """The fixture object that a reference field of the object names, or
    None (also for a missing object)."""
    path = obj.value(section, field, None) if obj is not None else None
    return repo.resolve(path) if path is not None else None


def numbered(versions, number):
    """The first of the versions with that version number, or None."""
    for version in versions:
        if version.value("Version", "versionNumber", None) == number:
            return version
    return None


# Per link list: its own section and sequence field, the link's section, the
# field of the end that a name and type pick, and the field of the version
# the link selects.
LINK_LISTS = {
    "ConfigPhaseLinkList": ("phaseVersionLinks", "ConfigPhaseLink", "phase", "phaseVersion"),
    "PhaseSystemLinkList": ("systemVersionLinks", "PhaseSystemLink", "system", "systemVersion"),
}


def links_of(repo, link_list):
    """The links of a link list (None: none), in its order."""
    if link_list is None:
        return []
    return listed(repo, link_list, link_list.cls, LINK_LISTS[link_list.cls][0])


def link_where(repo, link_list, field, wanted):
    """The first link of the list whose reference field names wanted (a
    fixture object, or None for none), or None."""
    if wanted is None:
        return None
    section = LINK_LISTS[link_list.cls][1]
    for link in links_of(repo, link_list):
        if followed(repo, link, section, field) is wanted:
            return link
    return None


def link_to_named(repo, link_list, name, kind):
    """The first link of the list whose end (the phase or the system) has
    that name and type, or None."""
    if link_list is None:
        return None
    _, section, end, _ = LINK_LISTS[link_list.cls]
    for link in links_of(repo, link_list):
        if named([followed(repo, link, section, end)], name, kind) is not None:
            return link
    return None


def selected_named(repo, link_list, name, kind):
    """The version that the list's link to the end of that name and type
    selects, or None."""
    link = link_to_named(repo, link_list, name, kind)
    if link is None:
        return None
    _, section, _, version = LINK_LISTS[link_list.cls]
    return followed(repo, link, section, version)


def project_config(repo, project, name):
    """The project's configuration of that name, or None."""
    configs = followed(repo, project, "Project", "configList")
    return named(listed(repo, configs, "ConfigList", "configs"), name) if configs else None


@handles("Project", 5)
def find_config(request):
    """"findConfig(String const & name)": the project's configuration of that
    name, or nil."""
    return request.results().ref(project_config(request.repo, request.obj, request.args.string()))


@handles("Project", 7)
def find_config_version(request):
    """"findConfigVersion(String const & name, VersionNumber const & nr)":
    the version of that number of the project's configuration of that name,
    or nil."""
    repo = request.repo
    name, number = request.args.string(), request.args.string()
    config = project_config(repo, request.obj, name)
    versions = followed(repo, config, "Config", "configVersionList")
    found = listed(repo, versions, "ConfigVersionList", "configVersions") if versions else []
    return request.results().ref(numbered(found, number))


@handles("ConfigVersion", 7)
def find_phase_version(request):
    """"findPhaseVersion(String const & name, PhaseType const & type)": the
    version that the configuration version selects of the phase of that
    name and type, or nil."""
    links = followed(request.repo, request.obj, "ConfigVersion", "phaseVersionLinkList")
    name, kind = request.args.string(), request.args.string()
    return request.results().ref(selected_named(request.repo, links, name, kind))


@handles("PhaseVersion", 11)
def find_system_version(request):
    """"findSystemVersion(String const & name, SystemType const & type)": the
    phase version's version of the system of that name and type, or nil."""
    links = followed(request.repo, request.obj, "PhaseVersion", "systemVersionLinkList")
    name, kind = request.args.string(), request.args.string()
    return request.results().ref(selected_named(request.repo, links, name, kind))


def register_link_finds(interface, by_version, by_end, by_name):
    """The finds of a link list: by the selected version, by the end (phase
    or system) and by the end's name and type; each answers the link, or
    nil."""
    _, _, end, version = LINK_LISTS[interface]

    @handles(interface, by_version)
    def find_by_version(request):
        wanted = argument_object(request)
        return request.results().ref(link_where(request.repo, request.obj, version, wanted))

    @handles(interface, by_end)
    def find_by_end(request):
        wanted = argument_object(request)
        return request.results().ref(link_where(request.repo, request.obj, end, wanted))

    @handles(interface, by_name)
    def find_by_name(request):
        name, kind = request.args.string(), request.args.string()
        return request.results().ref(link_to_named(request.repo, request.obj, name, kind))


register_link_finds("ConfigPhaseLinkList", 3, 4, 5)
register_link_finds("PhaseSystemLinkList", 2, 3, 4)


@handles("ConfigVersionList", 1)
def find_listed_config_version(request):
    """"find(VersionNumber const & nr)": the listed version of that number,
    or nil."""
    versions = listed(request.repo, request.obj, "ConfigVersionList", "configVersions")
    return request.results().ref(numbered(versions, request.args.string()))


@handles("PhaseVersionList", 1)
def find_listed_phase_version(request):
    """"find(Config const & config, VersionNumber const & nr)": the listed
    version of that number in the configuration, or nil."""
    repo = request.repo
    config, number = argument_object(request), request.args.string()
    versions = [v for v in listed(repo, request.obj, "PhaseVersionList", "phaseVersions")
                if config is not None and followed(repo, v, "PhaseVersion", "config") is config]
    return request.results().ref(numbered(versions, number))


@handles("SystemList", 1)
def find_listed_system(request):
    """"find(String const & name, SystemType const & type)": the listed
    system of that name and type, or nil."""
    return find_listed(request, "SystemList", "systems", typed=True)


@handles("SystemVersionList", 1)
def find_listed_system_version(request):
    """"find(Config const & config, VersionNumber const & nr)": the listed
    version of that number that a phase version of the configuration links,
    or nil."""
    repo = request.repo
    config, number = argument_object(request), request.args.string()

    def in_config(version):
        for link in repo.referring("PhaseSystemLink", "systemVersion", version):
            phase_version = followed(repo, link, "PhaseSystemLink", "phaseVersion")
            if config is not None and followed(repo, phase_version, "PhaseVersion", "config") is config:
                return True
        return False

    versions = listed(repo, request.obj, "SystemVersionList", "systemVersions")
    return request.results().ref(numbered([v for v in versions if in_config(v)], number))


# System versions --------------------------------------------------------------


def local_file_versions(repo, system_version):
    """The file versions directly below the system version, or below a
    folder of it whose data "localTo" names it, in table order; none that
    it deselected."""
    return [obj for obj in local_index(repo).get(system_version.path, ())
            if (system_version.path, obj.path) not in repo.deselected]


def local_index(repo):
    """Per system version path, its local file versions in table order,
    deselected ones too."""
    def make():
        by_version = {}
        for obj in repo.objects:
            if "FileVersion" not in section_order(obj.cls, repo.bases):
                continue
            owners = [obj.path.rsplit("/", 1)[0]]
            local_to = obj.data.get("localTo")
            if local_to is not None and local_to != owners[0] and obj.path.startswith(local_to + "/"):
                owners.append(local_to)
            for owner in owners:
                by_version.setdefault(owner, []).append(obj)
        return by_version

    return repo.index(("local file versions",), make)


def named_file_versions(repo):
    """Per system version path, its local file versions by (name, type),
    each with its place among them; a version whose name cannot be read
    under the key None."""
    def make():
        by_version = {}
        for owner, versions in local_index(repo).items():
            named = by_version.setdefault(owner, {})
            for place, version in enumerate(versions):
                try:
                    key = file_named(repo, version)
                except ValueError:
                    key = None
                named.setdefault(key, []).append((place, version))
        return by_version

    return repo.index(("named file versions",), make)


def file_named(repo, version):
    """A file version's name and type: its file's, or its own without one."""
    file = followed(repo, version, "FileVersion", "file")
    return (file or version).data.get("name"), (file or version).data.get("type")


@handles("SystemVersion", 3)
def system_local_file_versions(request):
    """"localFileVersions()"."""
    return request.results().refs(local_file_versions(request.repo, request.obj))


@handles("SystemVersion", 29)
def system_all_file_versions(request):
    """"allFileVersions()": its local file versions."""
    return request.results().refs(local_file_versions(request.repo, request.obj))


@handles("SystemVersion", 15)
def find_file_version(request):
    """"findFileVersion(String const & name, FileType const & type)": the
    local file version whose file has that name and type, or nil."""
    repo, obj = request.repo, request.obj
    wanted = request.args.string(), request.args.string()
    named = named_file_versions(repo).get(obj.path, {})
    # A version before the match whose file cannot be read fails the
    # look-up, as a walk in table order would.
    unreadable = [(place, v) for place, v in named.get(None, ())
                  if (obj.path, v.path) not in repo.deselected]
    for place, version in named.get(wanted, ()):
        if (obj.path, version.path) in repo.deselected:
            continue
        if unreadable and unreadable[0][0] < place:
            file_named(repo, unreadable[0][1])
        return request.results().ref(version)
    if unreadable:
        file_named(repo, unreadable[0][1])
    return request.results().ref(None)


@handles("SystemVersion", 16)
def find_file_version_of_item(request):
    """"findFileVersion(Item const & item, FileType const & type)": the local
    file version whose file names that item and has that type, or nil."""
    repo = request.repo
    item, kind = argument_object(request), request.args.string()
    for version in local_file_versions(repo, request.obj):
        file = followed(repo, version, "FileVersion", "file")
        if item is not None and file is not None and followed(repo, file, "File", "item") is item \
                and file.data.get("type") == kind:
            return request.results().ref(version)
    return request.results().ref(None)


@handles("SystemVersion", 33)
def find_file_reference(request):
    """"findFileReference(String const & name, String const & type)": the
    reference of that name and type in the version's reference list, or
    nil."""
    return find_in_list(request, "SystemVersion", "fileVersionReferenceList",
                        "SystemFileReferenceList", "fileReferences", typed=True)


# File contents --------------------------------------------------------------

_plain = []


def _file_object(obid):
    """The fixture object that obid names under any implementation, or None:
    the data port knows no scenario, so the first user word takes no part."""
    with _making:
        if not _plain:
            _plain.append(Repository(fixture_repository.ENTRIES))
    repo = _plain[0]
    return repo.find(dict(obid, user1=repo.objects[0].implementation))


def contents_of(obid):
    """The bytes a download of the fixture object that obid names sends, or
    None for an object without contents or one not of the fixture."""
    found = _file_object(obid)
    if found is None or "contents" not in found.data:
        return None
    return found.data["contents"].encode()


def file_object_path(obid):
    """The path of the fixture object that obid names under any
    implementation, or None."""
    found = _file_object(obid)
    return found.path if found is not None else None


def download_refused(obid):
    """Whether the server refuses to send the fixture object's contents (its
    data "download" is "refused")."""
    found = _file_object(obid)
    return found is not None and found.data.get("download") == "refused"


# Properties by name, versions' contexts and file versions' client halves ----


def property_entries(properties):
    """The entries of the scenario's properties: [path, name, value] each, a
    PropertyValue below its object under "properties/"."""
    return [fixture_repository.entry(path + "/properties/" + name, "PropertyValue", name=name,
                                     value=value, object=path)
            for path, name, value in properties]


def property_named(repo, obj, name):
    """The object's property of that name, or None."""
    for found in repo.referring("PropertyValue", "object", obj):
        if found.value("PropertyValue", "name", None) == name:
            return found
    return None


def set_property_value(repo, obj, name, value):
    """Gives the object's property of that name the value; a new property
    object at the end of the table when it has none."""
    found = property_named(repo, obj, name)
    if found is not None:
        found.data["value"] = value
        return
    with repo.lock:
        counter = len(repo.objects) + 1
        made = fixture_repository.entry(obj.path + "/properties/" + name, "PropertyValue",
                                        name=name, value=value, object=obj.path)
        new = FixtureObject(made["path"], made["class"], counter, 1000 + counter,
                            obj.implementation, made["data"], changes=repo.changes)
        repo.add(new)


@handles("PropertyObject", 4)
def find_property(request):
    """"findProperty(String const & name)": the property of that name, or
    nil."""
    return request.results().ref(property_named(request.repo, request.obj, request.args.string()))


@handles("PropertyObject", 5)
def get_property_value(request):
    """"getPropertyValue(String const & name)": the value of the property of
    that name, the empty text when there is none."""
    found = property_named(request.repo, request.obj, request.args.string())
    return request.results().string(found.value("PropertyValue", "value", "") if found else "")


@handles("PropertyObject", 6)
def set_property(request):
    """"setProperty(String const & name, String const & value)": 0, and the
    property has the value from then on."""
    name, value = request.args.string(), request.args.string()
    set_property_value(request.repo, request.obj, name, value)
    return request.results().int(0)


@handles("Version", 1)
def current_context(request):
    """"currentContext()": the configuration version that the version's data
    "context" names, or nil."""
    return request.results().ref(request.obj.data.get("context"))


@handles("Version", 6)
@handles("Version", 7)
@handles("RepositoryObject", 3)
@handles("ExternalFileVersion", 3)
def answered_with_zero(request):
    """"activate()", "deactivate()", "unlock()" and "destroyStub()": 0."""
    return request.results().int(0)


@handles("System", 10)
def selected_system_version(request):
    """"selectedVersion(ConfigVersion const & context)": the system's version
    that the phase versions the configuration version selects link, else
    the one fixture_repository.UNLINKED_SELECTIONS gives, else nil."""
    repo = request.repo
    context = argument_object(request)
    if context is None:
        return request.results().ref(None)
    for link in links_of(repo, followed(repo, context, "ConfigVersion", "phaseVersionLinkList")):
        phase_version = followed(repo, link, "ConfigPhaseLink", "phaseVersion")
        systems = followed(repo, phase_version, "PhaseVersion", "systemVersionLinkList")
        found = link_where(repo, systems, "system", request.obj) if systems else None
        if found is not None:
            return request.results().ref(followed(repo, found, "PhaseSystemLink", "systemVersion"))
    unlinked = fixture_repository.UNLINKED_SELECTIONS.get((request.obj.path, context.path))
    return request.results().ref(unlinked)


@handles("System", 6)
def find_system_file(request):
    """"findFile(String const & name, FileType const & type)": the system's
    file of that name and type, or nil."""
    name, kind = request.args.string(), request.args.string()
    files = request.repo.referring("File", "system", request.obj)
    return request.results().ref(named(files, name, kind))


@handles("System", 7)
def find_system_file_of_item(request):
    """"findFile(Item const & item, FileType const & type)": the system's
    file of that item and type, or nil."""
    item, kind = argument_object(request), request.args.string()
    for found in request.repo.referring("File", "system", request.obj):
        if item is not None and found.data.get("item") == item.path \
                and found.data.get("type") == kind:
            return request.results().ref(found)
    return request.results().ref(None)


@handles("ExternalFileVersion", 1)
@handles("ExternalFileVersion", 2)
def freeze_or_unfreeze_stub(request):
    """"freezeStub(String const & comments)" and "unfreezeStub()": 0; the
    version is frozen (working) from then on, and the reply names it
    stale."""
    request.obj.data["status"] = fixture_repository.FROZEN if request.call["op"] == 1 else 1
    request.changed(request.obj)
    return request.results().int(0)


@handles("ExternalFileVersion", 4)
def copy_stub(request):
    """"copyStub(FileVersion const & other)": 0; as in the repository, the
    version takes the source's "fileSystemPath" along with its contents."""
    source = argument_object(request)
    brought = property_named(request.repo, source, "fileSystemPath") if source else None
    if brought is not None:
        set_property_value(request.repo, request.obj, "fileSystemPath",
                           brought.value("PropertyValue", "value", ""))
    return request.results().int(0)


# The property editing context ------------------------------------------------


@handles("PropertyObject", 3)
def save_properties(request):
    """"saveProperties(...)": 0 and no item deltas, whatever the changes; a
    test scripts deltas or -1 through the scenario's "answers"."""
    return request.results().int(0).int(0)


@handles("PropertyObject", 8)
def item_keeper(request):
    """"itemKeeper()": the keeper the object's data names ("itemKeeper"), a
    diagram itself, else nil."""
    obj = request.obj
    keeper = obj.data.get("itemKeeper")
    if keeper is None and obj.cls in ("Graph", "Matrix"):
        return request.results().ref(obj)
    return request.results().ref(request.repo.resolve(keeper) if keeper else None)


@handles("PropertyItemRef", 1)
def qual_item(request):
    """"qualItem()": the qualifying item of the reference's data, or nil."""
    qualifier = request.obj.data.get("qualItem")
    return request.results().ref(request.repo.resolve(qualifier) if qualifier else None)


@handles("ItemProperties", 1)
def work_item(request):
    """"workItem()": the work item of the data; without one the reply carries
    no result, which the client reads as a failed call."""
    item = request.obj.data.get("workItem")
    return request.results().ref(request.repo.resolve(item)) if item else None


@handles("Project", 18)
def find_create_item(request):
    """"findCreateItem(String const & name, ItemType const & type, Item
    qual)": the project's item of that name, type and qualifier, or nil."""
    name, kind = request.args.string(), request.args.string()
    qualifier = argument_object(request)
    def qualifier_of(item):
        path = item.data.get("qualifier")
        return request.repo.resolve(path) if path else None

    items = [item for item in request.repo.referring("Item", "project", request.obj)
             if qualifier_of(item) is qualifier]
    return request.results().ref(named(items, name, kind))


# Level renames and the selected versions of phases ----------------------------


@handles("Config", 1)
def config_versions(request):
    """"configVersions()": the versions of the configuration's version list,
    in its order."""
    versions = followed(request.repo, request.obj, "Config", "configVersionList")
    return request.results().refs(
        listed(request.repo, versions, "ConfigVersionList", "configVersions") if versions else [])


@handles("Config", 2)
@handles("Project", 21)
def name_stub(request):
    """"nameStub(String const & newName)": 0; the object has the new name
    (and text) from then on, and the reply names it stale. A test refuses
    a rename through a scripted answer."""
    new_name = request.args.string()
    request.obj.data["name"] = new_name
    request.obj.data["text"] = new_name
    request.changed(request.obj)
    return request.results().int(0)


@handles("Phase", 10)
def selected_phase_version(request):
    """"selectedVersion(ConfigVersion const & context)": the version of the
    phase that the configuration version's link to it selects, or nil."""
    repo = request.repo
    context = argument_object(request)
    links = followed(repo, context, "ConfigVersion", "phaseVersionLinkList") if context else None
    link = link_where(repo, links, "phase", request.obj) if links else None
    return request.results().ref(
        followed(repo, link, "ConfigPhaseLink", "phaseVersion") if link else None)


# Group definitions, saved groups and corporate groups ---------------------------


# Operations that answer the objects of a class whose reference field names
# the target, in table order: interface and operation, class and field.
REFERRING_ANSWERS = [
    ("GroupVersion", 3, "GroupFileLink", "groupVersion"),  # fileLinks()
    ("SavedGroup", 1, "SavedGroupVersion", "savedGroup"),  # savedGroupVersions()
    ("SavedGroupVersion", 2, "SavedGroupFileLink", "savedGroupVersion"),  # fileLinks()
    ("CorporateGroup", 1, "CorporateGroupVersion", "corporateGroup"),  # corporateGroupVersions()
]


def register_referring_answer(interface, op, cls, field):
    @handles(interface, op)
    def referring_objects(request):
        return request.results().refs(request.repo.referring(cls, field, request.obj))


for _answer in REFERRING_ANSWERS:
    register_referring_answer(*_answer)


def explicit_files(request):
    """The files of the group version's explicit file links, in table
    order."""
    return [followed(request.repo, link, "GroupFileLink", "file")
            for link in request.repo.referring("GroupFileLink", "groupVersion", request.obj)]


@handles("GroupVersion", 21)
@handles("GroupVersion", 22)
def find_explicit_file_version(request):
    """"findExplicitFileVersion(SystemVersion const & systemVersion, File
    const & file)" and "findExplicitFileVersion(SystemVersion const &
    systemVersion, String const & name, FileType const & type)": the system
    version's local file version of an explicit file of the group version,
    that file or the one of that name and type, or nil."""
    repo = request.repo
    system_version = argument_object(request)
    if request.call["op"] == 21:
        wanted = argument_object(request)
        files = [f for f in explicit_files(request) if f is wanted]
    else:
        files = [named(explicit_files(request), request.args.string(), request.args.string())]
    for version in local_file_versions(repo, system_version) if system_version else []:
        file = followed(repo, version, "FileVersion", "file")
        if file is not None and file in files:
            return request.results().ref(version)
    return request.results().ref(None)


@handles("GroupVersion", 14)
@handles("GroupVersion", 15)
def find_explicit_subgroup_version(request):
    """"findExplicitSubgroupVersion(...)" by group or by name: nil, as no
    system version of the fixture holds a version of a subgroup."""
    return request.results().ref(None)


@handles("GroupVersion", 37)
def find_file_selector(request):
    """"findFileSelector(ItemType const & itemType)": the group version's file
    selector of that item type, or nil."""
    item_type = request.args.string()
    for selector in request.repo.referring("GroupFileSelector", "groupVersion", request.obj):
        if selector.value("FileSelector", "itemType", None) == item_type:
            return request.results().ref(selector)
    return request.results().ref(None)


@handles("GroupVersion", 42)
def find_item_selector(request):
    """"findItemSelector(FileType const & fileType, ItemType const &
    itemType)": the group version's item selector of both, or nil."""
    wanted = [request.args.string(), request.args.string()]
    for selector in request.repo.referring("GroupItemSelector", "groupVersion", request.obj):
        if [selector.value("ItemSelector", n, None) for n in ("fileType", "itemType")] == wanted:
            return request.results().ref(selector)
    return request.results().ref(None)


def saved_group_of(request, group):
    found = request.repo.referring("SavedGroup", "group", group) if group else []
    return found[0] if found else None


@handles("Group", 2)
def saved_group(request):
    """"savedGroup()": the saved group of the group, or nil."""
    return request.results().ref(saved_group_of(request, request.obj))


@handles("GroupVersion", 47)
def snapshot_stub(request):
    """"snapshotStub(SystemVersion const & systemVersion, ConfigVersion const
    & context, String const & comment)": the first version of the saved group
    of the version's group stands for the new one (nil without a saved
    group)."""
    group = followed(request.repo, request.obj, "GroupVersion", "group")
    saved = saved_group_of(request, group)
    versions = request.repo.referring("SavedGroupVersion", "savedGroup", saved) if saved else []
    return request.results().ref(versions[0] if versions else None)


@handles("SavedGroupVersion", 3)
def saved_group_file_versions(request):
    """"fileVersions()": the file versions of the version's file links."""
    links = request.repo.referring("SavedGroupFileLink", "savedGroupVersion", request.obj)
    return request.results().refs(
        [followed(request.repo, link, "SavedGroupFileLink", "fileVersion") for link in links])


@handles("SavedGroupVersion", 5)
def to_corporate_stub(request):
    """"toCorporateStub(String const & comment, String const & name)": the
    corporate group version that records the saved group version stands for
    the new one (nil when none does)."""
    found = request.repo.referring("CorporateGroupVersion", "savedGroupVersion", request.obj)
    return request.results().ref(found[0] if found else None)


@handles("CorporateGroupVersion", 2)
def corporate_group_version_project(request):
    """"project()": the project of the version's corporate group."""
    group = followed(request.repo, request.obj, "CorporateGroupVersion", "corporateGroup")
    return request.results().ref(followed(request.repo, group, "CorporateGroup", "project"))


# Rights, role links and custom file links of the script classes ------------


def right_of_role(request, controlled, kind):
    """The right of that type (1 own, 2 for new children) on the object whose
    role has the name the call gives, or nil."""
    name = request.args.string()
    for right in request.repo.referring("RoleRight", "object", controlled):
        role = followed(request.repo, right, "RoleRight", "role")
        if right.value("RoleRight", "type", 0) == kind and role is not None \
                and role.data.get("name") == name:
            return request.results().ref(right)
    return request.results().ref(None)


@handles("Controlled", 6)
def find_right(request):
    """"findRight(String const & role)": the role's own right here, or nil."""
    return right_of_role(request, request.obj, 1)


@handles("ControlledList", 3)
def find_new_child_right(request):
    """"findNewChildRight(String const & role)": the role's right on new
    members of the list, or nil."""
    return right_of_role(request, request.obj, 2)


@handles("MergeLinkList", 3)
def find_merge_link(request):
    """"find(Version const & from)": the fixture records no merge links,
    so nil."""
    return request.results().ref(None)


@handles("UserRoleLink", 1)
def use_stub(request):
    """"useStub(UserRoleLink::Use newUse)": 0, whatever the use; a test
    refuses one through a scripted answer."""
    return request.results().int(0)


def custom_file_link(request, level):
    """The level version's custom file link whose custom file version (by
    version, wire form "version"), custom file ("file") or custom file's name
    and type ("name") the call gives, or nil."""
    links = request.repo.referring("LevelCustomFileLink", "customLevelVersion", level)

    def find(matches):
        for link in links:
            if matches(link):
                return request.results().ref(link)
        return request.results().ref(None)
    return find


def register_custom_file_link_finders(interface, first, level_of):
    """The three finders of a level version's custom file links, by version,
    by file and by name and type, at wire indexes first, first + 1 and
    first + 2 of the interface; level_of(request) is the level version."""

    def by_field(field):
        def handler(request):
            wanted = argument_object(request)
            return custom_file_link(request, level_of(request))(
                lambda link: wanted is not None and
                followed(request.repo, link, "LevelCustomFileLink", field) is wanted)
        return handler

    def by_name(request):
        name, kind = request.args.string(), request.args.string()

        def matches(link):
            custom = followed(request.repo, link, "LevelCustomFileLink", "customFile")
            return custom is not None and \
                (custom.data.get("name"), custom.data.get("type")) == (name, kind)
        return custom_file_link(request, level_of(request))(matches)

    handles(interface, first)(by_field("customFileVersion"))
    handles(interface, first + 1)(by_field("customFile"))
    handles(interface, first + 2)(by_name)


register_custom_file_link_finders("CustomLevelVersion", 5, lambda request: request.obj)
register_custom_file_link_finders(
    "LevelCustomFileLinkList", 2,
    lambda request: followed(request.repo, request.obj, "LevelCustomFileLinkList",
                             "customLevelVersion"))


# Version operations that freeze first ----------------------------------------


def level_versions(repo, obj):
    """The versions a configuration or phase version lists one level below:
    fixture_repository.VERSION_LEVELS, else those its link list selects."""
    listed_paths = fixture_repository.VERSION_LEVELS.get(obj.path)
    if listed_paths is not None:
        return [repo.resolve(path) for path in listed_paths]
    section = "ConfigVersion" if obj.cls == "ConfigVersion" else "PhaseVersion"
    field = "phaseVersionLinkList" if section == "ConfigVersion" else "systemVersionLinkList"
    link_list = followed(repo, obj, section, field)
    if link_list is None:
        return []
    _, link_section, _, version = LINK_LISTS[link_list.cls]
    return [followed(repo, link, link_section, version) for link in links_of(repo, link_list)]


@handles("ConfigVersion", 1)
@handles("PhaseVersion", 3)
def lower_level_versions(request):
    """"phaseVersions()" and "systemVersions()"."""
    return request.results().refs(level_versions(request.repo, request.obj))


@handles("ConfigVersion", 8)
@handles("PhaseVersion", 10)
def lower_level_version_of(request):
    """"findPhaseVersion(Phase const & phase)" and "findSystemVersion(System
    const & system)": the listed version of that phase or system, or nil."""
    wanted = argument_object(request)
    field = ("PhaseVersion", "phase") if request.obj.cls == "ConfigVersion" else \
        ("SystemVersion", "system")
    for version in level_versions(request.repo, request.obj):
        if wanted is not None and followed(request.repo, version, *field) is wanted:
            return request.results().ref(version)
    return request.results().ref(None)


@handles("SystemVersion", 14)
def find_file_version_of_file(request):
    """"findFileVersion(File const & file)": the local file version of that
    file, or nil."""
    wanted = argument_object(request)
    for version in local_file_versions(request.repo, request.obj):
        if wanted is not None and followed(request.repo, version, "FileVersion", "file") is wanted:
            return request.results().ref(version)
    return request.results().ref(None)


@handles("ConfigVersion", 6)
@handles("PhaseVersion", 9)
@handles("SystemVersion", 13)
def level_freeze_stub(request):
    """"freezeStub(String const & comments)": 0; the version is frozen from
    then on, and the reply names it stale."""
    request.obj.data["status"] = fixture_repository.FROZEN
    request.changed(request.obj)
    return request.results().int(0)


@handles("ConfigVersion", 5)
@handles("ConfigVersion", 18)
@handles("ConfigVersion", 19)
@handles("ConfigVersion", 20)
@handles("PhaseVersion", 8)
@handles("PhaseVersion", 21)
@handles("PhaseVersion", 22)
@handles("PhaseVersion", 23)
@handles("SystemVersion", 12)
@handles("SystemVersion", 25)
@handles("SystemVersion", 27)
def version_change_stub(request):
    """The copy, select, deselect and remove stubs of configuration, phase
    and system versions: 0. A test refuses one through a scripted answer."""
    return request.results().int(0)


@handles("SystemVersion", 26)
def deselect_file_version_stub(request):
    """"deselectStub(FileVersion const & version)": 0; the system version
    lists the file version no more, and the client reads it again."""
    version = argument_object(request)
    if version is not None:
        with request.repo.lock:
            request.repo.deselected.add((request.obj.path, version.path))
        request.changed(request.obj)
    return request.results().int(0)


@handles("ConfigVersion", 4)
def derive_config_version_stub(request):
    """"deriveStub()": the version itself stands for the new one."""
    return request.results().ref(request.obj)


@handles("ConfigVersion", 17)
@handles("PhaseVersion", 19)
@handles("SystemVersion", 23)
def derive_version_stub(request):
    """The derive stubs of a version one level below: the version derived
    from stands for the new one."""
    return request.results().ref(argument_object(request))


@handles("PhaseVersion", 20)
def copy_system_version_stub(request):
    """"copyStub(SystemVersion const & version, ConfigVersion const &
    configVersion)": the copy fixture_repository.SYSTEM_VERSION_COPIES gives,
    else nil."""
    source = argument_object(request)
    copy = fixture_repository.SYSTEM_VERSION_COPIES.get(
        (request.obj.path, source.path if source else None))
    return request.results().ref(copy)


@handles("SystemVersion", 24)
def copy_file_version_stub(request):
    """"copyStub(FileVersion const & version, ConfigVersion const &
    configVersion)": the system version's local file version of the same
    file stands for the copy, else nil."""
    source = argument_object(request)
    file = followed(request.repo, source, "FileVersion", "file") if source else None
    for version in local_file_versions(request.repo, request.obj):
        if file is not None and followed(request.repo, version, "FileVersion", "file") is file:
            return request.results().ref(version)
    return request.results().ref(None)


@handles("GroupVersion", 45)
def selector_engine(request):
    """"selectorEngine(SystemVersion const & systemVersion, ConfigVersion
    const & context)": what fixture_repository.GROUP_SELECTIONS gives."""
    return request.results().refs(
        [request.repo.resolve(path)
         for path in fixture_repository.GROUP_SELECTIONS.get(request.obj.path, [])])


# Copies of sets of file versions ------------------------------------------------


@handles("SystemVersion", 70)
def copy_file_version_set(request):
    """"copyStub(ORB_Sequence<FileVersion> const & fileVers, ORB_Sequence<String>
    const & confSpecs, SystemVersion::Conflict atConflict, ORB_Sequence<FileVersion>
    & copied, ConfigVersion const & configVersion)": 0, and each file version of
    the set as its own copy; the journal keeps the specification texts among
    the arguments."""
    versions = [request.repo.find(unpack_obid(request.args))
                for _ in range(request.args.uint())]
    return request.results().int(0).refs([v for v in versions if v is not None])


# Renamings of the references to an item ----------------------------------------


@handles("ItemFinder", 2)
def find_definition(request):
    """"findDefinition(String const & name, ItemType const & type,
    ConfigVersion const & context)": what fixture_repository.FIND_DEFINITIONS
    gives, else nil."""
    name, kind = request.args.string(), request.args.string()
    context = argument_object(request)
    found = fixture_repository.FIND_DEFINITIONS.get(
        (request.obj.path, name, kind, context.path if context is not None else None))
    return request.results().ref(request.repo.resolve(found) if found else None)


@handles("SystemVersion", 21)
def create_file_version(request):
    """"createFileVersion(String const & name, ItemType const & itemType, int
    scopePhase, FileType const & type, File::FileClass fileClass,
    ConfigVersion const & configVersion)": what
    fixture_repository.CREATED_FILE_VERSIONS gives, else nil."""
    found = fixture_repository.CREATED_FILE_VERSIONS.get((request.obj.path, request.args.string()))
    return request.results().ref(request.repo.resolve(found) if found else None)


@handles("ItemFinder", 7)
def rename_refs(request):
    """"renameRefsStub(Item const & ref, String const & newSpacedName, int
    useOld, ConfigVersion const & context, ORB_Sequence<Diagram> const &
    lockedFiles, ORB_Sequence<ItemChange> & changedItems,
    ORB_Sequence<FileChange> & fileChanges)": 0, the item and its successor
    (fixture_repository.RENAMED_ITEMS) when it has one, and no file
    changes."""
    ref = argument_object(request)
    successor = fixture_repository.RENAMED_ITEMS.get(ref.path) if ref is not None else None
    results = request.results().int(0)
    if successor is None:
        results.packer.int(0)
    else:
        results.packer.int(1)
        pack_obid(results.packer, ref.obid())
        pack_obid(results.packer, request.repo.resolve(successor).obid())
    results.packer.int(0)
    return results


@handles("Item", 3)
def item_decompositions(request):
    """"getDecompositions(PhaseVersion phaseV, SystemVersion sysV,
    Item::DecompositionFlags flags, ORB_Sequence<String> const & fileTypes,
    ORB_Sequence<SystemVersion> & resultingSystems, ORB_Sequence<FileVersion> &
    resultingFiles)": 0 and fixture_repository.DECOMPOSITIONS of the item."""
    systems, files = fixture_repository.DECOMPOSITIONS.get(request.obj.path, ([], []))
    return request.results().int(0).refs(systems).refs(files)


# System links and file references, external links, matrix rows -----------------

# Per link list of a system version: its sequence field, the links' section
# and the field of the version a link names ("versions()" lists those, op
# 1); per find the way its arguments pick the link (an object, a name, a
# name and type, an item and type) and the link's field they are compared
# with (a name with the name of the object there, and so on).
SYSTEM_LINK_LISTS = {
    "SystemFileLinkList": ("fileVersionLinks", "SystemFileLink", "fileVersion",
                           {2: ("object", "fileVersion"), 3: ("object", "file"),
                            4: ("name and type", "file"), 5: ("item and type", "file")}),
    "SystemGroupLinkList": ("groupVersionLinks", "SystemGroupLink", "groupVersion",
                            {2: ("object", "groupVersion"), 3: ("object", "group"),
                             4: ("name", "group")}),
    "SystemCorporateLinkList": ("corporateGroupVersionLinks", "SystemCorporateLink",
                                "corporateGroupVersion",
                                {2: ("object", "corporateGroupVersion"),
                                 3: ("object", "corporateGroup"), 4: ("name", "corporateGroup")}),
}


def end_matcher(request, how):
    """Reads the find's arguments: a test of the object at a link's end."""
    if how == "object":
        wanted = argument_object(request)
        return lambda end: wanted is not None and end is wanted
    if how == "item and type":
        item, kind = argument_object(request), request.args.string()
        return lambda end: (item is not None and end is not None
                            and end.data.get("item") == item.path and end.data.get("type") == kind)
    name = request.args.string()
    kind = request.args.string() if how == "name and type" else None
    return lambda end: end is not None and named([end], name, kind) is not None


def register_system_link_list(interface):
    field, section, version, finds = SYSTEM_LINK_LISTS[interface]

    def links(request):
        return listed(request.repo, request.obj, interface, field)

    @handles(interface, 1)
    def linked_versions(request):
        return request.results().refs(
            [followed(request.repo, link, section, version) for link in links(request)])

    def find(request, how, end):
        matches = end_matcher(request, how)
        for link in links(request):
            if matches(followed(request.repo, link, section, end)):
                return request.results().ref(link)
        return request.results().ref(None)

    for op, (how, end) in finds.items():
        handles(interface, op)(lambda request, how=how, end=end: find(request, how, end))


for _interface in SYSTEM_LINK_LISTS:
    register_system_link_list(_interface)


@handles("SystemFileReferenceList", 1)
def referred_file_versions(request):
    """"fileVersions()": the file version of each listed reference that
    refers to one."""
    refs = listed(request.repo, request.obj, "SystemFileReferenceList", "fileReferences")
    found = [fixture_repository.REFERRED_FILE_VERSIONS.get(r.path) for r in refs]
    return request.results().refs([path for path in found if path is not None])


@handles("SystemFileReferenceList", 2)
def find_listed_file_reference(request):
    """"find(String name, String type)": the listed reference of that name
    and type, or nil."""
    return find_listed(request, "SystemFileReferenceList", "fileReferences", typed=True)


@handles("SystemFileReference", 1)
def referred_file_version(request):
    """"referredFileVersion()": the version it refers to, or nil."""
    return request.results().ref(fixture_repository.REFERRED_FILE_VERSIONS.get(request.obj.path))


@handles("SystemFileReference", 2)
@handles("SystemFileReference", 3)
@handles("SystemFileReference", 4)
@handles("ExternalLink", 1)
@handles("ExternalLink", 2)
def changed_nothing(request):
    """"makeFixed()", "makeFixed(FileVersion const & version)",
    "makeSelected()", and the external link's "path(PathName const &
    newPath)" and "name(String const & newName)": 0; the fixture keeps its
    data."""
    return request.results().int(0)


@handles("ExternalLinkList", 1)
def find_external_link(request):
    """"find(String const & name, String const & type)": the listed link of
    that name and type, or nil."""
    return find_listed(request, "ExternalLinkList", "externalLinks", typed=True)


register_part_lists("Matrix", {1: ("Row", "diagram", "DiagramPart")})
register_part_lists("Row", {1: ("Cell", "row", None)})


@handles("Matrix", 4)
def load_row_data(request):
    """"loadRowData(ORB_Sequence<RowItemSelection> const & itemSelections,
    ORB_Sequence<RowData> & rows)": the number of rows, then the rows that
    fixture_repository.ROW_DATA gives the selections' names, in selection
    order (their types and scopes are read, not used)."""
    table = fixture_repository.ROW_DATA.get(request.obj.path, {})
    rows = []
    for _ in range(request.args.int()):
        name = request.args.string()
        request.args.string()
        request.args.int()
        rows.extend(table.get(name, []))
    results = request.results().int(len(rows)).int(len(rows))
    for row, values, items, cells in rows:
        results.ref(row).refs(values).refs(items).int(len(cells))
        for cell, cell_values, cell_items in cells:
            results.ref(cell).refs(cell_values).refs(cell_items)
    return results
