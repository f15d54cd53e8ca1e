#!/usr/bin/env python3
"""Prints generated diagrams of all eight kinds with two builds of the
program and compares the files byte for byte: the regular drawings of
compare_kinds.py and compare_graph.py at small sizes, and random ones
(nodes of every type of the kind at odd places and sizes, connectors
between them and to nowhere, connected nodes on their owners and off
them). A sequence diagram comes twice, its connected-node records in one
order and reversed, with terminations, activation boxes over and beside
its lifelines' ends and messages at, below and from a lifeline's end, on
objects and initiators alike.

    compare_prints.py OLD NEW [--count N] [--seed S] [--scratch DIR]
                      [--kinds etd,cad,...]

OLD and NEW are the programs; each runs with its own source tree as
K5_HOME (the folder above its build folder's parent). Every diagram is
printed four ways, as a printer document (PS), as EPS with a preview and as
WMF and EMF, by one script per program against one peer. The counts of
each kind (diagrams, files equal, files that differ) go to the standard
output, the first differences of each kind after them; the exit status is
1 when any file differs.
"""

import argparse
import copy
import json
import os
import random
import re
import struct
import subprocess
import sys
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "bench"))
import compare_graph  # noqa: E402
import compare_kinds  # noqa: E402

PEER = os.path.join(SOURCE, "tests", "peers", "orb_peer.py")
KINDS = ["cad", "ccd", "cod", "dfd", "etd", "mgd", "std", "ucd"]
FORMATS = [("PS", "ps"), ("EPSI", "eps"), ("WMF", "wmf"), ("EMF", "emf")]

SCRIPT_HEAD = """\
set context [ClientContext::global]
$context setLevelPath /Corp/Proj/Main:1/Analysis.Analysis/Billing.system
set system [$context currentSystem]
set printer [Printer new]
set folder [lindex $argv 0]
proc printOne {printer class name type format path} {
    global system
    set po [$class new]
    $po doInfoBox 0
    $po landscape 0
    $po autoScale 1
    $po horNumPages 1
    $po verNumPages 1
    $po diagram [$system findFileVersion $name $type]
    try {
        if {$format eq "PS"} {
            $printer openFile $name $path
            set failed [catch {$printer print $po} message]
            $printer close
            if {$failed} {
                error $message
            }
        } else {
            $printer printEncapsulated $po $name $path $format
        }
    } finally {
        $po delete
    }
}
"""
SCRIPT_LINE = """\
if {[catch {printOne $printer %s %s %s %s [file join $folder %s]} message]} {
    puts "%s: $message"
}
"""

# Lines that differ by run: the document's date.
VOLATILE = re.compile(rb"^%%CreationDate:.*$", re.M)
WMF_HEADERS = 22 + 18
WMF_WINDOW = (0x020B, 0x020C)


def frameless(data, extension):
    """A metafile without its frame: an EMF's bounds and frame, a placeable
    WMF's box, checksum and window origin and extent. Since 0b6aba0 the
    frame takes in each stroke's width; --frames compares it too."""
    data = bytearray(data)
    if extension == "emf" and len(data) >= 40:
        data[8:40] = bytes(32)
    elif extension == "wmf" and len(data) >= WMF_HEADERS:
        data[6:14] = bytes(8)
        data[20:22] = bytes(2)
        at = WMF_HEADERS
        while at + 6 <= len(data):
            size, function = struct.unpack_from("<IH", data, at)
            if size < 3:
                break
            if function in WMF_WINDOW:
                data[at + 6:at + 2 * size] = bytes(2 * size - 6)
            at += 2 * size
    return bytes(data)


def comparable(path, extension, frames):
    with open(path, "rb") as f:
        data = VOLATILE.sub(b"", f.read())
    return data if frames else frameless(data, extension)


class Random:
    """One diagram's tables drawn at random, in compare_kinds' Drawing."""

    def __init__(self, rng, kind):
        self.rng, self.d = rng, compare_kinds.Drawing(kind)
        self.count = 0

    def name(self, prefix):
        self.count += 1
        return "%s%d" % (prefix, self.count)

    def coordinate(self, low, high):
        """Mostly on whole or half points, now and then anywhere."""
        value = self.rng.uniform(low, high)
        return round(value * 2) / 2 if self.rng.random() < 0.8 else value

    def nodes(self, types, count, label_type="name", labels=None):
        made = []
        for i in range(count):
            t = self.rng.choice(types)
            w, h = self.coordinate(4, 220), self.coordinate(4, 160)
            x, y = self.coordinate(0, 900), self.coordinate(0, 700)
            name = self.name("N")
            text = labels(i) if labels else ("%s%d" % (t[:3].capitalize(), i))
            self.d.node(name, t, x, y, w, h, text if self.rng.random() < 0.9 else None, label_type)
            made.append((name, x, y, w, h))
        return made

    def point_near(self, node):
        _, x, y, w, h = node
        if self.rng.random() < 0.1:
            return (self.coordinate(-50, 1000), self.coordinate(-50, 800))
        return (self.coordinate(x - 10, x + w + 10), self.coordinate(y - 10, y + h + 10))

    def connectors(self, types, nodes, count, label_type="name", on="segments"):
        made = []
        for i in range(count):
            a, b = self.rng.choice(nodes), self.rng.choice(nodes)
            name = self.name("C")
            start = a[0] if self.rng.random() < 0.95 else None
            label = ("c%d" % i) if self.rng.random() < 0.6 else None
            self.d.connector(name, self.rng.choice(types), start, b[0], self.point_near(a),
                             self.point_near(b), label, label_type, on)
            made.append(name)
        return made


def random_kind(rng, kind):
    r = Random(rng, kind)
    n = rng.randint(1, 14)
    if kind == "cad":
        nodes = r.nodes(["cad_class", "cad_class", "note", "cad_container"], n)
        for node in nodes:
            if rng.random() < 0.5:
                r.d.labels.append(["A" + node[0], "attributes", "a : int\nb : String\n",
                                   "nodes/" + node[0]])
        r.connectors(["association", "aggregation", "note_conn", "loop"], nodes, rng.randint(0, 2 * n))
    elif kind == "ccd":
        nodes = r.nodes(["ccd_class", "ccd_class_ref", "ccd_container", "subject", "ccd_actor", "note"], n)
        r.connectors(["com_message", "note_conn"], nodes, rng.randint(0, 2 * n))
    elif kind == "cod":
        nodes = r.nodes(["cod_actor", "instance", "nary_link", "note"], n, "name_type",
                        lambda i: "i%d:Cls%d" % (i, i))
        for c in r.connectors(["link", "aggr_link", "nary_link_conn", "note_conn"], nodes,
                              rng.randint(0, 2 * n)):
            if rng.random() < 0.6:
                r.d.box(r.name("M"), "cod_message", "segments/" + c, r.coordinate(0, 900),
                        r.coordinate(0, 700), 35.0, 10.0, "m()", "event")
    elif kind == "dfd":
        nodes = r.nodes(["data_proc", "data_store", "dfd_actor", "dfd_anchor", "note"], n)
        r.connectors(["data_flow", "update_flow", "result_flow", "ctrl_flow"], nodes, rng.randint(0, 2 * n))
    elif kind == "mgd":
        nodes = r.nodes(["message_def", "message_def", "note"], n)
        r.connectors(["message_gen_conn", "note_conn"], nodes, rng.randint(0, 2 * n))
    elif kind == "std":
        nodes = r.nodes(["state", "name_state", "super_state", "start_state", "final_state", "std_class"], n)
        for node in nodes:
            name, x, y, w, h = node
            if rng.random() < 0.3:
                for k in range(rng.randint(1, 3)):
                    r.d.box(r.name("R"), rng.choice(["state_region", "history_state"]), "nodes/" + name,
                            r.coordinate(x - 5, x + w), r.coordinate(y - 5, y + h), r.coordinate(10, w + 10),
                            r.coordinate(10, h + 10))
        r.connectors(["transition", "event_msg"], nodes, rng.randint(0, 2 * n), "event", "connectors")
    elif kind == "ucd":
        nodes = r.nodes(["use_case", "ucd_actor", "note"], n)
        r.connectors(["und_com_assoc", "dir_com_assoc", "use_case_gen"], nodes, rng.randint(0, 2 * n))
    return r.d


def sequence(rng):
    """Lifelines, some terminated, with activation boxes and messages at
    and around their ends: the drawing, whose connected nodes the caller
    also prints reversed."""
    r = Random(rng, "etd")
    d = r.d
    lifelines = []
    for k in range(rng.randint(1, 6)):
        x = 100.0 + k * rng.choice([150.0, 200.0, 250.0]) + (rng.choice([0.0, 0.5, 0.25]))
        y = rng.choice([100.0, 100.0, 80.0, 120.5])
        h = rng.choice([150.0, 200.0, 260.0, r.coordinate(60, 500)])
        t = "etd_initiator" if rng.random() < 0.35 else "etd_object"
        name = "N%d" % k
        label = ("a%d:Cls%d" % (k, k)) if rng.random() < 0.7 else ("Cls%d" % k)
        d.node(name, t, x, y, 3.0, h, label, "name_type")
        lifelines.append((name, x, y, h))
    # Connected nodes with the point at their owner's end.
    ends = []
    for name, x, y, h in lifelines:
        bottom = y + h
        if rng.random() < 0.6:
            # Wherever the record says, the cross hangs under the end.
            cross = r.name("T")
            d.box(cross, "object_termination", "nodes/" + name, r.coordinate(0, 900),
                  r.coordinate(0, 700), 30.0, 30.0)
            ends.append((cross, x + 1.5, bottom + rng.choice([0.0, 5.0, 15.0])))
        for _ in range(rng.randint(0, 4)):
            top = rng.choice([bottom - 40.0, bottom - 90.0, bottom - 16.0, r.coordinate(y, bottom),
                              bottom + 10.0])
            box = r.name("B")
            d.box(box, "in_scope_region", "nodes/" + name, x - 1.0, top, 5.0,
                  rng.choice([16.0, 40.0, 90.0, r.coordinate(5, 120)]))
            ends.append((box, x + 1.5, top + 8.0))
    kinds = ["", "nested", "flat", "return", "asynchronous", "odd"]
    for i in range(rng.randint(0, 14)):
        a, b = rng.choice(lifelines), rng.choice(lifelines)
        end_y = b[2] + b[3]
        where = rng.random()
        if where < 0.3:
            y = end_y
        elif where < 0.5:
            y = end_y + rng.choice([1.0, 10.0, 15.0, 29.0, 40.0, r.coordinate(0, 60)])
        elif where < 0.6:
            y = b[2] - rng.choice([5.0, 20.0])
        else:
            y = r.coordinate(b[2], end_y)
        if rng.random() < 0.3:
            start_y = a[2] + a[3]
        elif rng.random() < 0.7:
            start_y = y
        else:
            start_y = r.coordinate(a[2], a[2] + a[3] + 40)
        name = "C%d" % i
        label = "m%d()" % i if rng.random() < 0.8 else None
        start = a[0] if rng.random() < 0.97 else None
        to, end = b[0], (b[1] + 1.5, y)
        if ends and rng.random() < 0.15:
            # Destroying the object, or odder, to an activation box.
            cross, x, y = rng.choice(ends)
            to, end = "connectedNodes/" + cross, (x, y)
        d.connector(name, "etd_event" if rng.random() < 0.93 else "note_conn", start, to,
                    (a[1] + 1.5, start_y), end, label, "event")
        if rng.random() < 0.8:
            d.properties.append(["connectors/" + name, "msg_type", rng.choice(kinds)])
    if rng.random() < 0.2:
        d.node(r.name("X"), "etd_timing_constr", r.coordinate(0, 900), r.coordinate(0, 700), 4.0, 4.0,
               "t < 5", "timing_constraint")
    rng.shuffle(d.connected)
    return d


def regular(rng, kind):
    if kind == "cad":
        d = compare_kinds.Drawing("cad")
        g = compare_graph.diagram(rng.randint(1, 30))
        d.nodes, d.connectors, d.labels = g["nodes"], g["connectors"], g["labels"]
        return d
    if kind == "etd":
        return compare_kinds.sequence(rng.randint(1, 60), rng.randint(1, 10), rng.choice([0, 1, 2, 3]))
    return compare_kinds.KINDS[kind](rng.randint(2, 120))


def drawings(rng, kinds, count):
    """(kind, name, drawing) of each diagram."""
    out = []
    for kind in kinds:
        made = 0
        while made < count:
            if kind == "etd":
                d = sequence(rng) if rng.random() < 0.85 else regular(rng, kind)
                twin = copy.copy(d)
                twin.connected = list(reversed(d.connected))
                out.append((kind, "%sG%d" % (kind, made), d))
                out.append((kind, "%sG%d" % (kind, made + 1), twin))
                made += 2
            else:
                d = random_kind(rng, kind) if rng.random() < 0.75 else regular(rng, kind)
                out.append((kind, "%sG%d" % (kind, made), d))
                made += 1
    return out


def scenario(all_drawings):
    diagrams = []
    for kind, name, d in all_drawings:
        table = d.scenario()["repository"]["diagrams"][0]
        table["name"], table["type"] = name, kind
        diagrams.append(table)
    s = compare_kinds.Drawing("cad").scenario()
    s["repository"] = {"diagrams": diagrams}
    return s


def script(all_drawings):
    lines = [SCRIPT_HEAD]
    for kind, name, _ in all_drawings:
        for form, extension in FORMATS:
            out = "%s.%s" % (name, extension)
            lines.append(SCRIPT_LINE % (kind.upper() + "PrintOut", name, kind, form, out, out))
    lines.append("$printer delete\n")
    return "".join(lines)


def run(program, script_path, folder, port, scratch):
    os.makedirs(folder)
    home = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(program))))
    user = os.path.join(scratch, "user.txt")
    open(user, "w").close()
    env = dict(os.environ, K5_HOME=home, KadmoUserEnv=user, K5_brokerport=str(port), K5_print_box="0")
    done = subprocess.run([program, script_path, "--", folder], env=env, capture_output=True)
    return done.returncode, done.stdout + done.stderr


def print_both(options, scratch, all_drawings):
    """Both programs print every drawing into scratch/old and scratch/new,
    served by one peer; what they say goes beside them where it differs."""
    scenario_path, script_path = os.path.join(scratch, "scenario.json"), os.path.join(scratch, "print.tcl")
    with open(scenario_path, "w", encoding="utf-8") as f:
        json.dump(scenario(all_drawings), f)
    with open(script_path, "w") as f:
        f.write(script(all_drawings))
    peer = subprocess.Popen([sys.executable, PEER, "--scenario", scenario_path, "--journal",
                             os.path.join(scratch, "journal.jsonl")],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    words = peer.stdout.readline().split()
    if len(words) != 4:
        sys.exit("the peer did not start")
    try:
        outputs = {}
        for side, program in (("old", options.old), ("new", options.new)):
            status, said = run(program, script_path, os.path.join(scratch, side), int(words[3]), scratch)
            outputs[side] = said
            print("%s: status %d, %d lines said" % (side, status, said.count(b"\n")))
    finally:
        peer.stdin.close()
        peer.wait()
    for side in ("old", "new"):
        with open(os.path.join(scratch, side + ".said"), "wb") as f:
            f.write(outputs[side])
    if outputs["old"] != outputs["new"]:
        print("the two programs said different things (see old.said and new.said in %s)" % scratch)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--seed", type=int, default=132)
    parser.add_argument("--scratch")
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("--frames", action="store_true")
    parser.add_argument("--reuse", action="store_true", help="compare the prints in --scratch again")
    options = parser.parse_args()
    scratch = options.scratch or tempfile.mkdtemp(prefix="compare_prints.")
    os.makedirs(scratch, exist_ok=True)
    rng = random.Random(options.seed)
    all_drawings = drawings(rng, options.kinds.split(","), options.count)
    if not options.reuse:
        print_both(options, scratch, all_drawings)
    differ = 0
    print("kind  diagrams  files  equal  differ  absent-both")
    for kind in options.kinds.split(","):
        names = [name for k, name, _ in all_drawings if k == kind]
        files = equal = absent = 0
        first = []
        for name in names:
            for _, extension in FORMATS:
                out = "%s.%s" % (name, extension)
                paths = [os.path.join(scratch, side, out) for side in ("old", "new")]
                there = [os.path.exists(p) for p in paths]
                files += 1
                if not any(there):
                    absent += 1
                    equal += 1
                    continue
                if all(there):
                    a, b = (comparable(p, extension, options.frames) for p in paths)
                    if a == b:
                        equal += 1
                        continue
                if len(first) < 5:
                    first.append(out)
        differ += files - equal
        print("%-4s  %8d  %5d  %5d  %6d  %11d" % (kind, len(names), files, equal, files - equal, absent))
        for out in first:
            print("      differs: %s" % out)
    print("scratch: %s" % scratch)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
