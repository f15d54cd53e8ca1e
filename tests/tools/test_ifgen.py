"""Tests of the interface generator: descriptions in, expected text out.

The generated code's behaviour (what a stub sends and reads, the images, the
handles, the Tcl classes) is tested where it is compiled: tests/repository
and tests/orb. Here each construct of the description language has a test
that the generator handles it, with its faults; where no compiled test
reaches a construct, its spelling is held here. The expectations are written
from the pattern, not copied from the generator's output.
"""

import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import ifgen  # noqa: E402

TYPES = """
folder orb
type int holder=ORB_IntArg preset=-1
type String holder=ORB_StringArg include=foundation/String.h
type implemId_t preset=0 include=orb/BrokerTypes.h
type methId_t preset=0 include=orb/BrokerTypes.h
type "unsigned short" cpp=uint16_t preset=0
type OBID include=orb/OBID.h
type AddrDescriptor include=orb/AddrDescriptor.h
type Date include=foundation/Date.h
"""


def describe(text, types=TYPES, more=()):
    """The descriptions of types, text and the further files in more, read
    together."""
    d = ifgen.Description()
    parser = ifgen.Parser(d)
    parser.parse_text(textwrap.dedent(types), "types.iface")
    parser.parse_text(textwrap.dedent(text), "test.iface")
    for i, extra in enumerate(more):
        parser.parse_text(textwrap.dedent(extra), f"more{i}.iface")
    ifgen.resolve(d)
    return d


def proxy_lines(d, interface):
    """The stripped, non-blank lines of the proxy class's body, comments
    left out."""
    header = ifgen.generate_header(d, d.interfaces[interface])
    body = header[header.index(f"class {interface}_proxy "):]
    body = body[body.index("\n") + 1:body.index("\n};")]
    return [line.strip() for line in body.splitlines()
            if line.strip() and not line.strip().startswith("//")]


def section(lines, first, last):
    """The lines from the one after first up to the one before last."""
    return lines[lines.index(first) + 1:lines.index(last)]


def stub_text(d, interface, op_name):
    x = d.interfaces[interface]
    op = next(o for o in x.operations if o.name == op_name)
    w = ifgen.Writer()
    ifgen.generate_stub(d, x, op, w)
    return w.text()


BROKER = """
folder orb
interface Base
    op "host()" -> String
    op "getParameter(String const & name)" -> String
end
interface Broker
    base Base
    op "getAddrFor(OBID const & obj, methId_t meth, String const & proto, AddrDescriptor & descrip)" -> int
    op "reportServerExit(int exitCode)" -> void oneway
    op "logMessage(String const & msg)" -> int oneway preset=0
    op "fullId()" -> implemId_t
    op "getParameter(String const & name)" -> String
    op "peer()" -> Broker
end
"""


class SignatureTest(unittest.TestCase):
    def test_parameters_and_directions(self):
        cases = [
            ("host()", "host", []),
            ("getAddrFor(OBID const & obj, methId_t meth, AddrDescriptor & descrip)", "getAddrFor",
             [("OBID", "obj", "in", True), ("methId_t", "meth", "in", False),
              ("AddrDescriptor", "descrip", "out", True)]),
            ("defineServer(unsigned short vers, NameServer::LifeTime life)", "defineServer",
             [("unsigned short", "vers", "in", False), ("NameServer::LifeTime", "life", "in", False)]),
            ("save(ORB_Sequence<PIProperty> const & changes, ORB_Sequence<ItemDelta> & deltas)", "save",
             [("ORB_Sequence<PIProperty>", "changes", "in", True),
              ("ORB_Sequence<ItemDelta>", "deltas", "out", True)]),
            ("find(PhaseVersion phaseV)", "find", [("PhaseVersion", "phaseV", "in", False)]),
        ]
        for signature, name, params in cases:
            with self.subTest(signature=signature):
                got_name, got = ifgen.parse_signature(signature, "here")
                self.assertEqual(got_name, name)
                self.assertEqual([(p.type_name, p.name, "out" if p.out else "in", p.ref) for p in got],
                                 params)

    def test_malformed_signatures_are_refused(self):
        for signature in ["host", "host(", "f(int)", "f(int a, int a)", "f(int orb_value)"]:
            with self.subTest(signature=signature):
                with self.assertRaises(ifgen.DescriptionError):
                    ifgen.parse_signature(signature, "here")


class StubTest(unittest.TestCase):
    def setUp(self):
        self.d = describe(BROKER)

    def test_an_operation_is_a_stub_of_its_signature(self):
        text = stub_text(self.d, "Broker", "getAddrFor")
        self.assertIn("int Broker_proxy::getAddrFor(const OBID& obj, methId_t meth, const String& proto, "
                      "AddrDescriptor& descrip) {", text)

    def test_one_way_calls_and_presets(self):
        exit_text = stub_text(self.d, "Broker", "reportServerExit")
        self.assertIn("orb_request.invoke(16);", exit_text)
        self.assertNotIn("orb_result", exit_text)
        # The operation's own preset over its type's.
        self.assertIn("int orb_value = 0;", stub_text(self.d, "Broker", "logMessage"))

    def test_handle_parameters_are_checked_unless_nil_is_allowed(self):
        d = describe(BROKER + """
        interface Differ
            op "diffs(Broker const & other, Broker const & base)" -> int nil=base
        end
        """)
        text = stub_text(d, "Differ", "diffs")
        self.assertIn('ORB_ObjArg<Broker> orb_p_base(1, "base", 0);', text)

    def test_enum_parameters_travel_as_an_int_copy(self):
        d = describe("""
        folder orb
        interface NameServer
            enum LifeTime
                persistent 0
                temporary 1
            end
            op "change(NameServer::LifeTime const & life, NameServer::LifeTime & old)" -> int
        end
        """)
        header = ifgen.generate_handle_header(d, d.interfaces["NameServer"])
        self.assertIn("enum LifeTime : int { persistent = 0, temporary = 1 };", header)
        # By constant reference it is copied too; an out-parameter is read
        # through the enumeration's reader.
        text = stub_text(d, "NameServer", "change")
        for line in ["ORB_IntArg orb_p_life(1);",
                     "int orb_p_life_copy = static_cast<int>(life);",
                     "orb_p_life.value = &orb_p_life_copy;",
                     "ORB_Arg<NameServer::LifeTime> orb_p_old(2);",
                     "orb_p_old.value = &old;"]:
            with self.subTest(line=line):
                self.assertIn("    " + line + "\n", text)


ALIASES = """
folder repository
type "unsigned int" cpp=uint32_t preset=0 include=<cstdint>
interface Controlled
    alias ActionMap "unsigned int"
    field Controlled::ActionMap actions
    op "allowed(Controlled::ActionMap mask)" -> Controlled::ActionMap
    op "grant(Controlled::ActionMap const & mask, Controlled::ActionMap & granted)" -> int
end
interface ControlledList
    field Controlled::ActionMap listActions
    op "allowedAll(ORB_Sequence<Controlled::ActionMap> const & masks)" -> int
end
"""


class AliasTest(unittest.TestCase):
    def setUp(self):
        self.d = describe(ALIASES)

    def test_an_alias_travels_as_its_type(self):
        handle = ifgen.generate_handle_header(self.d, self.d.interfaces["Controlled"])
        self.assertIn("class Controlled {\npublic:\n    using ActionMap = uint32_t;\n", handle)

    def test_faults(self):
        cases = [
            ('interface X\n  alias A Nothing\nend\n', "unknown type 'Nothing'"),
            ('interface X\n  alias A X\nend\n', "stands for a value type"),
            ('interface X\n  alias A int\n  alias A int\nend\n', "'X::A' declared twice"),
            ('interface X\n  enum A\n    a 0\n  end\n  alias A int\nend\n', "declared twice"),
            ('interface X\n  alias A\nend\n', "'alias' takes 2 word(s)"),
        ]
        for text, fault in cases:
            with self.subTest(fault=fault):
                with self.assertRaises(ifgen.DescriptionError) as caught:
                    describe("folder orb\n" + text)
                self.assertIn(fault, str(caught.exception))


RECORDS = """
folder repository
type PIProperty record=content/PIProperty.h
type ItemDelta record=content/ItemDelta.h
interface PropertyObject
    op "name()" -> String
    op "saveProperties(ORB_Sequence<PIProperty> const & propertyChanges, ORB_Sequence<ItemDelta> & itemChanges)" -> int records index=9
    op "saveProperties(ORB_Sequence<PIProperty> const & propertyChanges)" -> int records
    op "diffs(PropertyObject const & other)" -> ORB_Sequence<ItemDelta> records
end
"""


class RecordStubTest(unittest.TestCase):
    def setUp(self):
        self.d = describe(RECORDS)
        self.x = self.d.interfaces["PropertyObject"]

    def test_the_proxy_declares_the_records_only(self):
        header = ifgen.generate_header(self.d, self.x)
        self.assertIn("class ItemDelta;\nclass PIProperty;\n", header)
        self.assertNotIn("content/", header)

    def test_their_bodies_have_sources_of_their_own(self):
        source = ifgen.generate_source(self.d, self.x)
        self.assertNotIn("content/", source)
        self.assertNotIn("saveProperties(const", source)
        self.assertNotIn("::diffs(", source)
        self.assertIn("String PropertyObject_proxy::name() {", source)
        paths = [p for p, _ in ifgen.outputs(self.d)]
        self.assertEqual(paths, ["repository/PropertyObject_handle.h", "repository/PropertyObject.h",
                                 "repository/PropertyObject.cpp", "repository/PropertyObject_op9.cpp",
                                 "repository/PropertyObject_op3.cpp", "repository/PropertyObject_op4.cpp"])

    def test_faults(self):
        record = "type R record=content/R.h\n"
        cases = [
            ('interface X\n  op "f(ORB_Sequence<R> const & r)" -> int\nend\n', "its flag is 'records'"),
            ('interface X\n  op "f()" -> R\nend\n', "its flag is 'records'"),
            ('interface X\n  field ORB_Sequence<R> r\nend\n', "would hold a record"),
            ('interface X\n  op "f()" -> int records nostub\nend\n', "not with 'nostub'"),
            ('interface X\n  op "f(int a)" -> int\nend\n'
             'interface Y\n  base X\n  op "f(int b)" -> int records\nend\n',
             "cannot replace a virtual member"),
            ('type S record=content/S.h include=content/S.h\n', "only declared"),
            ('type S record\n', "names the header"),
            ('interface X_op3\nend\n', "named like a record stub"),
        ]
        for text, fault in cases:
            with self.subTest(fault=fault):
                with self.assertRaises(ifgen.DescriptionError) as caught:
                    describe("folder orb\n" + record + text)
                self.assertIn(fault, str(caught.exception))


class ProxyTest(unittest.TestCase):
    def test_descriptor_lists_entry_zero_and_wire_indexes(self):
        d = describe("""
        folder orb
        interface RemoteFile
            image-state 2
            op "open(int mode)" -> int index=3
            op "close()" -> int index=1
        end
        """)
        source = ifgen.generate_source(d, d.interfaces["RemoteFile"])
        self.assertIn('    {"_packObject()", 0},\n    {"open(int mode)", 3},\n    {"close()", 1},\n',
                      source)
        self.assertIn('"RemoteFile", "RemoteFile", 3, RemoteFile_operations};', source)
        self.assertIn("RemoteFile_proxy::RemoteFile_proxy(const OBID& id) { bind(id, 2); }", source)
        # The stub names its operation by position; the request sends the index.
        self.assertIn("RemoteFile_proxy::descriptor, 1, orb_args);", stub_text(d, "RemoteFile", "open"))

    def test_image_sections_of_bases_then_own_fields(self):
        d = describe("""
        folder repository
        type Access preset=0 field-read=temporary
        interface RepositoryObject
            field String text
        end
        interface Controlled
            base RepositoryObject
        end
        interface Version
            base virtual Controlled
            field Date createTime
            field Access access
            op "freeze(String const & comments)" -> int
        end
        """)
        source = ifgen.generate_source(d, d.interfaces["Version"])
        unpack = source[source.index("void Version_proxy::unpack"):]
        unpack = unpack[:unpack.index("\n}\n")]
        self.assertEqual(unpack.splitlines()[1:], [
            "    if (image.vbases.add(static_cast<Controlled_proxy*>(this)))",
            "        Controlled_proxy::unpack(image);",
            "    if (image.seekSection(descriptor.className) != 1)",
            "        return;",
            "    image >> createTime;",
            "    {",
            "        Access read{};",
            "        image >> read;",
            "        if (!image.failed())",
            "            access = read;",
            "    }",
        ])
        root = ifgen.generate_source(d, d.interfaces["RepositoryObject"])
        self.assertIn("    if (image.vbases.add(static_cast<ORB_proxy*>(this)))\n"
                      "        ORB_proxy::pack(image);\n"
                      "    image.writeSectionTag(descriptor.className);\n"
                      "    image << text;\n"
                      "    image.endRecord();\n", root)
        header = ifgen.generate_header(d, d.interfaces["Version"])
        self.assertIn("class Version_proxy : public virtual Controlled_proxy {", header)

    def test_stub_suffix_makes_a_plain_stub_and_handwritten_declares_its_counterpart(self):
        d = describe("""
        folder orb
        interface BrokerProxy
            op "logFileContentsStub()" -> String handwritten
            op "logFile()" -> String
            hand "BrokerImplem findServer(const ORBClient& client)"
        end
        """)
        header = ifgen.generate_header(d, d.interfaces["BrokerProxy"])
        self.assertIn("    virtual String logFileContents();\n", header)
        self.assertIn("    String logFileContentsStub();\n", header)

    def test_registrations_refer_to_every_interface_of_the_file(self):
        d = describe("""
        folder orb
        registrations BrokerServiceInterfaces
        interface A
        end
        interface B
        end
        """)
        header, source = ifgen.generate_registrations(d, *d.registrations[0])
        self.assertIn("int BrokerServiceInterfaces();", header)
        self.assertIn("    registered += A_proxy::registration;\n"
                      "    registered += B_proxy::registration;\n", source)


class HandleTest(unittest.TestCase):
    def setUp(self):
        self.d = describe(BROKER)
        self.handle = ifgen.generate_handle_header(self.d, self.d.interfaces["Broker"])

    def test_the_handle_header_names_no_other_generated_header(self):
        includes = [line for line in self.handle.splitlines() if line.startswith("#include")]
        self.assertEqual(includes, ['#include "orb/ORB_Arg.h"', '#include "orb/ORB_ObjArg.h"',
                                    '#include "orb/ORB_Sequence.h"'])
        header = ifgen.generate_header(self.d, self.d.interfaces["Broker"])
        self.assertIn('#include "orb/Broker_handle.h"\n', header)


class FieldTest(unittest.TestCase):
    def test_fields_hold_complete_handles(self):
        d = describe("""
        folder repository
        interface Root
            field Leaf latest
            field ORB_Sequence<Leaf> leaves
            op "peer()" -> Other
        end
        interface Leaf
            base Root
        end
        interface Other
        end
        """)
        # A field's handle is complete through the handle header alone, so a
        # field may hold a handle of a derived interface; a handle that only
        # a signature names is declared.
        header = ifgen.generate_header(d, d.interfaces["Root"])
        self.assertIn('#include "repository/Leaf_handle.h"\n', header)
        self.assertNotIn('#include "repository/Leaf.h"', header)
        self.assertIn("class Other;\n", header)
        self.assertNotIn("Other_handle.h", header)


class CppNameTest(unittest.TestCase):
    def test_keywords_take_an_underscore_in_cpp_only(self):
        d = describe("""
        folder repository
        interface ItemKeeper
            op "export(String const & target)" -> int
            op "importStub(String const & source)" -> int handwritten
            hand plain "int delete(int what)"
        end
        """)
        lines = proxy_lines(d, "ItemKeeper")
        for line in ["virtual int export_(const String& target);",
                     "virtual int import_(const String& source);",
                     "int importStub(const String& source);",
                     "int delete_(int what);"]:
            with self.subTest(line=line):
                self.assertIn(line, lines)

    def test_fields_named_like_a_member_of_a_proxy_that_holds_them(self):
        d = describe("""
        folder repository
        interface LinkObject
            field int status
            field int count
            op "status(int newStatus)" -> int
        end
        interface FileVersion
            field String project
            field int state
            field String title
        end
        interface ItemKeeper
            op "project()" -> String
        end
        interface Quiet
            field int status
            field String class
        end
        interface Process
            op "host()" -> String
        end
        """, more=["""
        folder repository
        interface Diagram
            base FileVersion
            base ItemKeeper
            tcl
                method project -> string cached project
            end
        end
        interface Report
            base FileVersion
            op "title(String const & newTitle)" -> int
        end
        interface Server
            base Process
            field String host
        end
        """])
        cases = [
            ("LinkObject", "status", "status_", "an operation of its own interface"),
            ("LinkObject", "count", "count", "no member of that name"),
            ("FileVersion", "project", "project_", "a member of another base of a derived proxy"),
            ("FileVersion", "title", "title_", "an operation of a derived interface"),
            ("FileVersion", "state", "state_", "a member every proxy has"),
            ("Server", "host", "host_", "an operation of a base"),
            ("Quiet", "status", "status", "a member only of an unrelated proxy"),
            ("Quiet", "class", "class_", "a keyword"),
        ]
        for interface, field, cpp, why in cases:
            with self.subTest(why=why):
                self.assertEqual(ifgen.field_cpp_name(d, d.interfaces[interface], field), cpp)
        # The Tcl block names the field as the description does; the image
        # section still carries it in its place.
        self.assertEqual(ifgen.field_cpp_name(d, d.interfaces["Diagram"], "project"), "project_")
        self.assertEqual(d.interfaces["Diagram"].tcl.methods[0].forms[0].target, "project")
        source = ifgen.generate_source(d, d.interfaces["LinkObject"])
        self.assertIn("    image << status_;\n    image << count;\n", source)
        self.assertIn("    image >> status_;\n    image >> count;\n", source)
        self.assertIn("int status_{};", proxy_lines(d, "LinkObject"))


VERSIONS = """
folder repository
interface Version
    op "freeze(String const & comments)" -> int
    op "copy(Version const & other)" -> int
    op "activate()" -> int
    op "count()" -> int plain
end
interface ExternalVersion
    base Version
    op "freezeStub(String const & comments)" -> int handwritten
    hand "int copy(Version const & other)"
    hand plain "int activate()"
    hand "int rename(String const & name)"
end
"""


class MemberTest(unittest.TestCase):
    def test_members_that_replace_a_base_member_are_overrides(self):
        lines = proxy_lines(describe(VERSIONS), "ExternalVersion")
        self.assertEqual(section(lines, "void unpack(PackedObject& image) override;",
                                 "int loadImage() override;"), [
            "int freeze(const String& comments) override;",
            "int copy(Version const & other) override;",
            "virtual int rename(String const & name);",
        ])
        self.assertEqual(section(lines, "int loadImage() override;",
                                 "static const int registration;"), [
            "int freezeStub(const String& comments);",
            "int activate() override;",
        ])

    def test_overloads_of_the_bases_stay_visible(self):
        cases = [
            ("an overload added", """
             interface A
                 op "find(String const & name)" -> int
             end
             interface B
                 base A
                 op "find(int number)" -> int
             end
             """, "B", [("A", "find")]),
            ("every overload replaced", """
             interface A
                 op "find(String const & name)" -> int
             end
             interface B
                 base A
                 hand "int find(String const & other)"
             end
             """, "B", []),
            ("the declaring base beyond one that does not declare the name", """
             interface A
                 op "find(String const & name)" -> int plain
             end
             interface B
                 base A
             end
             interface C
                 base B
                 op "find(int number)" -> int
             end
             """, "C", [("A", "find")]),
            ("two bases that declare the name", """
             interface L
                 op "name()" -> String
             end
             interface R
                 op "name(int n)" -> String
             end
             interface D
                 base L
                 base R
                 op "name(String const & s)" -> int
             end
             """, "D", [("L", "name"), ("R", "name")]),
            ("a base that shows its own base's overloads", """
             interface A
                 op "find(String const & name)" -> int
             end
             interface B
                 base A
                 op "find(int number)" -> int
             end
             interface C
                 base B
                 op "find(int number, int edition)" -> int
             end
             """, "C", [("B", "find")]),
        ]
        for title, text, interface, usings in cases:
            with self.subTest(title):
                d = describe("folder repository\n" + textwrap.dedent(text))
                self.assertEqual(d.interfaces[interface].usings, usings)
        d = describe(VERSIONS)
        self.assertEqual(d.interfaces["ExternalVersion"].usings, [])


def compiler():
    return os.environ.get("CXX") or shutil.which("g++") or shutil.which("c++")


ORB_TYPES = [os.path.join(ROOT, "orb", "interfaces", "BrokerTypes.iface"),
             os.path.join(ROOT, "orb", "interfaces", "RemoteFile.iface")]
COMPILED = os.path.join(ROOT, "tests", "tools", "compiled.iface")

# Calls through the derived proxies of compiled.iface that reach the bases'
# members, the renamed ones included.
CALLS = """
#include <type_traits>

static_assert(!std::is_convertible_v<const OBID&, Document>);

[[maybe_unused]] static void reach(Binder& binder, ExternalDocument& external) {
    binder->find(1);
    binder->find(String("name"));
    binder->find(1, 2);
    external->find(2);
    binder->owner();
    binder->owner_ = "someone";
    binder->kind();
    binder->kind_ = Document::final;
    binder->export_("there");
    binder->freeze("done");
    external->import_(PathName());
    external->upLoad(PathName(), 0, "r");
    Document::Flags flags = binder->flags;
    binder->flags = flags | 1u;
    Document made(1, 2);
    ORB_DocumentArg holder(1);
    ORB_DocumentSeqArg list(2);
}
"""


class RemoteFileBaseTest(unittest.TestCase):
    def setUp(self):
        self.d = ifgen.read_descriptions(ORB_TYPES + [COMPILED])

    def test_the_hand_written_remote_file_serves_as_a_base(self):
        header = ifgen.generate_header(self.d, self.d.interfaces["ExternalDocument"])
        self.assertIn('#include "orb/RemoteFile.h"\n', header)
        self.assertIn("class ExternalDocument_proxy : public Document_proxy, public RemoteFile_proxy {",
                      header)
        # Its members count for the derived proxies' names.
        self.assertIn("upLoad", [m.name for m in self.d.interfaces["RemoteFile"].members])

    def test_nothing_is_written_for_a_types_file(self):
        with tempfile.TemporaryDirectory() as tmp:
            listed = run_main(["--out", tmp, "--list", "--only", COMPILED] + ORB_TYPES + [COMPILED])
        names = {os.path.basename(p) for p in listed}
        self.assertIn("ExternalDocument.cpp", names)
        self.assertFalse(any(n.startswith(("RemoteFile", "Broker")) for n in names))

    @unittest.skipUnless(compiler(), "no C++ compiler")
    def test_the_generated_code_compiles(self):
        with tempfile.TemporaryDirectory() as tmp:
            run_main(["--out", tmp, "--only", COMPILED] + ORB_TYPES + [COMPILED])
            unit = os.path.join(tmp, "unit.cpp")
            folder = os.path.join(tmp, "tests", "tools")
            with open(unit, "w") as f:
                for name in sorted(os.listdir(folder)):
                    if name.endswith(".cpp"):
                        f.write(f'#include "tests/tools/{name}"\n')
                f.write(CALLS)
            done = subprocess.run([compiler(), "-std=c++20", "-fsyntax-only", "-Wall", "-Wextra",
                                   "-Werror", "-Wno-unused-parameter", "-I", ROOT, "-I", tmp, unit],
                                  capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stderr)


CHECK_PROJECT = os.path.join(ROOT, "tests", "tools", "record_stubs")


@unittest.skipUnless(shutil.which("cmake") and compiler(), "no cmake or no C++ compiler")
class RecordStubBuildTest(unittest.TestCase):
    """The interface library and the library that compiles a stub carrying
    records lie in two directories of one project."""

    def cmake(self, *args):
        return subprocess.run(["cmake", *args], capture_output=True, text=True)

    def configure(self, build, *defines):
        return self.cmake("-S", CHECK_PROJECT, "-B", build, f"-DZIDIRID_ROOT={ROOT}",
                          f"-DCMAKE_CXX_COMPILER={compiler()}", *defines)

    def test_the_records_library_alone_builds_its_stubs(self):
        with tempfile.TemporaryDirectory() as build:
            done = self.configure(build)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            # On a fresh tree the stub's source is generated before the
            # records library compiles it.
            done = self.cmake("--build", build, "--target", "check_records")
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            # The interface library does not compile it: it could not see
            # the record's header.
            done = self.cmake("--build", build, "--target", "check_interfaces")
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            objects = [os.path.relpath(os.path.join(top, n), build)
                       for top, _, names in os.walk(build) for n in names if n.endswith(".o")]
            self.assertEqual(sorted(os.path.basename(o) for o in objects),
                             ["Check.cpp.o", "Check_op2.cpp.o"])
            self.assertTrue(any(o.startswith("records") and o.endswith("Check_op2.cpp.o")
                                for o in objects), objects)

    def test_an_unknown_stub_is_refused(self):
        with tempfile.TemporaryDirectory() as build:
            done = self.configure(build, "-DCHECK_MORE_STUBS=Check:1")
            self.assertNotEqual(done.returncode, 0)
            self.assertIn("no stub that carries records is Check:1", done.stderr)


def run_main(argv):
    """ifgen's main with argv; the lines it printed."""
    real_stdout = sys.stdout
    try:
        sys.stdout = io.StringIO()
        if ifgen.main(argv) != 0:
            raise AssertionError(f"ifgen {argv} failed")
        return sys.stdout.getvalue().split()
    finally:
        sys.stdout = real_stdout


class FaultTest(unittest.TestCase):
    def test_faults_are_reported_with_their_line(self):
        cases = [
            ('interface X\n  op "f()" -> Nothing\nend\n', "unknown type 'Nothing'"),
            ('interface X\n  op "f()" -> int index=1\n  op "g()" -> int index=1\nend\n',
             "wire index 1 twice"),
            ('interface X\n  base Y\nend\n', "unknown base interface 'Y'"),
            ('interface X\n  base Y\nend\ninterface Y\n  base X\nend\n', "is its own base"),
            ('interface X\n  op "fStub()" -> int\n  op "g()" -> int handwritten\nend\n',
             "ends in 'Stub'"),
            ('interface X\n  op "f()" -> int bogus\nend\n', "unknown attribute 'bogus'"),
            ('interface X\n  op "f()" -> int oneway\nend\n', "needs a preset"),
            ('interface X\n  op "f()" -> int\n', "has no 'end'"),
            ('interface X\n  op "_packObject()" -> void\nend\n', "is implied"),
            ('interface X\n  op "f(int a)" -> int nil=a\nend\n', "names no handle parameter"),
            ('interface X\n  op "f(String const & a)" -> int plain\nend\n'
             'interface Y\n  base X\n  op "f(String const & b)" -> int\nend\n',
             "would hide the plain member X_proxy::f"),
            ('interface X\n  hand "nothing"\nend\n', "malformed declaration"),
        ]
        for text, fault in cases:
            with self.subTest(fault=fault):
                with self.assertRaises(ifgen.DescriptionError) as caught:
                    describe("folder orb\n" + text)
                self.assertIn(fault, str(caught.exception))
                self.assertRegex(str(caught.exception), r"test\.iface:\d+: ")

    def test_another_operation_of_the_same_words_may_hide_a_plain_member(self):
        describe('folder orb\ninterface X\n  op "f()" -> int plain\nend\n'
                 'interface Y\n  base X\n  op "f()" -> String plain\nend\n')


CELL = """
folder repository
type double preset=0
interface MatrixComponent
    field double width
end
interface Row
end
interface Cell
    base MatrixComponent
    field Cell next
    field Row row
    op "lockForWrite(String const & reason)" -> int
    op "renameStub(String const & name)" -> int handwritten
    tcl superclasses=MatrixComponent
        method next -> Cell cached next
        method row -> Row cached row
        method width -> double cached width
        method lockForWrite reason:string -> int remote "lockForWrite(String const & reason)"
        method rename name:string -> int client "renameStub(String const & name)"
        method find default=byName
            option byRow row:Row -> Cell hand "finds the cell of a row"
            option byName name:string kind:string=any -> Cell hand "finds a cell by name"
        end
    end
end
"""


class TclTableTest(unittest.TestCase):
    def test_method_tables_are_read(self):
        d = describe(CELL)
        tcl = d.interfaces["Cell"].tcl
        self.assertEqual(tcl.superclasses, ["MatrixComponent"])
        self.assertEqual([m.name for m in tcl.methods],
                         ["next", "row", "width", "lockForWrite", "rename", "find"])
        width = tcl.methods[2].forms[0]
        self.assertEqual((width.result, width.effect, width.target), ("double", "cached", "width"))
        find = tcl.methods[5]
        self.assertEqual(find.default, "byName")
        self.assertEqual([f.option for f in find.forms], ["byRow", "byName"])
        self.assertEqual([(a.name, a.kind, a.default) for a in find.forms[1].args],
                         [("name", "string", None), ("kind", "string", "any")])

    def test_method_tables_are_checked_against_the_interface(self):
        cases = [
            ("method text -> string cached text", "no image field 'text'"),
            ('method unlock -> int remote "unlock()"', 'no operation "unlock()"'),
            ('method lock reason:string -> int client "lockForWrite(String const & reason)"',
             "'client' is for operations ending in 'Stub'"),
            ("method move to:Nowhere -> int hand \"moves\"", "unknown argument kind 'Nowhere'"),
        ]
        for line, fault in cases:
            with self.subTest(fault=fault):
                text = CELL.replace("        method next -> Cell cached next", "        " + line)
                with self.assertRaises(ifgen.DescriptionError) as caught:
                    describe(text)
                self.assertIn(fault, str(caught.exception))


LEVELS = """
folder repository
type float preset=0
type Location include=foundation/Location.h
interface Row
end
interface Level
    enum FileClass
        none 0
        matrix 1
    end
    field float width
    field Location place
    field int count
    field Row row
    op "count(int a, int b)" -> int
    op "export(String const & target)" -> int
    op "name()" -> String
    op "find(Row const & row)" -> Level
    op "find(String const & name, String const & kind)" -> Level
    op "pick()" -> int
    op "pick(int a, int b)" -> int
    op "renameStub(String const & name)" -> int handwritten
    op "setClass(Level::FileClass c)" -> int
    hand "String path()"
    tcl folder=repository/tcl
        method width -> float cached width
        method place -> directory cached place
        method row -> Row cached row
        method count
            form -> int cached count
            form a:int b:int -> int remote "count(int a, int b)"
        end
        method export target:string -> int remote "export(String const & target)"
        method name -> string remote "name()"
        method find default=byName
            option byRow row:Row? -> Level remote "find(Row const & row)"
            option byName name:string kind:string=any -> Level remote "find(String const & name, String const & kind)"
        end
        method pick
            form -> int remote "pick()"
            form a:int b:int -> int remote "pick(int a, int b)"
        end
        method rename name:string -> int client "renameStub(String const & name)"
        method path -> path client "Level_proxy::path"
        method setClass c:Level::FileClass -> int remote "setClass(Level::FileClass c)"
        method diffs -> strings hand "the differences as nested lists"
    end
end
"""


class TclClassTest(unittest.TestCase):
    def setUp(self):
        self.d = describe(LEVELS)
        self.x = self.d.interfaces["Level"]
        self.header = ifgen.generate_tcl_header(self.d, self.x)
        self.source = ifgen.generate_tcl_source(self.d, self.x)

    def test_the_class_and_its_enumerations(self):
        self.assertIn("\nclass Level_tcl : public TclORB_Object {\n", self.header)
        # Its values are no flags: a word of several names must make one.
        self.assertIn('parseEnumValue(text, value, fileClassTable, "Level::FileClass", enumValue)', self.source)

    def test_a_set_of_flags_takes_the_or_of_its_names(self):
        d = describe(LEVELS.replace("    enum FileClass\n", "    enum FileClass flags\n"))
        source = ifgen.generate_tcl_source(d, d.interfaces["Level"])
        self.assertIn('parseEnumValue(text, value, fileClassTable, "Level::FileClass", enumFlags)', source)
        with self.assertRaises(ifgen.DescriptionError):
            describe(LEVELS.replace("    enum FileClass\n", "    enum FileClass bits\n"))

    def test_handlers_named_like_a_keyword_or_a_member_take_an_underscore(self):
        names = [n for n in re.findall(r"static int (\w+)\(TclObject\* object", self.header)]
        self.assertIn("export_", names)
        self.assertIn("name_", names)
        self.assertIn("setClass_", names)
        self.assertIn("diffs", names)
        self.assertIn('{"export", &Level_tcl::export_},', self.source)
        # The hand-written handler is declared, not defined.
        self.assertNotIn("Level_tcl::diffs(TclObject", self.source)
        self.assertIn("uLevel_tcl.cpp", self.header)

    def test_the_method_table_is_in_name_order(self):
        table = re.findall(r'^        \{"(\w+)", &Level_tcl::', self.source, re.M)
        self.assertEqual(table, sorted(table))
        self.assertIn('static const char* const supers[] = {"TclORB_Object", nullptr};', self.source)

    def handler(self, name):
        start = self.source.index(f"int Level_tcl::{name}(TclObject* object")
        return self.source[start:self.source.index("\n}\n", start)]

    def test_each_effect_and_forms(self):
        cases = [
            ("width", "const auto& result = proxy->width;"),
            ("width", "return returnFloat(result);"),
            ("export_", "const auto& result = self->export_(a0);"),
            ("export_", "return returnLong(result);"),
            ("rename", "const auto& result = self->rename(a0);"),
            ("path", "return returnLocalName((result).fullName());"),
            ("count", 'static const TclMethodVariant forms[] = {{"", 0, 0}, {"", 2, 2}};'),
        ]
        for name, line in cases:
            with self.subTest(name=name, line=line):
                self.assertIn(line, self.handler(name))

    def test_any_message_the_call_posted_fails_the_method_before_its_result(self):
        for name in ("width", "export_", "path"):
            with self.subTest(name=name):
                h = self.handler(name)
                check = h.index("if (methodPostedAnyMessage())\n        return TCL_ERROR;")
                self.assertLess(h.index("const auto& result ="), check)
                self.assertLess(check, h.index("return return"))

    def test_options(self):
        self.assertIn('static const TclMethodVariant options[] = {{"byRow", 1, 1}, {"byName", 1, 2}, '
                      '{nullptr, 0, 0}};', self.handler("find_"))

    def test_a_character_argument_left_out_keeps_its_default(self):
        cases = [("/", "char a0 = '/';"), ("'", "char a0 = '\\'';"), ("\\", "char a0 = '\\\\';")]
        for default, line in cases:
            with self.subTest(default=default):
                d = describe(LEVELS.replace(
                    "        method width -> float cached width",
                    f'        method x c:char={default} -> int remote "sep(char c)"').replace(
                    '    op "pick()" -> int', '    op "pick()" -> int\n    op "sep(char c)" -> int').replace(
                    "type float preset=0", "type float preset=0\ntype char"))
                text = ifgen.generate_tcl_source(d, d.interfaces["Level"])
                self.assertIn(line, text)
                self.assertIn("if (objc > 0 && charArgument(words[0], a0) != 0)", text)
                self.assertIn("checkMethodArgCount(object, objc, words, 0, 1,", text)

    def test_an_object_argument_may_be_both_nil_able_and_left_out(self):
        d = describe(LEVELS.replace("option byRow row:Row? ->", "option byRow row:Row?= ->"))
        text = ifgen.generate_tcl_source(d, d.interfaces["Level"])
        self.assertIn('{"byRow", 0, 1}', text)
        # Left out or empty: the nil handle, without a lookup.
        self.assertIn("if (objc > 0 && *Tcl_GetString(words[0]) != '\\0' && "
                      'wrapperHandleNamed(Tcl_GetString(words[0]), a0, "Row") != 0)', text)

    def test_an_option_written_by_hand_beside_generated_ones(self):
        d = describe(LEVELS.replace(
            "            option byRow row:Row? -> Level remote \"find(Row const & row)\"",
            "            option byRow row:Row? -> Level remote \"find(Row const & row)\"\n"
            "            option byList rows:strings var:string -> int hand \"fills var\""))
        x = d.interfaces["Level"]
        source, header = ifgen.generate_tcl_source(d, x), ifgen.generate_tcl_header(d, x)
        # The option counts its words in the table; its handler is declared,
        # not defined.
        self.assertIn('{"byRow", 1, 1}, {"byList", 2, 2}, {"byName", 1, 2}', source)
        self.assertIn("    static int find_byList(TclObject* object, const Level& self, int objc,", header)
        self.assertNotIn("Level_tcl::find_byList(", source)

    def test_the_class_is_written_into_its_folder(self):
        paths = [p for p, _ in ifgen.outputs(self.d)]
        self.assertIn("repository/tcl/Level_tcl.h", paths)
        self.assertIn("repository/tcl/Level_tcl.cpp", paths)
        self.assertIn('#include "repository/Level.h"', self.header)

    def test_a_files_tcl_folder_is_the_default_of_its_blocks(self):
        d = describe("""
        folder repository
        tcl-folder repository/tcl
        interface Plain
            tcl
            end
        end
        interface Elsewhere
            tcl folder=other
            end
        end
        """)
        paths = [p for p, _ in ifgen.outputs(d)]
        self.assertIn("repository/tcl/Plain_tcl.cpp", paths)
        self.assertIn("other/Elsewhere_tcl.cpp", paths)
        self.assertIn("repository/Plain.cpp", paths)

    def test_a_hand_written_proxy_gets_its_tcl_class_only(self):
        d = describe("""
        folder orb
        interface Remote
            hand-written
            tcl
                method fetch -> int hand "fetches"
            end
        end
        """)
        self.assertEqual([p for p, _ in ifgen.outputs(d)], ["orb/Remote_tcl.h", "orb/Remote_tcl.cpp"])

    def test_faults(self):
        cases = [
            ('method x -> int hand "h"', 'method y\n            form -> int hand "h"\n'
             '            form a:int -> int remote "name()"\n        end', "in all its forms or in none"),
            ("method x a:int? -> int remote \"name()\"", None, "only an object argument may be nil"),
            ("method x -> nothing remote \"name()\"", None, "unknown result kind 'nothing'"),
            ('method x -> int client "Level_proxy::nothing"', None, 'no operation "Level_proxy::nothing"'),
        ]
        for line, more, fault in cases:
            with self.subTest(fault=fault):
                text = LEVELS.replace("        method width -> float cached width",
                                      "        " + (more or line))
                with self.assertRaises(ifgen.DescriptionError) as caught:
                    describe(text)
                self.assertIn(fault, str(caught.exception))

    def test_faults_found_when_the_class_is_written(self):
        cases = [
            ('method x a:int -> int remote "name()"', "1 argument(s) for the 0 parameter(s)"),
            ('method x\n            form -> int remote "pick()"\n'
             '            form a:int=1 -> int remote "name()"\n        end', "take the same word counts"),
            ('method x p:path=here -> int remote "name()"', "takes no default"),
            ('method x a:char=ab -> int remote "name()"', "is no single character"),
        ]
        for line, fault in cases:
            with self.subTest(fault=fault):
                d = describe(LEVELS.replace("        method width -> float cached width",
                                            "        " + line))
                with self.assertRaises(ifgen.DescriptionError) as caught:
                    ifgen.generate_tcl_source(d, d.interfaces["Level"])
                self.assertIn(fault, str(caught.exception))


class CommandLineTest(unittest.TestCase):
    def test_writes_the_files_it_lists_and_leaves_unchanged_ones_alone(self):
        with tempfile.TemporaryDirectory() as tmp:
            desc = os.path.join(tmp, "x.iface")
            with open(desc, "w") as f:
                f.write(TYPES + 'interface X\n  op "f()" -> int\nend\n')
            out = os.path.join(tmp, "gen")
            listed = run_main(["--out", out, "--list", desc])
            self.assertEqual(listed, [os.path.join(out, "orb/X_handle.h"), os.path.join(out, "orb/X.h"),
                                      os.path.join(out, "orb/X.cpp")])
            self.assertEqual(ifgen.main(["--out", out, desc]), 0)
            for path in listed:
                self.assertTrue(os.path.exists(path))
            stamp = os.stat(listed[0]).st_mtime_ns
            os.utime(listed[0], ns=(stamp - 10**9, stamp - 10**9))
            self.assertEqual(ifgen.main(["--out", out, desc]), 0)
            self.assertEqual(os.stat(listed[0]).st_mtime_ns, stamp - 10**9)


if __name__ == "__main__":
    unittest.main()
