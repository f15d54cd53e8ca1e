#!/usr/bin/env python3
"""Checks the peers' own wire code against bytes worked out by hand, so that
a failing client test points at the client, not at the peer."""

import unittest

import filedata
import fixtures
import orbwire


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


if __name__ == "__main__":
    unittest.main()
