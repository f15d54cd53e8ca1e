#!/usr/bin/env python3
"""A broker-protocol server for the client's tests: one UDP endpoint and one
TCP server on 127.0.0.1, each at a port the system picks.

    orb_peer.py --scenario FILE --journal FILE [--record FILE]

On start it prints one line, "tcp PORT udp PORT", and then serves until its
standard input closes or it gets SIGTERM. Every call it receives is written to
the journal as one JSON line (what arrived, as the peer decoded it), so that a
test can check the bytes the client sent.

The scenario (JSON) says how the peer answers:
    {"default": BEHAVIOUR, "calls": [BEHAVIOUR, ...]}
The calls are numbered in order of arrival over both transports (a resent
datagram or record counts as a new arrival); call n gets calls[n] when there
is one, else the default. A behaviour is an object with any of:
    "action":      "reply" (default), "silence" (read, never answer),
                   "close" (close the TCP connection on reading the call),
                   "close_after_delay" (wait "delay" seconds, then close)
    "delay":       seconds to wait before answering
    "info":        texts sent as information replies before the answer
    "stale_first": send an answer to another request id first
    "stale_gap":   over UDP, seconds to wait after that answer
    "garbage_first": send a reply that does not decode first
    "reject":      [status, reason]: a rejection instead of an answer
    "status":      the status of the accepted reply (1 by default)
    "verifier":    [flavor, hex body] of the accepted reply
    "reset":       the reset-cache flag
    "deltas":      [[OBID, kind], ...], an OBID as {"counter", "host",
                   "time", "class", "user1", "user2"}
    "messages":    [[severity, number, text], ...], the message list
    "results_hex": the payload of the result record, in place of the
                   fixture handler's answer
    "results_raw_hex": bytes that stand in the accepted reply where the
                   opaque of result bytes belongs (its length word too)
    "fragment_size": over TCP, the largest fragment of the records sent
    "probe_result": the int a probe answers (0 by default)
    "msg_offset":  over UDP, the message-list offset to announce in place
                   of the true one
    "msg_gap":     over UDP, that many filler bytes between the reply and
                   the message list (the offset counts them)
    "cut_after":   over TCP, send only that many bytes of the marked reply
                   record, then close; over UDP, cut the reply datagram to
                   that many bytes (a negative count: all but that many)
    "reset_after": over TCP, send that many bytes of the marked reply
                   record, then reset the connection (SO_LINGER 0)
    "stall_after": over TCP, [bytes, seconds]: send that many bytes of the
                   marked reply record, wait the seconds, then send the rest
                   and the message list
    "cut_list_after": over TCP, send the whole reply record and that many
                   bytes of the marked message-list record, then close
    "twice":       over UDP, send the reply datagram twice
    "stale_list":  over TCP, follow the answer of "stale_first" with its
                   message list
    "empty_fragments": over TCP, that many empty fragments (a zero
                   header each) before the reply record
    "length_lie":  over TCP, send the reply record as one fragment whose
                   header announces that many bytes more (negative: fewer)
                   than it carries
    "no_reply":    over TCP, a record that is no reply in place of the
                   answer, its message list after it: "short" (the id
                   alone, no reply kind) or "kind" (the id and kind 9)
Each fault the peer injects (a close, silence, delay, cut, reset, stale or
information reply first, a second datagram) is written to the journal as
one line with "event": "fault", "fault" (its name) and "index" (the call).
The scenario's "matching" list gives behaviours by what a call is in place
of its number: [{"interface", "op", "path" (the target's fixture path),
"name" (the text the arguments start with, such as the name a look-up is
given), "kind" (the request kind: 1 method, 2 file, 3 name service, 5
probe), "nth" (only the nth call that matches; every one when absent),
BEHAVIOUR...}, ...]: the first entry that takes the call gives its
behaviour. The scenario's "close_on_accept": true has the TCP server close every
connection as soon as it has accepted it, before reading anything; its
"never_read": SECONDS has it read nothing from a connection it has accepted
(through a receive buffer of 4 KB) and close it that many seconds after the
first bytes arrived; its "full_backlog": true has the TCP listener accept
nothing, its queue filled by the peer's own connections, so that every
connect to it stays unanswered.
Methods are answered by the fixture handlers of fixtures.py, chosen by
interface name and operation index, and calls on the objects of the fixture
repository by repository.py (its scenario part, "repository", is described
there); file transfers by the data port of filedata.py, as the scenario's
"file" object says; name-service requests by fixtures.py.

While it serves, each line the test writes to its standard input is a step:
a JSON object whose "data" ([[PATH, FIELD, VALUE], ...]) replaces plain data
of fixture objects from then on (an "updateTime", say, or a custom file's
"customLevel" made null so that its level no longer has it). When it is
applied the journal gets a line with "event": "step" and "index" (1 for the
first). A line {"report": "cpu"} changes nothing: the peer answers it on its
standard output with "cpu SECONDS", the processor time its process (every
thread, ended ones too) has used so far, to the nanosecond.

    orb_peer.py --list-repository [--scenario FILE]

prints the fixture repository's objects, one line each, and exits: the path,
then the identifier's class, counter, host, time and first and second user
words, separated by tabs.
"""

import argparse
import json
import os
import select
import signal
import socket
import struct
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import filedata  # noqa: E402
import fixtures  # noqa: E402
import orbwire  # noqa: E402
import repository  # noqa: E402
from orbwire import DecodeError  # noqa: E402


def pause(seconds):
    """Sleeps only for a delay the scenario asks for: even a sleep of 0
    waits out the timer slack, about 50 microseconds a call, which a timed
    run would count as the client's."""
    if seconds > 0:
        time.sleep(seconds)


def fragment_text(fragments):
    """Fragment lengths joined by ",", the last fragment of a record marked
    with "*"."""
    return ",".join("%d%s" % (length, "*" if last else "") for length, last in fragments)


def first_text(entry):
    """The text the call's arguments start with, or None when they do not
    start with one."""
    try:
        return orbwire.Unpacker(bytes.fromhex(entry.get("args_hex", ""))).string()
    except (DecodeError, ValueError):
        return None


class Journal:
    def __init__(self, path):
        self.file = open(path, "a", encoding="utf-8")
        self.lock = threading.Lock()

    def write(self, entry):
        with self.lock:
            self.file.write(json.dumps(entry) + "\n")
            self.file.flush()


class Peer:
    def __init__(self, scenario, journal):
        self.scenario = scenario
        self.journal = journal
        self.lock = threading.Lock()
        self.arrivals = 0
        self.steps = 0
        self.connections = 0
        self.stopping = False
        self.matches = {}
        self.record = None
        # What the fixture handlers may use: the scenario and the ports.
        self.context = {"scenario": scenario}
        fixtures.prepare(self.context)

    def step(self, change):
        """Applies a step the test sends between two of its own (see the
        module's description) and journals it."""
        repo = repository.for_context(self.context)
        for path, field, value in change.get("data", []):
            repo.resolve(path).data[field] = value
        self.steps += 1
        self.journal.write({"event": "step", "index": self.steps})

    def next_behaviour(self):
        with self.lock:
            index = self.arrivals
            self.arrivals += 1
        calls = self.scenario.get("calls", [])
        behaviour = calls[index] if index < len(calls) else self.scenario.get("default", {})
        return index, behaviour

    def matched_behaviour(self, entry, behaviour):
        """The behaviour of the first "matching" entry whose nth match the
        call is, else the one its number gave."""
        chosen = None
        with self.lock:
            for number, match in enumerate(self.scenario.get("matching", [])):
                if any(key in match and match[key] != entry.get(field)
                       for key, field in (("interface", "interface"), ("op", "op"),
                                          ("path", "target_path"), ("kind", "kind"))):
                    continue
                if "name" in match and match["name"] != first_text(entry):
                    continue
                seen = self.matches.get(number, 0) + 1
                self.matches[number] = seen
                if chosen is None and match.get("nth", seen) == seen:
                    chosen = match
        if chosen is None:
            return behaviour
        return {key: value for key, value in chosen.items()
                if key not in ("interface", "op", "path", "name", "kind", "nth")}

    # What to answer ---------------------------------------------------------

    def results_for(self, call, behaviour):
        if "results_hex" in behaviour:
            return bytes.fromhex(behaviour["results_hex"])
        if call["kind"] == orbwire.KIND_PROBE:
            return orbwire.Packer().int(behaviour.get("probe_result", 0)).bytes()
        if call["kind"] == orbwire.KIND_METHOD:
            return fixtures.answer(call, self.context)
        if call["kind"] == orbwire.KIND_FILE:
            return filedata.answer(call, self.scenario.get("file", {}), self.journal)
        if call["kind"] == orbwire.KIND_NAME_SERVICE:
            return fixtures.name_service(call, self.context)
        return b""

    def answer_for(self, call, behaviour):
        """The reply record as byte strings to be joined."""
        if "reject" in behaviour:
            status, reason = behaviour["reject"]
            return [orbwire.pack_rejected(call["id"], status, reason)]
        verifier = behaviour.get("verifier", [0, ""])
        status = behaviour.get("status", 1)
        # The answer before the deltas: a handler that changes an object
        # names it among them.
        results = None
        if status == 1 and "results_raw_hex" not in behaviour:
            results = self.results_for(call, behaviour)
        deltas = [(obid, kind) for obid, kind in behaviour.get("deltas", [])]
        deltas += fixtures.reply_deltas(call, self.context)
        if "results_raw_hex" in behaviour:
            head = orbwire.pack_accepted(call["id"], None, status=0,
                                         verifier=(verifier[0], bytes.fromhex(verifier[1])),
                                         reset=behaviour.get("reset", 0), deltas=deltas)
            # The same header with status 1, then the stand-in bytes.
            head = head[:8] + struct.pack(">i", 1) + head[12:]
            return [head, bytes.fromhex(behaviour["results_raw_hex"])]
        return orbwire.accepted_parts(
            call["id"],
            results,
            status=status,
            verifier=(verifier[0], bytes.fromhex(verifier[1])),
            reset=behaviour.get("reset", 0),
            deltas=deltas,
        )

    def messages_for(self, behaviour, call):
        messages = [tuple(m) for m in behaviour.get("messages", [])]
        return orbwire.pack_messages(messages + fixtures.scripted_messages(call, self.context))

    # Journal ----------------------------------------------------------------

    FAULT_KEYS = ("delay", "info", "stale_first", "garbage_first", "cut_after", "reset_after",
                  "cut_list_after", "twice", "empty_fragments", "length_lie", "no_reply",
                  "stall_after")

    def note_faults(self, index, behaviour, transport):
        """One journal line per fault the behaviour injects into the call."""
        faults = [key for key in self.FAULT_KEYS if behaviour.get(key)]
        action = behaviour.get("action", "reply")
        if action != "reply":
            faults.insert(0, action)
        for fault in faults:
            self.journal.write({"event": "fault", "fault": fault, "index": index,
                                "transport": transport})

    def note_call(self, entry, payload):
        """Writes what arrived as one flat JSON object: numbers and strings
        only, so that the tests can read a field without a JSON parser."""
        try:
            call = orbwire.unpack_call(payload)
        except DecodeError as error:
            entry["error"] = str(error)
            self.journal.write(entry)
            return None
        for field in ("version", "id", "cred_flavor", "verf_flavor", "kind", "op", "interface",
                      "probe", "transfer", "trailing"):
            if field in call:
                entry[field] = call[field]
        if "target" in call:
            entry["target_class"] = call["target"]["class"]
            entry["target_counter"] = call["target"]["counter"]
            path = fixtures.object_path(call["target"], self.context)
            if path is not None:
                entry["target_path"] = path
        entry["cred_len"] = len(call["cred_body"])
        entry["cred_hex"] = call["cred_body"].hex()
        # "class/counter/kind" per released identifier, ";" between them.
        entry["released"] = ";".join("%s/%d/%d" % (obid["class"], obid["counter"], kind)
                                     for obid, kind in call["released"])
        # The fixture paths of those, "-" for an object not of the fixture.
        find = repository.for_context(self.context).find
        entry["released_paths"] = ";".join(getattr(find(obid), "path", "-")
                                           for obid, _ in call["released"])
        entry["args_hex"] = call["args"].hex()
        entry["args_fragments"] = fragment_text(call["args_fragments"])
        self.journal.write(entry)
        return call

    # TCP ----------------------------------------------------------------------

    def serve_tcp(self, listener):
        while not self.stopping:
            try:
                connection, _ = listener.accept()
            except OSError:
                return
            with self.lock:
                self.connections += 1
                number = self.connections
            self.journal.write({"event": "accept", "transport": "tcp", "conn": number})
            if self.scenario.get("close_on_accept"):
                self.journal.write({"event": "fault", "fault": "close_on_accept",
                                    "conn": number, "transport": "tcp"})
                connection.close()
                self.journal.write({"event": "close", "transport": "tcp", "conn": number})
                continue
            if "never_read" in self.scenario:
                self.journal.write({"event": "fault", "fault": "never_read",
                                    "conn": number, "transport": "tcp"})
                threading.Thread(target=self.close_later, args=(connection, number),
                                 daemon=True).start()
                continue
            threading.Thread(target=self.serve_tcp_connection, args=(connection, number),
                             daemon=True).start()

    def close_later(self, connection, number):
        # The time counts from the call's first bytes, however long the
        # client takes to make them.
        select.select([connection], [], [])
        time.sleep(self.scenario["never_read"])
        connection.close()
        self.journal.write({"event": "close", "transport": "tcp", "conn": number})

    def serve_tcp_connection(self, connection, number):
        def read_exactly(n):
            chunks = []
            while n > 0:
                chunk = connection.recv(n)
                if not chunk:
                    raise EOFError
                chunks.append(chunk)
                n -= len(chunk)
            return b"".join(chunks)

        fragment_size = [3996]

        def send_record(*parts):
            orbwire.send_parts(connection, orbwire.marked_parts(parts, fragment_size[0]))

        try:
            # A small record after a large one (an information reply before
            # the answer) would otherwise wait for the client's delayed ack.
            connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            while True:
                try:
                    payload, fragments = orbwire.read_record(read_exactly)
                except EOFError:
                    break
                index, behaviour = self.next_behaviour()
                entry = {"transport": "tcp", "conn": number, "index": index,
                         "record_length": len(payload), "fragments": fragment_text(fragments)}
                call = self.note_call(entry, payload)
                if call is None:
                    continue
                behaviour = self.matched_behaviour(entry, behaviour)
                fragment_size[0] = behaviour.get("fragment_size", 3996)
                self.note_faults(index, behaviour, "tcp")
                action = behaviour.get("action", "reply")
                if action == "close":
                    break
                if action == "silence":
                    continue
                pause(behaviour.get("delay", 0))
                if action == "close_after_delay":
                    break
                for text in behaviour.get("info", []):
                    send_record(orbwire.pack_info(call["id"], text))
                if behaviour.get("stale_first"):
                    send_record(orbwire.pack_accepted(call["id"] + 1000, b""))
                    if behaviour.get("stale_list"):
                        send_record(orbwire.pack_messages([]))
                if behaviour.get("garbage_first"):
                    # An id and nothing else: no reply kind to read.
                    send_record(struct.pack(">I", call["id"]))
                if behaviour.get("empty_fragments"):
                    connection.sendall(b"\0\0\0\0" * behaviour["empty_fragments"])
                reply = self.answer_for(call, behaviour)
                if behaviour.get("no_reply"):
                    tail = struct.pack(">i", 9) if behaviour["no_reply"] == "kind" else b""
                    reply = [struct.pack(">I", call["id"]) + tail]
                if behaviour.get("length_lie"):
                    body = b"".join(reply)
                    connection.sendall(struct.pack(">I", (len(body) + behaviour["length_lie"]) |
                                                   orbwire.LAST_FRAGMENT) + body)
                    send_record(self.messages_for(behaviour, call))
                    continue
                cut = behaviour.get("cut_after", behaviour.get("reset_after"))
                if cut is not None:
                    marked = orbwire.mark_record(b"".join(reply), fragment_size=fragment_size[0])
                    connection.sendall(marked[:cut])
                    if "reset_after" in behaviour:
                        connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                              struct.pack("ii", 1, 0))
                    break
                if "stall_after" in behaviour:
                    stall, seconds = behaviour["stall_after"]
                    marked = orbwire.mark_record(b"".join(reply), fragment_size=fragment_size[0])
                    connection.sendall(marked[:stall])
                    time.sleep(seconds)
                    connection.sendall(marked[stall:])
                    send_record(self.messages_for(behaviour, call))
                    continue
                if "cut_list_after" in behaviour:
                    send_record(*reply)
                    marked = orbwire.mark_record(self.messages_for(behaviour, call),
                                                 fragment_size=fragment_size[0])
                    connection.sendall(marked[:behaviour["cut_list_after"]])
                    break
                # The reply and its message list in one go, as one write.
                answer = (orbwire.marked_parts(reply, fragment_size[0]) +
                          orbwire.marked_parts([self.messages_for(behaviour, call)], fragment_size[0]))
                if self.record is not None and number == 1:
                    self.record.write(struct.pack(">II", len(payload), sum(len(a) for a in answer)) +
                                      payload)
                orbwire.send_parts(connection, answer)
        except OSError:
            pass
        finally:
            self.journal.write({"event": "close", "transport": "tcp", "conn": number})
            connection.close()

    # UDP ----------------------------------------------------------------------

    def serve_udp(self, endpoint):
        while not self.stopping:
            try:
                data, sender = endpoint.recvfrom(65536)
            except OSError:
                return
            index, behaviour = self.next_behaviour()
            entry = {"transport": "udp", "index": index, "datagram_length": len(data)}
            call = self.note_call(entry, data)
            if call is None:
                continue
            behaviour = self.matched_behaviour(entry, behaviour)
            self.note_faults(index, behaviour, "udp")
            action = behaviour.get("action", "reply")
            if action != "reply":
                continue
            pause(behaviour.get("delay", 0))

            def send(reply, messages=b"", offset=None, gap=0, cut=None, times=1):
                filler = b"\xee" * gap
                true_offset = len(reply) + gap
                header = struct.pack(">I", true_offset if offset is None else offset)
                datagram = (header + reply + filler + messages)[:cut]
                for _ in range(times):
                    endpoint.sendto(datagram, sender)

            for text in behaviour.get("info", []):
                send(orbwire.pack_info(call["id"], text))
            if behaviour.get("stale_first"):
                send(orbwire.pack_accepted(call["id"] + 1000, b""), orbwire.pack_messages([]))
                pause(behaviour.get("stale_gap", 0))
            if behaviour.get("garbage_first"):
                send(struct.pack(">I", call["id"]))
            send(b"".join(self.answer_for(call, behaviour)), self.messages_for(behaviour, call),
                 behaviour.get("msg_offset"), behaviour.get("msg_gap", 0),
                 behaviour.get("cut_after"), 2 if behaviour.get("twice") else 1)


def list_repository(scenario):
    for obj in repository.for_context({"scenario": scenario}).objects:
        obid = obj.obid()
        sys.stdout.write("\t".join([obj.path] + [str(obid[k]) for k in (
            "class", "counter", "host", "time", "user1", "user2")]) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scenario")
    parser.add_argument("--journal")
    parser.add_argument("--list-repository", action="store_true")
    parser.add_argument("--record", help="writes each request of the first TCP connection and the "
                        "length of its answer (bench/call_replay sends them again)")
    options = parser.parse_args()
    scenario = {}
    if options.scenario:
        with open(options.scenario, encoding="utf-8") as f:
            scenario = json.load(f)
    if options.list_repository:
        list_repository(scenario)
        return
    if not options.scenario or not options.journal:
        parser.error("--scenario and --journal are needed to serve")
    peer = Peer(scenario, Journal(options.journal))
    if options.record:
        peer.record = open(options.record, "ab", buffering=0)
    if repository.large_scenario(scenario):
        # Made before the peer answers, so that no call's time holds it.
        repository.for_context(peer.context)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if "never_read" in scenario:
        # A small window, so that a call fills it soon.
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    listener.bind(("127.0.0.1", 0))
    fillers = []
    if scenario.get("full_backlog"):
        # A listener that never accepts, its queue taken by connections of
        # its own: the system drops every further connect attempt.
        listener.listen(0)
        for _ in range(2):
            filler = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            filler.setblocking(False)
            filler.connect_ex(listener.getsockname())
            fillers.append(filler)
        peer.journal.write({"event": "fault", "fault": "full_backlog", "transport": "tcp"})
    else:
        listener.listen(16)
    endpoint = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    endpoint.bind(("127.0.0.1", 0))

    peer.context["tcp_port"] = listener.getsockname()[1]
    peer.context["udp_port"] = endpoint.getsockname()[1]
    if not fillers:
        threading.Thread(target=peer.serve_tcp, args=(listener,), daemon=True).start()
    threading.Thread(target=peer.serve_udp, args=(endpoint,), daemon=True).start()

    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    sys.stdout.write("tcp %d udp %d\n" % (listener.getsockname()[1], endpoint.getsockname()[1]))
    sys.stdout.flush()
    # Serve until the test lets go of standard input (or ends); each line
    # that comes before is a step.
    pending = b""
    while True:
        ready, _, _ = select.select([sys.stdin], [], [], 1.0)
        if not ready:
            continue
        more = sys.stdin.buffer.read1(4096)
        if not more:
            break
        pending += more
        while b"\n" in pending:
            line, pending = pending.split(b"\n", 1)
            change = json.loads(line)
            if change.get("report") == "cpu":
                sys.stdout.write("cpu %.9f\n" % time.process_time())
                sys.stdout.flush()
            else:
                peer.step(change)
    peer.stopping = True


if __name__ == "__main__":
    main()
