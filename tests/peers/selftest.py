#!/usr/bin/env python3
"""Checks the peers' own wire code against bytes worked out by hand, so that
a failing client test points at the client, not at the peer."""

import contextlib
import json
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import filedata
import fixture_repository
import fixtures
import orbwire
import repository

HERE = os.path.dirname(os.path.abspath(__file__))


class RecordMarking(unittest.TestCase):
    def test_fragments_and_top_bit(self):
        data = orbwire.mark_record(b"x" * 10000, fragment_size=3996)
        payload, fragments = orbwire.unmark_record(data)
        self.assertEqual(payload, b"x" * 10000)
        self.assertEqual(fragments, [(3996, False), (3996, False), (2008, True)])
        self.assertEqual(data[:4], bytes.fromhex("00000f9c"))
        self.assertEqual(data[8000:8004], bytes.fromhex("800007d8"))

    def test_empty_record(self):
        self.assertEqual(orbwire.mark_record(b""), bytes.fromhex("80000000"))

    def test_parts_mark_as_their_join(self):
        # Fragments that end inside a part, at its end, and parts that are
        # empty or span several fragments.
        for parts, size in [([b"abc", b"", b"defgh"], 3), ([b"ab", b"cd"], 2),
                            ([b"", b""], 4), ([b"x" * 10, b"y"], 4), ([b"abcdef"], 100)]:
            joined = b"".join(parts)
            self.assertEqual(b"".join(orbwire.marked_parts(parts, size)),
                             orbwire.mark_record(joined, size), (parts, size))
            self.assertEqual(orbwire.unmark_record(orbwire.mark_record(joined, size))[0], joined)

    def test_parts_go_out_whole_through_partial_sends(self):
        # More parts than one call may carry, and more bytes than the
        # socket buffers hold at once: with a time-out a send stops at what
        # fits, often inside a part.
        parts = [bytes([n % 251]) * (n % 700) for n in range(3000)]
        sender, receiver = socket.socketpair()
        sender.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 4096)
        sender.settimeout(10)
        with sender, receiver:
            received = []

            def read_all():
                while True:
                    chunk = receiver.recv(65536)
                    if not chunk:
                        return
                    received.append(chunk)

            reader = threading.Thread(target=read_all)
            reader.start()
            orbwire.send_parts(sender, parts)
            sender.shutdown(socket.SHUT_WR)
            reader.join()
        self.assertEqual(b"".join(received), b"".join(parts))


class CallRecord(unittest.TestCase):
    # The credential example: time 1000000000, pid 200, parent 0, host
    # "abc", user "user".
    CREDENTIAL = bytes.fromhex("3B9ACA00 000000C8 00000000 00000003 61626300 00000004 75736572")

    def test_reads_a_hand_made_call(self):
        broker = bytes.fromhex("00000000 57218670 2E81AD5F 00000006 42726F6B 65720000"
                               " 00010001 00000000")
        record = (bytes.fromhex("00000065 00000001 204F5242 0000001C") + self.CREDENTIAL
                  + bytes.fromhex("00000000 00000000 00000000 00000001") + broker
                  + bytes.fromhex("00000004") + bytes.fromhex("00000006 42726F6B 65720000")
                  + bytes.fromhex("00000008 80000004 00000003"))
        call = orbwire.unpack_call(record)
        self.assertEqual(call["version"], 101)
        self.assertEqual(call["id"], 1)
        self.assertEqual(call["cred_flavor"], 0x204F5242)
        self.assertEqual(call["cred_body"], self.CREDENTIAL)
        self.assertEqual(call["released"], [])
        self.assertEqual(call["target"]["class"], "Broker")
        self.assertEqual(call["target"]["user1"], 0x10001)
        self.assertEqual(call["op"], 4)
        self.assertEqual(call["interface"], "Broker")
        self.assertEqual(call["args"], bytes.fromhex("00000003"))
        self.assertEqual(call["trailing"], 0)

    def test_refuses_a_delta_count_beyond_the_record(self):
        record = bytes.fromhex("00000065 00000001 00000000 00000000 00000000 00000000 7fffffff")
        with self.assertRaises(orbwire.DecodeError):
            orbwire.unpack_call(record)


class Replies(unittest.TestCase):
    def test_accepted_reply_bytes(self):
        self.assertEqual(
            orbwire.pack_accepted(7, orbwire.Packer().int(5).bytes()),
            bytes.fromhex("00000007 00000000 00000001 00000000 00000000 00000000 00000000"
                          " 00000008 80000004 00000005"))

    def test_rejection_and_info(self):
        self.assertEqual(orbwire.pack_rejected(2, 1, 3),
                         bytes.fromhex("00000002 00000001 00000001 00000003"))
        self.assertEqual(orbwire.pack_rejected(2, 0), bytes.fromhex("00000002 00000001 00000000"))
        self.assertEqual(orbwire.pack_info(3, "hi"),
                         bytes.fromhex("00000003 00000002 00000002 68690000"))

    def test_message_list(self):
        self.assertEqual(orbwire.pack_messages([(2, 120013, "abcde")]),
                         bytes.fromhex("00000001 00000002 0001D4CD 00000005 61626364 65000000"))


class ScriptedAnswers(unittest.TestCase):
    def test_a_server_record_in_field_order(self):
        record = {"name": "ab", "id": 100, "version": 1, "policy": 1, "host": "H", "lifeTime": 1}
        self.assertEqual(
            fixtures.pack_item(orbwire.Packer(), "record", record).bytes(),
            bytes.fromhex("00000002 61620000 00000064 00000001 00640001 00000001"
                          " 00000000 00000000 00000000 00000001 48000000 00000001"))

    def test_a_nil_handle_is_the_nil_identifier_and_an_empty_image(self):
        self.assertEqual(fixtures.pack_item(orbwire.Packer(), "ref", None).bytes(),
                         bytes(28))

    def test_once_answers_one_call(self):
        context = {"scenario": {"answers": [
            {"interface": "X", "op": 1, "results": [["int", 1]], "once": True},
            {"interface": "X", "op": 1, "counter": 5, "results": [["int", 2]]}]}}
        call = {"interface": "X", "op": 1, "target": {"counter": 5}}
        self.assertEqual(fixtures.answer(dict(call), context), bytes.fromhex("00000001"))
        self.assertEqual(fixtures.answer(dict(call), context), bytes.fromhex("00000002"))
        other = {"interface": "X", "op": 1, "target": {"counter": 6}, "args": b""}
        self.assertEqual(fixtures.answer(other, context), b"")

    def test_skip_lets_the_first_calls_go_on(self):
        context = {"scenario": {"answers": [
            {"interface": "X", "op": 1, "results": [["int", 1]], "skip": 1},
            {"interface": "X", "op": 1, "results": [["int", 2]]}]}}
        call = {"interface": "X", "op": 1, "target": {"counter": 5}}
        self.assertEqual(fixtures.answer(dict(call), context), bytes.fromhex("00000002"))
        self.assertEqual(fixtures.answer(dict(call), context), bytes.fromhex("00000001"))
        self.assertEqual(fixtures.answer(dict(call), context), bytes.fromhex("00000001"))


class MatchingBehaviours(unittest.TestCase):
    def test_by_interface_operation_path_and_nth(self):
        import orb_peer
        peer = orb_peer.Peer({"matching": [
            {"interface": "Graph", "op": 4, "nth": 2, "delay": 1},
            {"op": 0, "path": "Corp", "cut_after": 5}]}, None)
        load = {"interface": "Graph", "op": 4}
        self.assertEqual([peer.matched_behaviour(load, {"n": 1}) for _ in range(3)],
                         [{"n": 1}, {"delay": 1}, {"n": 1}])
        image = {"interface": "Corporate", "op": 0, "target_path": "Corp"}
        self.assertEqual([peer.matched_behaviour(image, {}) for _ in range(2)],
                         [{"cut_after": 5}] * 2)
        other = {"interface": "Project", "op": 0, "target_path": "Corp/Proj"}
        self.assertEqual(peer.matched_behaviour(other, {"n": 1}), {"n": 1})

    def test_by_the_text_the_arguments_start_with(self):
        import orb_peer
        peer = orb_peer.Peer({"matching": [{"op": 2, "name": "Stock", "cut_after": 5}]}, None)
        def look_up(*words):
            packer = orbwire.Packer()
            for word in words:
                packer.string(word)
            return {"op": 2, "args_hex": packer.bytes().hex()}
        self.assertEqual(peer.matched_behaviour(look_up("Stock", "cdm"), {}), {"cut_after": 5})
        self.assertEqual(peer.matched_behaviour(look_up("Stocks", "cdm"), {}), {})
        self.assertEqual(peer.matched_behaviour({"op": 2, "args_hex": "0000"}, {}), {})
        self.assertEqual(peer.matched_behaviour({"op": 2}, {}), {})


class FileData(unittest.TestCase):
    def test_chunk_headers(self):
        self.assertEqual(filedata.header(1, 176), bytes.fromhex("000100b0"))
        self.assertEqual(filedata.header(3, 0), bytes.fromhex("00030000"))

    def test_download_chunks(self):
        split = [(s, len(d)) for s, d in filedata.download_chunks({"content_hex": "00" * 1200})]
        self.assertEqual(split, [(0, 512), (0, 512), (1, 176)])
        split = [(s, len(d)) for s, d in filedata.download_chunks({"content_hex": "00" * 1024})]
        self.assertEqual(split, [(0, 512), (0, 512), (1, 0)])
        self.assertEqual(filedata.download_chunks({}), [(1, b"")])

    def test_address_result(self):
        self.assertEqual(filedata.address_result(4711),
                         bytes.fromhex("00000000 00000002 00000010 00021267 7f000001"
                                       " 00000000 00000000"))


# The fixture repository ----------------------------------------------------


def records_of(image):
    """The payloads of the records of an image, each read as one fragment."""
    reader = orbwire.Unpacker(image)
    payloads = []
    while not reader.done():
        header = reader.uint()
        assert header & orbwire.LAST_FRAGMENT, "a record of more than one fragment"
        payloads.append(reader._take(header & ~orbwire.LAST_FRAGMENT))
    return payloads


def tags_of(image):
    return [orbwire.Unpacker(p).string() for p in records_of(image)]


def fixture(faults=(), fields=repository.FIELDS):
    return repository.Repository(fixture_repository.ENTRIES, faults=faults, fields=fields)


ORDERS = fixture_repository.SYSTEM_VERSION + "/Orders"


def xdr_hex(text):
    return "%08X" % len(text) + text.encode().hex() + "00" * (-len(text) % 4)


def obid_hex(cls, counter):
    """A fixture object's identifier: its counter, the fixture's host and
    time, the class, the implementation and 1000 + counter."""
    return "%08X 0A000007 47868C00 %s 00070001 %08X" % (counter, xdr_hex(cls), 1000 + counter)


def section_hex(tag, *fields):
    """One section as one fragment."""
    payload = bytes.fromhex(xdr_hex(tag) + "".join(fields))
    return "%08X" % (0x80000000 | len(payload)) + payload.hex()


VERSION_TAGS = ["RepositoryObject", "PropertyObject", "Controlled", "ControlledObject", "Version"]


class SectionOrder(unittest.TestCase):
    def test_orders(self):
        file_version = VERSION_TAGS + ["FileVersion"]
        cases = {
            "Version": VERSION_TAGS,
            "Graph": file_version + ["ItemFinder", "ItemKeeper", "Diagram", "Graph"],
            "ExternalFileVersion": file_version + ["RemoteFile", "ExternalFileVersion"],
            "CustomFileVersion": ["RemoteFile"] + VERSION_TAGS + ["CustomFileVersion"],
            "GroupFileSelector": ["FileSelector", "RepositoryObject", "GroupFileSelector"],
            "Segment": ["RepositoryObject", "PropertyObject", "DiagramPart", "Component",
                        "GraphComponent", "Segment"],
            "Corporate": VERSION_TAGS[:4] + ["CustomLevel", "CustomLevelVersion",
                                             "SecurityLevel", "Corporate"],
            "MergeLinkList": ["MergeLinkList"],
            "ItemFinder": ["ItemFinder"],
            "ItemProperties": ["ItemProperties"],
        }
        for cls, expected in cases.items():
            with self.subTest(cls):
                self.assertEqual(repository.section_order(cls), expected)

    def test_every_base_is_in_the_table(self):
        for cls, bases in repository.BASES.items():
            for base in bases:
                self.assertIn(base.split()[-1], repository.BASES, cls)

    def test_every_fixture_image_has_its_class_sections(self):
        repo = fixture()
        for obj in repo.objects:
            self.assertEqual(tags_of(repo.image(obj)), repository.section_order(obj.cls), obj.path)


class Images(unittest.TestCase):
    def test_tag_only_sections_each_one_fragment(self):
        repo = fixture(fields={})
        image = repo.image(repo.resolve("images/Version"))
        self.assertEqual(image, bytes.fromhex(
            "80000014 00000010" + "RepositoryObject".encode().hex() +
            "80000014 0000000E" + "PropertyObject".encode().hex() + "0000" +
            "80000010 0000000A" + "Controlled".encode().hex() + "0000" +
            "80000014 00000010" + "ControlledObject".encode().hex() +
            "8000000C 00000007" + "Version".encode().hex() + "00"))

    def test_fields_of_sections_with_values_and_defaults(self):
        # A property value with an empty text, a nil corporate, a one-letter
        # name and value and a nil owner: 116 bytes.
        entries = [{"path": "v", "class": "PropertyValue", "data": {"name": "a"},
                    "values": {"PropertyValue": {"value": "b"}}}]
        repo = repository.Repository(entries)
        image = repo.image(repo.resolve("v"))
        nil = "00000000" * 6
        self.assertEqual(len(image), 116)
        self.assertEqual(image, bytes.fromhex(
            "80000030 00000010" + "RepositoryObject".encode().hex() + "00000000" + nil +
            "8000003C 0000000D" + "PropertyValue".encode().hex() + "000000"
            "00000001 61000000 00000001 62000000" + nil))

    def test_fixture_images_with_their_fields(self):
        corp, proj = obid_hex("Corporate", 1), obid_hex("Project", 2)
        nil = "00000000" * 6
        items = fixture_repository.PHASE_VERSION + "/items"
        controlled = (section_hex("PropertyObject") +
                      section_hex("Controlled", "000003FF 00000000", corp) +
                      section_hex("ControlledObject"))
        cases = {
            ORDERS + "/properties/author": (
                section_hex("RepositoryObject", xdr_hex("author"), corp) +
                section_hex("PropertyValue", xdr_hex("author"), xdr_hex("ann"),
                            obid_hex("Graph", 9))),
            "images/ControlledList": (
                section_hex("RepositoryObject", xdr_hex("ControlledList"), corp) + controlled +
                section_hex("ControlledList", "00000001", proj, "00000003",
                            obid_hex("Config", 3), obid_hex("Phase", 5),
                            obid_hex("System", 7))),
            ORDERS + "/itemRefs/Order": (
                section_hex("RepositoryObject", xdr_hex("Order"), corp) +
                section_hex("PropertyItemRef", "00000002 00000005", xdr_hex("Order"),
                            "00000003", xdr_hex("class"), obid_hex("Graph", 9),
                            obid_hex("PropertyValue", 29), "00000000" * 6)),
            # Under the project: the project is its security level.
            "Corp/Proj/Main": (
                section_hex("RepositoryObject", xdr_hex("Main"), corp) +
                section_hex("PropertyObject") +
                section_hex("Controlled", "000003FF 00000000", proj) +
                section_hex("ControlledObject") + section_hex("CustomLevel", nil) +
                section_hex("Versionable", nil) +
                section_hex("Config", xdr_hex("Main"), proj, obid_hex("ConfigVersionList", 89))),
            # Created 1200000000 (47868C00), updated an hour later; not
            # frozen.
            "images/Version": (
                section_hex("RepositoryObject", xdr_hex("Version"), corp) + controlled +
                section_hex("Version", xdr_hex("1"), xdr_hex("first"), "00000001",
                            xdr_hex("as drawn"), "47868C00 47869A10 00000000", xdr_hex("ann"),
                            xdr_hex("bob"), nil, obid_hex("MergeLinkList", 23), nil)),
            items + "/Sales/Orders/Customer": (
                section_hex("RepositoryObject", xdr_hex("Customer"), corp) +
                section_hex("Item", xdr_hex("Customer"), xdr_hex("class"), proj,
                            obid_hex("Item", 33))),
            ORDERS + "/workItems/Customer": (
                section_hex("RepositoryObject", xdr_hex("Customer"), corp) +
                section_hex("PropertyObject") +
                section_hex("WorkItem", xdr_hex("Customer"), xdr_hex("class"),
                            "00000003 00000001 47868C00 47869A10", proj, obid_hex("Item", 34),
                            obid_hex("Graph", 9))),
            "Corp/Proj/Main/1/links/Analysis": (
                section_hex("RepositoryObject", xdr_hex("Analysis"), corp) +
                section_hex("PropertyObject") +
                section_hex("Controlled", "000003FF 00000000", proj) +
                section_hex("ControlledObject") + section_hex("LinkObject", "00000001") +
                section_hex("ConfigPhaseLink", obid_hex("ConfigVersion", 4), obid_hex("Phase", 5),
                            obid_hex("PhaseVersion", 6), proj)),
            # A root of its own: its one section carries text and corporate.
            "images/MergeLinkList": (
                "8000004C 0000000D 4D657267 654C696E 6B4C6973 74000000"
                " 0000000D 4D657267 654C696E 6B4C6973 74000000"
                " 00000001 0A000007 47868C00 00000009 436F7270 6F726174 65000000"
                " 00070001 000003E9"),
        }
        repo = fixture()
        for path, expected in cases.items():
            with self.subTest(path):
                self.assertEqual(repo.image(repo.resolve(path)).hex(),
                                 bytes.fromhex(expected).hex())

    def test_a_reference_field_is_the_bare_identifier(self):
        fields = {"Version": [("ref", "owner"), ("string[]", "tags")]}
        repo = fixture(fields=fields)
        version = repo.resolve("images/Version")
        version.data.update(owner="Corp", tags=["x"])
        last = records_of(repo.image(version))[-1]
        reader = orbwire.Unpacker(last)
        self.assertEqual(reader.string(), "Version")
        self.assertEqual(orbwire.unpack_obid(reader), repo.resolve("Corp").obid())
        self.assertEqual((reader.int(), reader.string()), (1, "x"))
        self.assertTrue(reader.done())


class Faults(unittest.TestCase):
    def image_with(self, **fault):
        # Tag-only sections keep the offsets short.
        repo = fixture([dict(fault, object="images/Version")], fields={})
        return repo.image(repo.resolve("images/Version"))

    def test_image_faults(self):
        unknown = VERSION_TAGS[:3] + ["Unknown"] + VERSION_TAGS[3:]
        cases = [
            ({"kind": "unknown_section", "after": "Controlled"}, unknown),
            ({"kind": "unknown_section"}, VERSION_TAGS[:1] + ["Unknown"] + VERSION_TAGS[1:]),
            ({"kind": "out_of_order"}, VERSION_TAGS[-1:] + VERSION_TAGS[:-1]),
            ({"kind": "out_of_order", "section": "Controlled"},
             ["Controlled", "RepositoryObject", "PropertyObject", "ControlledObject", "Version"]),
            ({"kind": "extra_fields"}, VERSION_TAGS),
        ]
        for fault, tags in cases:
            with self.subTest(fault):
                self.assertEqual(tags_of(self.image_with(**fault)), tags)
        self.assertEqual(self.image_with(kind="empty_image"), b"")

    def test_extra_fields_follow_a_section(self):
        fields = [["int", 9], ["string", "more"]]
        records = records_of(self.image_with(kind="extra_fields", section="Controlled",
                                             fields=fields))
        extra = orbwire.Packer().int(9).string("more").bytes()
        self.assertEqual(records[2], orbwire.Packer().string("Controlled").bytes() + extra)
        self.assertEqual(records[3], orbwire.Packer().string("ControlledObject").bytes())
        every = records_of(self.image_with(kind="extra_fields"))
        self.assertTrue(all(r.endswith(orbwire.Packer().int(7).string("extra").bytes())
                            for r in every))

    def test_a_truncated_section_is_a_shorter_record(self):
        image = self.image_with(kind="truncated", section="PropertyObject", cut=6)
        self.assertEqual(image[24:28], bytes.fromhex("8000000E"))
        self.assertEqual(image[28:42], bytes.fromhex("0000000E") + b"PropertyOb")
        self.assertEqual(tags_of(image[42:]), VERSION_TAGS[2:])
        last = self.image_with(kind="truncated")
        self.assertEqual(last[-12:], bytes.fromhex("80000008 00000007") + b"Vers")

    def test_once_spends_a_fault(self):
        repo = fixture([{"object": "images/Version", "kind": "empty_image", "once": True}])
        version = repo.resolve("images/Version")
        self.assertEqual(repo.image(version), b"")
        self.assertEqual(tags_of(repo.image(version)), VERSION_TAGS)

    def test_reply_faults(self):
        repo = fixture([
            {"object": "Corp", "kind": "message", "severity": 1, "number": 120013, "text": "t"},
            {"object": 19, "kind": "stale"},
            {"object": "images/Role", "kind": "destroyed", "target": "Corp/Proj", "once": True},
        ])
        corp, project, version, role = (repo.resolve(p) for p in (
            "Corp", "Corp/Proj", "images/Version", "images/Role"))
        self.assertEqual(repo.reply_extras(corp), ([(version.obid(), 3)], [(1, 120013, "t")]))
        self.assertEqual(repo.reply_extras(project),
                         ([(version.obid(), 3), (role.obid(), 4)], []))
        self.assertEqual(repo.reply_extras(project), ([(version.obid(), 3)], []))
        # A call on anything else (the broker's, say) carries none.
        self.assertEqual(repo.reply_extras(None), ([], []))

    def test_a_fault_on_no_object_is_refused(self):
        for fault in ({"object": "Corp/None", "kind": "stale"}, {"object": 999, "kind": "stale"},
                      {"object": "Corp", "kind": "odd"}):
            with self.subTest(fault):
                with self.assertRaises(ValueError):
                    fixture([fault])


class Results(unittest.TestCase):
    def test_references_carry_images(self):
        repo = fixture([{"object": "images/Role", "kind": "out_of_order"}])
        role = repo.resolve("images/Role")
        data = (repository.Results(repo).ref("images/Role").ref(None)
                .refs(["Corp"], image=False).int(5).bytes())
        reader = orbwire.Unpacker(data)
        self.assertEqual(orbwire.unpack_obid(reader), role.obid())
        self.assertEqual(reader.opaque(), repo.image(role))
        self.assertEqual(tags_of(repo.image(role))[0], "Role")
        self.assertEqual(orbwire.unpack_obid(reader), repository.NIL_OBID)
        self.assertEqual(reader.int(), 1)
        self.assertEqual(orbwire.unpack_obid(reader)["class"], "Corporate")
        self.assertEqual(reader.opaque(), b"")
        self.assertEqual(reader.int(), 5)
        self.assertTrue(reader.done())

    def test_answers_by_target_and_operation(self):
        context = {"scenario": {}}
        repo = repository.for_context(context)
        orders = repo.resolve(fixture_repository.SYSTEM_VERSION + "/Orders")

        def call(obid, op, interface="Graph"):
            return {"target": obid, "op": op, "interface": interface, "args": b""}

        image = fixtures.answer(call(orders.obid(), 0, "Diagram"), context)
        self.assertEqual(orbwire.Unpacker(image).opaque(), repo.image(orders))
        repository.HANDLERS[("Graph", 99)] = lambda request: request.results().ref(request.obj)
        try:
            answered = fixtures.answer(call(orders.obid(), 99), context)
        finally:
            del repository.HANDLERS[("Graph", 99)]
        self.assertEqual(answered, repository.Results(repo).ref(orders).bytes())
        # Another host word: not a fixture object, so the broker's handlers
        # (none here) answer.
        self.assertEqual(fixtures.answer(call(dict(orders.obid(), host=1), 0), context), b"")


class RepositoryCalls(unittest.TestCase):
    """Calls on fixture objects, answered as the peer answers them."""

    def setUp(self):
        self.context = {"scenario": {}}
        self.repo = repository.for_context(self.context)

    def ask(self, path, interface, op, args=b""):
        call = {"target": self.repo.resolve(path).obid(), "op": op, "interface": interface,
                "args": args}
        return fixtures.answer(call, self.context)

    def id_hex(self, path):
        found = self.repo.resolve(path)
        return obid_hex(found.cls, found.counter)

    def args(self, *values):
        """Strings as XDR strings, anything else as the identifier of the
        fixture object at that path (None: nil)."""
        packer = orbwire.Packer()
        for value in values:
            if isinstance(value, str):
                packer.string(value)
            else:
                orbwire.pack_obid(packer, self.repo.obid_of(value[0]))
        return packer.bytes()

    def answered_path(self, answer):
        """The path of the one reference an answer holds (None for nil),
        which must be followed by its object's whole image."""
        reader = orbwire.Unpacker(answer)
        found = self.repo.find(orbwire.unpack_obid(reader))
        if found is not None:
            self.assertEqual(reader.opaque(), self.repo.image(found))
        self.assertTrue(reader.done())
        return found.path if found is not None else None

    def read_refs(self, reader):
        """A sequence of references with their images, as paths."""
        paths = []
        for _ in range(reader.int()):
            found = self.repo.find(orbwire.unpack_obid(reader))
            self.assertEqual(reader.opaque(), self.repo.image(found))
            paths.append(found.path)
        return paths


class Properties(RepositoryCalls):
    def test_answers(self):
        author, status = ORDERS + "/properties/author", ORDERS + "/properties/status"
        note = ORDERS + "/properties/note"
        item = ORDERS + "/itemRefs/Order"
        named = [ORDERS + "/itemRefs/Customer", ORDERS + "/itemRefs/OrderName"]
        cases = [
            (ORDERS, "PropertyObject", 2, [1, [author, status, note], [item] + named]),
            ("images/Version", "PropertyObject", 2, [1, [], []]),
            (ORDERS, "PropertyObject", 1, [[author, status, note]]),
            ("Corp", "PropertyObject", 1, [[]]),
            (author, "PropertyValue", 1, [[item]]),
            (status, "PropertyValue", 1, [[]]),
            (note, "PropertyValue", 1, [named]),
        ]
        for path, interface, op, expected in cases:
            with self.subTest(path=path, op=op):
                reader = orbwire.Unpacker(self.ask(path, interface, op))
                got = [reader.int() if isinstance(e, int) else self.read_refs(reader)
                       for e in expected]
                self.assertEqual(got, expected)
                self.assertTrue(reader.done())
        self.assertEqual(self.ask("images/Version", "PropertyObject", 2),
                         bytes.fromhex("00000001 00000000 00000000"))

    def test_cut_results_end_inside_the_first_item_reference(self):
        whole = self.ask(ORDERS, "PropertyObject", 2)
        self.context = {"scenario": {"repository": {"faults": [
            {"object": ORDERS, "kind": "cut_results", "once": True}]}}}
        self.repo = repository.for_context(self.context)
        cut = self.ask(ORDERS, "PropertyObject", 2)
        reader = orbwire.Unpacker(cut)
        self.assertEqual(reader.int(), 1)
        self.assertEqual(len(self.read_refs(reader)), 3)
        self.assertEqual(reader.int(), 3)
        self.assertEqual(cut[reader.position:], bytes.fromhex(obid_hex("PropertyItemRef", 31))[:8])
        self.assertEqual(whole[:len(cut)], cut)
        self.assertEqual(self.ask(ORDERS, "PropertyObject", 2), whole)
        # In the reply the results record ends where the bytes do.
        reply = orbwire.unpack_reply(orbwire.pack_accepted(1, cut))[0]
        self.assertEqual(orbwire.unmark_record(reply["results"]), (cut, [(len(cut), True)]))


class DiagramContents(RepositoryCalls):
    def test_images_of_parts(self):
        corp, proj = obid_hex("Corporate", 1), obid_hex("Project", 2)
        n1, n2 = obid_hex("Node", 45), obid_hex("Node", 46)
        nil = "00000000" * 6

        def part(text, kind, *sections):
            return (section_hex("RepositoryObject", xdr_hex(text), corp) +
                    section_hex("PropertyObject") +
                    section_hex("DiagramPart", proj, obid_hex("System", 7), obid_hex(*kind)) +
                    "".join(sections))

        orders, stock = ("Graph", 9), ("Matrix", 10)
        cases = {
            # 40, 40, 120, 120.
            ORDERS + "/nodes/N1": part(
                "N1", orders, section_hex("Component", xdr_hex("cad_class")),
                section_hex("GraphComponent"),
                section_hex("Node", "42200000 42200000 42F00000 42F00000")),
            # Width 1.5, end 360, 80; to before from.
            ORDERS + "/connectors/C1": part(
                "C1", orders, section_hex("Component", xdr_hex("association")),
                section_hex("Connector", "3FC00000 43B40000 42A00000", n2, n1)),
            # 1, 0, 0, 0, then from: the link attribute box.
            ORDERS + "/connectedNodes/CN1": part(
                "CN1", orders, section_hex("Component", xdr_hex("link_attrib")),
                section_hex("GraphComponent"),
                section_hex("ConnectedNode", "3F800000 00000000 00000000 00000000",
                            obid_hex("Node", self.repo.resolve(ORDERS + "/nodes/N7").counter))),
            # Height 12.5, no previous row.
            fixture_repository.STOCK + "/rows/R1": part(
                "R1", stock, section_hex("Component", xdr_hex("")),
                section_hex("MatrixComponent"),
                section_hex("Row", "41480000", nil, obid_hex("Row", 54))),
            "images/ExternalLink": (
                section_hex("RepositoryObject", xdr_hex("ExternalLink"), corp) +
                section_hex("PropertyObject") +
                section_hex("Controlled", "000003FF 00000000", corp) +
                section_hex("ControlledObject") +
                section_hex("ExternalLink", xdr_hex("/docs"), xdr_hex("readme"), xdr_hex("txt"),
                            xdr_hex("readme"), xdr_hex("txt"), nil, nil, nil)),
        }
        for path, expected in cases.items():
            with self.subTest(path):
                self.assertEqual(self.repo.image(self.repo.resolve(path)).hex(),
                                 bytes.fromhex(expected).hex())

    def test_loads(self):
        graph, stock = ORDERS + "/", fixture_repository.STOCK + "/"
        structure = fixture_repository.STRUCTURE + "/"
        # The parts' properties, not the diagram's own.
        # In the order of their parts.
        c1 = graph + "connectors/C1/properties/"
        properties = [graph + "nodes/N1/properties/colour", graph + "nodes/N4/properties/is_folded",
                      c1 + "mult_kind_start", c1 + "mult_kind_end", c1 + "mult_spec_end",
                      c1 + "is_derived", graph + "connectors/C2/properties/mult_kind_start",
                      graph + "labels/L1/properties/font"]
        cases = [
            (ORDERS, "Graph", 4, [
                [graph + "nodes/N%d" % n for n in range(1, 8)],
                [graph + "connectors/C%d" % n for n in range(1, 7)],
                [graph + "connectedNodes/CN%d" % n for n in range(1, 4)],
                [graph + "Segment%d" % n for n in range(1, 10)],
                [graph + "labels/L%d" % n for n in range(1, 19)],
                [graph + "compItemRefs/R1", graph + "compItemRefs/R2", graph + "compItemRefs/R3"],
                properties]),
            (fixture_repository.SYSTEM_VERSION + "/Accounts", "Graph", 4, [[]] * 7),
            (fixture_repository.STOCK, "Matrix", 2, [
                [stock + "rows/R1", stock + "rows/R2", stock + "rows/R3"],
                [stock + "cells/C1", stock + "cells/C2", stock + "cells/C3", stock + "cells/C4",
                 stock + "cells/C5"],
                [stock + "labels/L1", stock + "labels/L2", stock + "labels/L3"],
                [stock + "compItemRefs/I1", stock + "compItemRefs/I2"],
                [stock + "rows/R1/properties/unit", stock + "cells/C1/properties/format"]]),
            (fixture_repository.STRUCTURE, "Matrix", 2, [
                [structure + "rows/S1", structure + "rows/S2"], [structure + "cells/D1"],
                [], [], []]),
        ]
        for path, interface, op, expected in cases:
            with self.subTest(path):
                reader = orbwire.Unpacker(self.ask(path, interface, op))
                self.assertEqual(reader.int(), 1)
                self.assertEqual([self.read_refs(reader) for _ in expected], expected)
                self.assertTrue(reader.done())

    def test_a_download_sends_the_contents_of_the_object_it_names(self):
        class Journal:
            def __init__(self):
                self.entries = []

            def write(self, entry):
                self.entries.append(entry)

        notes = self.repo.resolve(fixture_repository.SYSTEM_VERSION + "/Notes").obid()
        cases = [
            (notes, {}, b"first line\nsecond line\n"),
            (dict(notes, user1=0x00090002), {}, b"first line\nsecond line\n"),
            (notes, {"content_hex": "6869"}, b"hi"),
            (self.repo.resolve("images/ExternalFileVersion").obid(), {}, b""),
            (dict(notes, host=1), {}, b""),
        ]
        for target, plan, contents in cases:
            with self.subTest(target=target, plan=plan):
                journal = Journal()
                call = {"target": target, "transfer": filedata.DOWNLOAD}
                reader = orbwire.Unpacker(filedata.answer(call, plan, journal))
                self.assertEqual((reader.int(), reader.int()), (0, 2))
                port = int.from_bytes(reader.opaque()[2:4], "big")
                with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
                    status, length = filedata.read_header(connection)
                    self.assertEqual((status, filedata.read_exactly(connection, length)),
                                     (1, contents))
                    connection.sendall(filedata.header(1, 0))
                    # The port closes once the transfer is over.
                    self.assertEqual(connection.recv(1), b"")


    def test_a_download_after_an_upload_sends_the_uploaded_bytes(self):
        class Journal:
            def write(self, entry):
                pass

        def transfer(kind, target, send=b""):
            call = {"target": target, "transfer": kind}
            reader = orbwire.Unpacker(filedata.answer(call, {}, Journal()))
            self.assertEqual((reader.int(), reader.int()), (0, 2))
            port = int.from_bytes(reader.opaque()[2:4], "big")
            with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
                if kind == filedata.UPLOAD:
                    connection.sendall(filedata.header(1, len(send)) + send)
                    self.assertEqual(filedata.read_header(connection), (1, 0))
                    self.assertEqual(connection.recv(1), b"")
                    return None
                status, length = filedata.read_header(connection)
                self.assertEqual(status, 1)
                received = filedata.read_exactly(connection, length)
                connection.sendall(filedata.header(1, 0))
                self.assertEqual(connection.recv(1), b"")
                return received

        guide = self.repo.resolve(fixture_repository.EXTERNAL_FILES + "/Guide").obid()
        self.assertEqual(transfer(filedata.DOWNLOAD, guide), b"Guide as the repository keeps it\n")
        transfer(filedata.UPLOAD, guide, b"as uploaded\n")
        self.assertEqual(transfer(filedata.DOWNLOAD, guide), b"as uploaded\n")
        self.assertEqual(transfer(filedata.DOWNLOAD, dict(guide, user1=0x00090002)), b"as uploaded\n")


class LevelFinds(RepositoryCalls):
    def test_a_project_finds_its_configuration_by_name(self):
        for name, expected in [("Main", fixture_repository.PROJECT + "/Main"),
                               ("Base Line", fixture_repository.BASE_LINE), ("Other", None)]:
            with self.subTest(name=name):
                self.assertEqual(self.answered_path(
                    self.ask(fixture_repository.PROJECT, "Project", 5, self.args(name))), expected)

    def test_a_deselected_file_version_is_listed_no_more(self):
        billing, notes = fixture_repository.SYSTEM_VERSION, fixture_repository.SYSTEM_VERSION + "/Notes"
        listed = self.read_refs(orbwire.Unpacker(self.ask(billing, "SystemVersion", 29)))
        self.assertIn(notes, listed)
        call = {"target": self.repo.resolve(billing).obid(), "op": 26, "interface": "SystemVersion",
                "args": self.args([notes])}
        self.assertEqual(fixtures.answer(call, self.context), orbwire.Packer().int(0).bytes())
        self.assertIn((self.repo.resolve(billing).obid(), repository.DELTA_KINDS["stale"]),
                      call["changed"])
        self.assertEqual(self.read_refs(orbwire.Unpacker(self.ask(billing, "SystemVersion", 29))),
                         [path for path in listed if path != notes])
        self.assertEqual(self.answered_path(
            self.ask(billing, "SystemVersion", 15, self.args("Notes", "txt"))), None)


class StructureLevels(RepositoryCalls):
    def test_images_of_the_first_levels(self):
        nil = "00000000" * 6
        proj = fixture_repository.PROJECT
        cases = {
            "Corp": section_hex(
                "Corporate", xdr_hex("Corp"), xdr_hex("dbhost"), xdr_hex("dbserver"),
                xdr_hex("/srv/db"), xdr_hex("repository"), xdr_hex("reader"), xdr_hex("s3cr3t"),
                xdr_hex("vendor"), xdr_hex("/srv/corp"), xdr_hex("4.2"),
                self.id_hex("Corp/projects"), self.id_hex("Corp/models")),
            proj: section_hex("Project", xdr_hex("Proj"), self.id_hex(proj + "/configs"),
                              self.id_hex(proj + "/phases")),
            "Corp/projects": section_hex("ProjectList", "00000002", self.id_hex(proj),
                                         self.id_hex("Corp/Other Project")),
            proj + "/Base Line": section_hex("Config", xdr_hex("Base Line"), self.id_hex(proj),
                                             self.id_hex(proj + "/Base Line/versions")),
            proj + "/configs": section_hex("ConfigList", self.id_hex(proj), "00000002",
                                           self.id_hex(proj + "/Main"),
                                           self.id_hex(proj + "/Base Line")),
            proj + "/Analysis": section_hex("Phase", xdr_hex("Analysis"), xdr_hex("Analysis"),
                                            self.id_hex(proj),
                                            self.id_hex(proj + "/Analysis/versions"),
                                            self.id_hex(proj + "/Analysis/systems"),
                                            self.id_hex(proj + "/Design"), nil),
            proj + "/Design": section_hex("Phase", xdr_hex("Design"), xdr_hex("Design"),
                                          self.id_hex(proj), nil, nil, nil,
                                          self.id_hex(proj + "/Analysis")),
            proj + "/phases": section_hex("PhaseList", self.id_hex(proj), "00000002",
                                          self.id_hex(proj + "/Analysis"),
                                          self.id_hex(proj + "/Design")),
        }
        for path, expected in cases.items():
            with self.subTest(path):
                image = self.repo.image(self.repo.resolve(path))
                self.assertEqual(records_of(image)[-1].hex(), bytes.fromhex(expected)[4:].hex())

    def test_finds_by_name(self):
        proj = fixture_repository.PROJECT

        def names(*texts):
            packer = orbwire.Packer()
            for text in texts:
                packer.string(text)
            return packer.bytes()

        cases = [
            ("Corp", "Corporate", 14, names("Proj"), proj),
            ("Corp", "Corporate", 14, names("Other Project"), "Corp/Other Project"),
            ("Corp", "Corporate", 14, names("Nowhere"), None),
            ("Corp/projects", "ProjectList", 1, names("Other Project"), "Corp/Other Project"),
            ("Corp/projects", "ProjectList", 1, names("Base Line"), None),
            (proj + "/configs", "ConfigList", 1, names("Base Line"), proj + "/Base Line"),
            (proj + "/configs", "ConfigList", 1, names("Proj"), None),
            (proj + "/phases", "PhaseList", 1, names("Design", "Design"), proj + "/Design"),
            (proj + "/phases", "PhaseList", 1, names("Design", "Analysis"), None),
            (proj + "/phases", "PhaseList", 2, b"", proj + "/Analysis"),
            (proj + "/phases", "PhaseList", 3, b"", proj + "/Design"),
        ]
        for path, interface, op, args, expected in cases:
            with self.subTest(path=path, op=op, args=args):
                reader = orbwire.Unpacker(self.ask(path, interface, op, args))
                obid = orbwire.unpack_obid(reader)
                if expected is None:
                    self.assertEqual(obid, repository.NIL_OBID)
                else:
                    found = self.repo.resolve(expected)
                    self.assertEqual(obid, found.obid())
                    self.assertEqual(reader.opaque(), self.repo.image(found))
                self.assertTrue(reader.done())


class VersionLevels(RepositoryCalls):
    def test_finds_by_name_number_and_handle(self):
        proj = fixture_repository.PROJECT
        main, phase = proj + "/Main", fixture_repository.PHASE
        cv1, cv2 = fixture_repository.CONFIG_VERSION, fixture_repository.WORKING_CONFIG_VERSION
        pv1, pv2 = fixture_repository.PHASE_VERSION, fixture_repository.WORKING_PHASE_VERSION
        system, sv = fixture_repository.SYSTEM, fixture_repository.SYSTEM_VERSION
        cases = [
            (proj, "Project", 7, ("Main", "1"), cv1),
            (proj, "Project", 7, ("Main", "2"), cv2),
            (proj, "Project", 7, ("Main", "3"), None),
            (proj, "Project", 7, ("Base Line", "1"), None),
            (cv1, "ConfigVersion", 7, ("Analysis", "Analysis"), pv1),
            (cv2, "ConfigVersion", 7, ("Analysis", "Analysis"), pv2),
            (cv1, "ConfigVersion", 7, ("Analysis", "Design"), None),
            (cv1, "ConfigVersion", 7, ("", "Analysis"), None),
            (pv1, "PhaseVersion", 11, ("Billing", "system"), sv),
            (pv1, "PhaseVersion", 11, ("Billing", "cad"), None),
            (pv2, "PhaseVersion", 11, ("Billing", "system"), None),
            (fixture_repository.CONFIG_VERSIONS, "ConfigVersionList", 1, ("2",), cv2),
            (fixture_repository.CONFIG_VERSIONS, "ConfigVersionList", 1, ("",), None),
            (cv1 + "/links", "ConfigPhaseLinkList", 3, ([pv1],), cv1 + "/links/Analysis"),
            (cv1 + "/links", "ConfigPhaseLinkList", 3, ([pv2],), None),
            (cv2 + "/links", "ConfigPhaseLinkList", 4, ([phase],), cv2 + "/links/Analysis"),
            (cv1 + "/links", "ConfigPhaseLinkList", 5, ("Analysis", "Analysis"),
             cv1 + "/links/Analysis"),
            (phase + "/versions", "PhaseVersionList", 1, ([main], "2"), pv2),
            (phase + "/versions", "PhaseVersionList", 1, ([proj + "/Base Line"], "1"), None),
            (phase + "/versions", "PhaseVersionList", 1, ([None], "1"), None),
            (phase + "/systems", "SystemList", 1, ("Billing", "system"), system),
            (phase + "/systems", "SystemList", 1, ("Billing", ""), None),
            (system + "/versions", "SystemVersionList", 1, ([main], "1"), sv),
            (system + "/versions", "SystemVersionList", 1, ([proj + "/Base Line"], "1"), None),
            (pv1 + "/links", "PhaseSystemLinkList", 2, ([sv],), pv1 + "/links/Billing"),
            (pv1 + "/links", "PhaseSystemLinkList", 3, ([system],), pv1 + "/links/Billing"),
            (pv1 + "/links", "PhaseSystemLinkList", 3, ([None],), None),
            (pv1 + "/links", "PhaseSystemLinkList", 4, ("Billing", "system"),
             pv1 + "/links/Billing"),
            (pv1 + "/links", "PhaseSystemLinkList", 4, ("", ""), None),
            (phase, "Phase", 10, ([cv1],), pv1),
            (phase, "Phase", 10, ([cv2],), pv2),
            (phase, "Phase", 10, ([None],), None),
            (proj + "/Design", "Phase", 10, ([cv1],), None),
        ]
        for path, interface, op, args, expected in cases:
            with self.subTest(path=path, op=op, args=args):
                answer = self.ask(path, interface, op, self.args(*args))
                self.assertEqual(self.answered_path(answer), expected)

    def test_renames_name_the_renamed_object_stale(self):
        base = fixture_repository.BASE_LINE
        self.assertEqual(self.read_refs(orbwire.Unpacker(self.ask(base, "Config", 1))),
                         [base + "/" + n for n in fixture_repository.BASE_LINE_VERSIONS])
        for path, interface, op in [(base, "Config", 2),
                                    (fixture_repository.PROJECT, "Project", 21)]:
            with self.subTest(interface=interface):
                target = self.repo.resolve(path)
                call = {"target": target.obid(), "op": op, "interface": interface,
                        "args": self.args("Renamed")}
                self.assertEqual(fixtures.answer(call, self.context),
                                 orbwire.Packer().int(0).bytes())
                self.assertEqual(fixtures.reply_deltas(call, self.context), [(target.obid(), 3)])
                self.assertEqual((target.data["name"], target.data["text"]), ("Renamed", "Renamed"))

    def test_each_level_names_its_neighbours(self):
        cv1 = fixture_repository.CONFIG_VERSION
        link = self.repo.resolve(fixture_repository.PHASE_VERSION + "/links/Billing")
        records = records_of(self.repo.image(link))
        self.assertEqual([orbwire.Unpacker(r).string() for r in records],
                         ["RepositoryObject", "PropertyObject", "Controlled", "ControlledObject",
                          "LinkObject", "PhaseSystemLink"])
        reader = orbwire.Unpacker(records[-1])
        reader.string()
        self.assertEqual([self.repo.find(orbwire.unpack_obid(reader)).path for _ in range(4)],
                         [fixture_repository.PHASE_VERSION, fixture_repository.SYSTEM,
                          fixture_repository.SYSTEM_VERSION, fixture_repository.PROJECT])
        version = records_of(self.repo.image(self.repo.resolve(cv1)))
        self.assertEqual([orbwire.Unpacker(r).string() for r in version][-3:],
                         ["CustomLevelVersion", "Version", "ConfigVersion"])


class SystemVersions(RepositoryCalls):
    SV = fixture_repository.SYSTEM_VERSION
    WORKING = fixture_repository.WORKING_SYSTEM_VERSION

    def test_images_of_the_system_version_and_what_it_holds(self):
        nil = "00000000" * 6
        sv, files = self.SV, fixture_repository.FILES
        proj, system = fixture_repository.PROJECT, fixture_repository.SYSTEM
        cg, sg = fixture_repository.CORPORATE_GROUP, fixture_repository.SAVED_GROUP
        ids = self.id_hex
        owners = (ids(sv), ids(system), ids(proj))
        created, updated = "47868C00", "47869A10"
        cases = {
            sv: section_hex("SystemVersion", ids(proj), ids(system), ids(proj + "/Main"),
                            ids(fixture_repository.PHASE), ids(sv + "/fileLinks"),
                            ids(sv + "/fileReferences"), nil, ids(sv + "/groupLinks"),
                            ids(sv + "/corporateLinks"), nil, nil),
            sv + "/fileLinks": section_hex("SystemFileLinkList", ids(system), ids(sv),
                                           "00000001", ids(sv + "/fileLinks/Orders"), ids(proj)),
            sv + "/fileLinks/Orders": section_hex("SystemFileLink", ids(files + "/Orders"),
                                                  ids(ORDERS), *owners),
            sv + "/groupLinks": section_hex("SystemGroupLinkList", "00000001",
                                            ids(sv + "/groupLinks/Invoices"), *owners),
            sv + "/groupLinks/Invoices": section_hex(
                "SystemGroupLink", ids(fixture_repository.GROUP),
                ids(fixture_repository.GROUP_VERSION), *owners),
            sv + "/corporateLinks": section_hex("SystemCorporateLinkList", "00000001",
                                                ids(sv + "/corporateLinks/CG1"), *owners),
            sv + "/corporateLinks/CG1": section_hex("SystemCorporateLink", ids(cg),
                                                    ids(cg + "/1"), *owners),
            sv + "/fileReferences": section_hex("SystemFileReferenceList", "00000001",
                                                ids(sv + "/fileReferences/Ledger"), *owners),
            sv + "/fileReferences/Ledger": section_hex(
                "SystemFileReference", "00000002", xdr_hex("Ledger"), xdr_hex("cad"),
                ids(files + "/Orders"), ids(system), ids(fixture_repository.CONFIG_VERSION),
                *owners),
            cg: section_hex("CorporateGroup", xdr_hex("CG1"), ids(sg), ids(proj), ids("Corp")),
            cg + "/1": section_hex("CorporateGroupVersion", "00000001", xdr_hex("promoted"),
                                   created, ids(sg + "/1"), "00000001", ids(ORDERS), ids(cg),
                                   ids("Corp")),
            sg: section_hex("SavedGroup", xdr_hex("SG1"), ids(cg), ids(fixture_repository.GROUP),
                            ids(system), ids(proj)),
            sg + "/1": section_hex("SavedGroupVersion", "00000001", xdr_hex("saved"), created,
                                   xdr_hex("ann"), ids(sg), ids(system), ids(proj)),
            sg + "/1/fileLinks/Orders": section_hex("SavedGroupFileLink", ids(ORDERS),
                                                    ids(sg + "/1"), ids(system), ids(proj)),
            fixture_repository.MODEL: section_hex(
                "Model", xdr_hex("M1"), xdr_hex("uml"), xdr_hex("ann"), created, "00000001",
                updated, xdr_hex("bob"), xdr_hex("reviewing")),
            "Corp/models": section_hex("ModelList", "00000001", ids(fixture_repository.MODEL)),
        }
        for path, expected in cases.items():
            with self.subTest(path):
                image = self.repo.image(self.repo.resolve(path))
                self.assertEqual(records_of(image)[-1].hex(), bytes.fromhex(expected)[4:].hex())
        self.assertEqual(tags_of(self.repo.image(self.repo.resolve(sg + "/1")))[3:],
                         ["ControlledObject", "ItemFinder", "ItemKeeper", "SavedGroupVersion"])

    def test_finds_from_the_hierarchy(self):
        sv, working = self.SV, self.WORKING
        ledger, model = sv + "/fileReferences/Ledger", fixture_repository.MODEL
        cases = [
            (sv, "SystemVersion", 15, ("Orders", "cad"), ORDERS),
            (sv, "SystemVersion", 15, ("Stock", "cdm"), fixture_repository.STOCK),
            (sv, "SystemVersion", 15, ("Notes", "txt"), sv + "/Notes"),
            # Found by its file's name, which its item chain qualifies.
            (sv, "SystemVersion", 15, ("Sales/Flow", "ccd"), sv + "/Accounts"),
            (sv, "SystemVersion", 15, ("Accounts", "ccd"), None),
            (sv, "SystemVersion", 15, ("Orders", "cdm"), None),
            (sv, "SystemVersion", 15, ("", ""), None),
            (working, "SystemVersion", 15, ("Orders", "cad"), working + "/Orders"),
            (working, "SystemVersion", 15, ("Stock", "cdm"), None),
            (sv, "SystemVersion", 33, ("Ledger", "cad"), ledger),
            (sv, "SystemVersion", 33, ("Orders", "cad"), None),
            (working, "SystemVersion", 33, ("Ledger", "cad"), None),
            ("Corp", "Corporate", 16, ("M1", "uml"), model),
            ("Corp", "Corporate", 16, ("M1", "cad"), None),
            ("Corp/models", "ModelList", 1, ("M1", "uml"), model),
            ("Corp/models", "ModelList", 1, ("uml", "M1"), None),
        ]
        for path, interface, op, args, expected in cases:
            with self.subTest(path=path, op=op, args=args):
                answer = self.ask(path, interface, op, self.args(*args))
                self.assertEqual(self.answered_path(answer), expected)

    def test_local_file_versions(self):
        diagrams = [self.SV + "/" + name for name, _, _ in fixture_repository.DIAGRAMS]
        cases = [
            (self.SV, diagrams + [self.SV + "/Notes", fixture_repository.STRUCTURE]),
            (self.WORKING, [self.WORKING + "/Orders", self.WORKING + "/Notes"]),
        ]
        for path, expected in cases:
            with self.subTest(path):
                reader = orbwire.Unpacker(self.ask(path, "SystemVersion", 3))
                self.assertEqual(self.read_refs(reader), expected)
                self.assertTrue(reader.done())


class SecurityLevels(RepositoryCalls):
    def test_the_user_and_its_roles(self):
        user, corp, proj = fixture_repository.USER, "Corp", "Corp/Proj"
        self.assertEqual(self.answered_path(self.ask(corp, "Corporate", 9)), user)
        cases = [
            (user, "User", 1, self.args([proj]), [fixture_repository.ROLE]),
            (user, "User", 1, self.args([corp]), [fixture_repository.ADMIN]),
            # The project's in use, and none of the corporate's, which is off.
            (proj, "SecurityLevel", 7, b"", [fixture_repository.ROLE]),
            (corp, "SecurityLevel", 7, b"", []),
        ]
        for path, interface, op, args, expected in cases:
            with self.subTest(path=path, interface=interface):
                reader = orbwire.Unpacker(self.ask(path, interface, op, args))
                self.assertEqual(self.read_refs(reader), expected)
                self.assertTrue(reader.done())

    def test_role_choices_succeed_unless_scripted(self):
        for op in (8, 9):
            with self.subTest(op):
                answer = self.ask("Corp", "SecurityLevel", op, self.args("Admin"))
                self.assertEqual(answer, orbwire.Packer().int(0).bytes())
        self.assertEqual(self.ask("Corp", "Corporate", 21, self.args([None])), b"")


class ScenarioDiagrams(RepositoryCalls):
    """A diagram the scenario adds: a local file version of Billing's
    version, loaded with its parts, the same answer each time."""

    def setUp(self):
        diagram = {"name": "Generated", "type": "cad",
                   "nodes": [["N0", "cad_class", 40.0, 40.0, 150.0, 130.0],
                             ["N1", "cad_class", 260.0, 40.0, 150.0, 130.0]],
                   "connectors": [["C1", "association", "N0", "N1", [335.0, 105.0], [115.0, 105.0]]],
                   "labels": [["L0", "name", "Class0", "nodes/N0"], ["L1", "methods", "op()\n", "nodes/N1"]],
                   "itemRefs": [["R0", "L0", "Class0", "cl"]]}
        classes = [{"name": "Class0", "attributes": ["a : int\n"],
                    "operations": [["op() : void\n", ["n : int, ", "m : int"]]]}]
        self.context = {"scenario": {"repository": {"diagrams": [diagram], "classes": classes}}}
        self.repo = repository.for_context(self.context)

    def test_a_class_definition(self):
        sv = fixture_repository.SYSTEM_VERSION
        matrix = sv + "/Class0"
        found = self.ask(sv, "SystemVersion", 15, self.args("Class0", "cdm"))
        self.assertEqual(self.answered_path(found), matrix)
        self.assertEqual(self.repo.resolve(sv + "/Generated/compItemRefs/R0").data["spacedName"],
                         "Class0")
        reader = orbwire.Unpacker(self.ask(matrix, "Matrix", 2))
        self.assertEqual(reader.int(), 1)
        rows, cells, labels = (self.read_refs(reader) for _ in range(3))
        self.assertEqual(rows, [matrix + "/rows/R1", matrix + "/rows/R2"])
        self.assertEqual(cells, [matrix + "/cells/R2C1", matrix + "/cells/R2C2"])
        self.assertEqual([(self.repo.resolve(l).data["value"], self.repo.resolve(l).data["component"])
                          for l in labels],
                         [("a : int\n", matrix + "/rows/R1"), ("op() : void\n", matrix + "/rows/R2"),
                          ("n : int, ", matrix + "/cells/R2C1"), ("m : int", matrix + "/cells/R2C2")])
        links = [(self.repo.resolve(r).data["previous"], self.repo.resolve(r).data["next"])
                 for r in rows + cells]
        self.assertEqual(links, [(None, matrix + "/rows/R2"), (matrix + "/rows/R1", None),
                                 (None, matrix + "/cells/R2C2"), (matrix + "/cells/R2C1", None)])
        self.assertEqual([self.repo.resolve(r).data["type"] for r in rows + cells],
                         ["attribute", "method", "parameter", "parameter"])

    def test_look_ups_follow_changes(self):
        # The look-ups answer from indexes; a change of the data, or a new
        # object, is in the next answer.
        sv = fixture_repository.SYSTEM_VERSION
        self.ask(sv, "SystemVersion", 15, self.args("Class0", "cdm"))
        self.repo.resolve(fixture_repository.FILES + "/Class0").data["name"] = "Renamed"
        cases = [(("Class0", "cdm"), None), (("Renamed", "cdm"), sv + "/Class0")]
        for args, expected in cases:
            with self.subTest(args):
                answer = self.ask(sv, "SystemVersion", 15, self.args(*args))
                self.assertEqual(self.answered_path(answer), expected)
        part = sv + "/Generated/nodes/N0"
        self.assertEqual(self.repo.referring("PropertyValue", "object", part), [])
        repository.set_property_value(self.repo, self.repo.resolve(part), "is_folded", "1")
        self.assertEqual([p.path for p in self.repo.referring("PropertyValue", "object", part)],
                         [part + "/properties/is_folded"])

    def test_found_and_loaded(self):
        graph = fixture_repository.SYSTEM_VERSION + "/Generated"
        found = self.ask(fixture_repository.SYSTEM_VERSION, "SystemVersion", 15, self.args("Generated", "cad"))
        self.assertEqual(self.answered_path(found), graph)
        first = self.ask(graph, "Graph", 4)
        self.assertEqual(self.ask(graph, "Graph", 4), first)
        reader = orbwire.Unpacker(first)
        self.assertEqual(reader.int(), 1)
        self.assertEqual([self.read_refs(reader) for _ in range(7)], [
            [graph + "/nodes/N0", graph + "/nodes/N1"], [graph + "/connectors/C1"], [],
            [graph + "/segments/C1"], [graph + "/labels/L0", graph + "/labels/L1"],
            [graph + "/compItemRefs/R0"], []])
        self.assertTrue(reader.done())
        self.assertEqual(self.repo.resolve(graph + "/segments/C1").data["startX"], 115.0)


class ObjectIdentifierText(unittest.TestCase):
    def test_radix64_forms(self):
        cases = [(b"abc", "DYWJj"), (b"ab", "CYWIA"), (b"a", "BYQAA"), (b"", "A")]
        for data, text in cases:
            with self.subTest(data):
                self.assertEqual(orbwire.radix64_text(data), text)
        for count, text in [(62, "_"), (63, ".BA"), (100, ".Bl"), (4000, "..BAf")]:
            with self.subTest(count):
                self.assertEqual(orbwire.radix64_count(count), text)

    def test_identifier_texts(self):
        broker = {"counter": 0, "host": 0x57218670, "time": 0x2E81AD5F, "class": "Broker",
                  "user1": 0x00010001, "user2": 0}
        self.assertEqual(orbwire.obid_text(broker), "Broker:UVyGGcC6BrV8AAAAAAAEAAQAAAAAA")
        self.assertEqual(orbwire.obid_text(repository.NIL_OBID), ":U" + "A" * 28)

    def test_the_name_service_knows_the_corporate(self):
        # The corporate: host 0A000007, time 47868C00, counter 1, the
        # implementation 00070001, second user word 1001.
        corporate = "Corporate:UCgAAB0eGjAAAAAABAAcAAQAAA_kA"
        cases = [("Corporate", 0, corporate), ("Corp", -1, ""), ("", -1, "")]
        for name, result, text in cases:
            with self.subTest(name):
                call = {"kind": orbwire.KIND_NAME_SERVICE,
                        "args": orbwire.Packer().string(name).bytes()}
                answer = fixtures.name_service(call, {"scenario": {}})
                self.assertEqual(answer, orbwire.Packer().int(result).string(text).bytes())


def call_record(request_id, target, op, interface, args=b"", released=()):
    packer = orbwire.Packer().int(orbwire.PROTOCOL_VERSION).uint(request_id)
    packer.int(0).opaque(b"").int(0).opaque(b"")
    orbwire.pack_deltas(packer, list(released))
    packer.int(orbwire.KIND_METHOD)
    orbwire.pack_obid(packer, target).uint(op).string(interface)
    return packer.opaque(orbwire.mark_record(args)).bytes()


class ServedPeer:
    """A peer process serving a scenario, and one TCP connection to it."""

    def __init__(self, process, connection, journal_path):
        self.process = process
        self.connection = connection
        self.journal_path = journal_path
        # The journal's lines, once the peer has ended.
        self.journal = []

    def step(self, change):
        """Sends a step; waits until the journal says it is applied."""
        self.process.stdin.write((json.dumps(change) + "\n").encode())
        self.process.stdin.flush()
        for _ in range(200):
            with open(self.journal_path) as f:
                if any('"event": "step"' in line for line in f):
                    return
            time.sleep(0.01)
        raise AssertionError("the step was not applied")

    def read_exactly(self, n):
        data = b""
        while len(data) < n:
            data += self.connection.recv(n - len(data))
        return data

    def exchange(self, record):
        """Sends a call record; answers the reply and the message record."""
        self.connection.sendall(orbwire.mark_record(record))
        reply = orbwire.unpack_reply(orbwire.read_record(self.read_exactly)[0])[0]
        return reply, orbwire.read_record(self.read_exactly)[0]


@contextlib.contextmanager
def serving(scenario):
    """A ServedPeer of the scenario; its journal is read when the block
    ends."""
    with tempfile.TemporaryDirectory() as tree:
        with open(os.path.join(tree, "scenario.json"), "w") as f:
            json.dump(scenario, f)
        journal = os.path.join(tree, "journal.jsonl")
        process = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "orb_peer.py"), "--scenario",
             os.path.join(tree, "scenario.json"), "--journal", journal],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            port = int(process.stdout.readline().split()[1])
            with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
                served = ServedPeer(process, connection, journal)
                yield served
        finally:
            process.stdin.close()
            process.wait(10)
            process.stdout.close()
        with open(journal) as f:
            served.journal = [json.loads(line) for line in f]


class PeerProcess(unittest.TestCase):
    """The peer itself, over TCP: answers, deltas and messages of the fixture
    repository, and what the journal says of each call."""

    def test_calls_on_fixture_objects(self):
        scenario = {"repository": {"faults": [
            {"object": "Corp", "kind": "message", "number": 120013, "text": "no"},
            {"object": "images/Role", "kind": "destroyed", "target": "Corp/Proj"}]}}
        repo = fixture(scenario["repository"]["faults"])
        orders = repo.resolve(fixture_repository.SYSTEM_VERSION + "/Orders")
        corp, project, role = (repo.resolve(p) for p in ("Corp", "Corp/Proj", "images/Role"))
        stranger = dict(repository.NIL_OBID, counter=5, **{"class": "Widget"})
        with serving(scenario) as peer:
            exchange = peer.exchange
            reply, messages = exchange(call_record(
                1, orders.obid(), 0, "Graph", released=[(role.obid(), 0), (stranger, 0)]))
            results = orbwire.unmark_record(reply["results"])[0]
            self.assertEqual(orbwire.Unpacker(results).opaque(), repo.image(orders))
            self.assertEqual((reply["deltas"], messages), ([], orbwire.pack_messages([])))

            reply, messages = exchange(call_record(2, corp.obid(), 0, "Corporate"))
            self.assertEqual(messages, orbwire.pack_messages([(2, 120013, "no")]))

            reply, messages = exchange(call_record(3, project.obid(), 27, "Project",
                                                   orbwire.Packer().int(3).bytes()))
            self.assertEqual(reply["deltas"], [(role.obid(), 4)])
            self.assertEqual(orbwire.unmark_record(reply["results"])[0], b"")
        calls = [line for line in peer.journal if "event" not in line]
        first, _, third = calls
        self.assertEqual(
            {k: first[k] for k in ("interface", "op", "target_class", "target_counter",
                                   "target_path", "released", "released_paths")},
            {"interface": "Graph", "op": 0, "target_class": "Graph",
             "target_counter": orders.counter, "target_path": orders.path,
             "released": "Role/%d/0;Widget/5/0" % role.counter,
             "released_paths": "images/Role;-"})
        self.assertEqual(third["args_hex"], "00000003")

    def test_a_step_between_calls(self):
        repo = fixture()
        corp, main1, proj2 = (repo.resolve(p) for p in (
            "Corp", fixture_repository.CONFIG_VERSION, fixture_repository.PROJECT_2))
        opendefs = fixture_repository.PROJECT_2 + "/customFiles/opendefs"

        def found(reply):
            return repo.find(orbwire.unpack_obid(orbwire.Unpacker(
                orbwire.unmark_record(reply["results"])[0])))

        def strings(*words):
            packer = orbwire.Packer()
            for word in words:
                packer.string(word)
            return packer.bytes()

        with serving({"repository": {"variants": ["second project"]}}) as peer:
            answers = [found(peer.exchange(call_record(n, target.obid(), op, interface,
                                                        strings(*words)))[0])
                       for n, (target, interface, op, words) in enumerate([
                           (corp, "Corporate", 14, ["Proj2"]),
                           (main1, "ConfigVersion", 7, ["Design", "Design"]),
                           (proj2, "CustomLevelVersion", 4, ["opendefs", "opendefs"])], 1)]
            peer.step({"data": [[opendefs, "customLevel", None]]})
            after = found(peer.exchange(call_record(
                4, proj2.obid(), 4, "CustomLevelVersion", strings("opendefs", "opendefs")))[0])
        self.assertEqual([a.path for a in answers],
                         [fixture_repository.PROJECT_2, fixture_repository.DESIGN_IN_MAIN_1,
                          opendefs + "/1"])
        self.assertIsNone(after)
        self.assertEqual([line for line in peer.journal if line.get("event") == "step"],
                         [{"event": "step", "index": 1}])

    def test_processor_time_report(self):
        """The report counts the time a connection's thread spends on its
        calls, and is no step."""
        orders = fixture().resolve(ORDERS)

        def report():
            peer.process.stdin.write(b'{"report": "cpu"}\n')
            peer.process.stdin.flush()
            word, seconds = peer.process.stdout.readline().split()
            self.assertEqual(word, b"cpu")
            return float(seconds)

        with serving({}) as peer:
            before = report()
            for n in range(1, 21):
                peer.exchange(call_record(n, orders.obid(), 0, "Graph"))
            after = report()
        self.assertGreater(after, before)
        self.assertLess(after - before, 5.0)
        self.assertFalse([line for line in peer.journal if line.get("event") == "step"])

    def test_list_repository(self):
        def listing(*extra):
            out = subprocess.run([sys.executable, os.path.join(HERE, "orb_peer.py"),
                                  "--list-repository", *extra],
                                 check=True, capture_output=True, text=True).stdout
            return {line.split("\t")[0]: line.split("\t")[1:] for line in out.splitlines()}

        listed = listing()
        repo = fixture()
        self.assertEqual(list(listed), [obj.path for obj in repo.objects])
        orders = repo.resolve(fixture_repository.SYSTEM_VERSION + "/Orders").obid()
        self.assertEqual(listed[fixture_repository.SYSTEM_VERSION + "/Orders"],
                         [str(orders[k]) for k in ("class", "counter", "host", "time",
                                                   "user1", "user2")])
        with tempfile.NamedTemporaryFile("w", suffix=".json") as scenario:
            json.dump({"repository": {"implementation": 0x00090002}}, scenario)
            scenario.flush()
            self.assertEqual(listing("--scenario", scenario.name)["Corp"][4], str(0x00090002))


class ExternalFileVersionCalls(RepositoryCalls):
    """What the client halves of external file versions meet: a freeze or an
    unfreeze changes the status and names the version stale, a copy brings
    the source's "fileSystemPath", a property that setProperty makes is found
    and read, and Billing answers its working version in Main 2."""

    EXTERNAL = fixture_repository.EXTERNAL_FILES

    def call_on(self, path, interface, op, args=b""):
        call = {"target": self.repo.resolve(path).obid(), "op": op, "interface": interface,
                "args": args}
        answer = fixtures.answer(call, self.context)
        return answer, fixtures.reply_deltas(call, self.context)

    def test_freeze_and_unfreeze(self):
        model = self.repo.resolve(self.EXTERNAL + "/Model")
        for op, status in ((1, fixture_repository.FROZEN), (2, 1)):
            with self.subTest(op=op):
                answer, deltas = self.call_on(model.path, "ExternalFileVersion", op,
                                              self.args("done") if op == 1 else b"")
                self.assertEqual(orbwire.Unpacker(answer).int(), 0)
                self.assertEqual(model.value("Version", "status", None), status)
                self.assertEqual(deltas, [(model.obid(), 3)])

    def test_properties_and_copies(self):
        model, drawing = self.EXTERNAL + "/Model", self.EXTERNAL + "/Drawing"
        self.call_on(drawing, "PropertyObject", 6, self.args("fileSystemPath", "other.txt"))
        self.call_on(model, "ExternalFileVersion", 4, self.args([drawing]))
        answer, _ = self.call_on(model, "PropertyObject", 5, self.args("fileSystemPath"))
        self.assertEqual(orbwire.Unpacker(answer).string(), "other.txt")
        answer, _ = self.call_on(model, "PropertyObject", 4, self.args("fileSystemPath"))
        self.assertEqual(self.answered_path(answer), model + "/properties/fileSystemPath")
        answer, _ = self.call_on(model, "PropertyObject", 5, self.args("absent"))
        self.assertEqual(orbwire.Unpacker(answer).string(), "")

    def test_selected_versions(self):
        cases = [
            (fixture_repository.CONFIG_VERSION, fixture_repository.SYSTEM_VERSION),
            (fixture_repository.WORKING_CONFIG_VERSION, fixture_repository.WORKING_SYSTEM_VERSION),
            ("images/ConfigVersion", None),
        ]
        for context, expected in cases:
            with self.subTest(context):
                answer, _ = self.call_on(fixture_repository.SYSTEM, "System", 10,
                                         self.args([context]))
                self.assertEqual(self.answered_path(answer), expected)


if __name__ == "__main__":
    unittest.main()
