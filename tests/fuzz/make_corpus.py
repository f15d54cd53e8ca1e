#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into corpus/<target>/.

The seeds are the layouts the unit tests pin down (records, configuration
lines, command texts, identifier texts, record-marked bytes), spelt out here
once more, so that each target starts from inputs that reach deep into its
decoder. Run it again after changing a seed; the files it writes are
committed. Seeds that the fuzzer found (regressions) live beside them under
names of their own and are left alone.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def words(*ws):
    return b"".join(struct.pack(">I", w & 0xFFFFFFFF) for w in ws)


def xdr_string(text):
    data = text.encode("latin-1")
    return words(len(data)) + data + b"\0" * (-len(data) % 4)


def record(body, last=True):
    return words((0x80000000 if last else 0) | len(body)) + body


def opaque(data):
    return words(len(data)) + data + b"\0" * (-len(data) % 4)


def write(target, name, data):
    directory = os.path.join(HERE, "corpus", target)
    os.makedirs(directory, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def installed(path):
    with open(os.path.join(ROOT, path), "rb") as f:
        return f.read()


# The choices of the broker stream readers (tests/fuzz/StreamReaders.h).
INT, UNSIGNED, SHORT, USHORT, CHAR, UCHAR, FLOAT, DOUBLE, STRING = range(9)
COUNTED, OPAQUE, SEQ_INT, SEQ_STRING, SEQ_OBID, SEQ_SEQ_DOUBLE, OBID = range(9, 16)
DATE, LOCATION, PATHNAME, VERSION, NEXT_RECORD, IMAGE, RESULTS, BACK = range(16, 24)

BROKER_WIRE = words(0x00000000, 0x57218670, 0x2E81AD5F) + xdr_string("Broker") + words(0x00010001, 0)


def three_thousand_bytes():
    out = b""
    for i in range(750):
        if i in (0, 255, 510):
            out += words(0x800003C0 if i == 510 else 0x000003FC)
        out += words(0x01000000 + i)
    return out


# (name, choices, record-marked bytes)
STREAMS = [
    ("three-fragments", [INT] * 40, three_thousand_bytes()),
    ("base-types", [CHAR, UCHAR, SHORT, USHORT, FLOAT, DOUBLE, INT],
     record(words(0xFFFFFFE9, 0x000000E9, 0xFFFFFFFD, 0x0001FFFD, 0x3FC00000, 0xC0000000, 0,
                  0x80000000))),
    ("across-fragments", [INT, INT, NEXT_RECORD, INT],
     words(2) + b"\x12\x34" + words(0x80000006) + b"\x56\x78\0\0\0\x09" + record(words(10))),
    ("empty-fragment", [INT], words(0) + record(words(5))),
    ("counted-bytes", [COUNTED, 0, 0, 0, 10, OPAQUE, 4], record(words(3, 0x78797A00, 0x61626364))),
    ("strings", [STRING, STRING], record(words(6, 0x42726F6B, 0x65720000, 0, 4, 0x61626364))),
    ("string-huge", [STRING], record(words(0xFFFFFFF0, 0x61626364))),
    ("string-no-padding", [STRING], record(words(5, 0x61626364) + b"\x65")),
    ("sequence-ints", [SEQ_INT], record(words(10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9))),
    ("sequence-strings", [SEQ_STRING], record(words(3, 1, 0x61000000, 2, 0x62630000, 0))),
    ("sequence-count-beyond", [SEQ_INT], record(words(0x40000000, 1, 2))),
    ("sequence-sequences", [SEQ_SEQ_DOUBLE], record(words(2, 1, 0x3FF00000, 0, 0))),
    ("obid", [OBID, OBID], record(BROKER_WIRE + BROKER_WIRE)),
    ("sequence-obids", [SEQ_OBID], record(words(2) + BROKER_WIRE + BROKER_WIRE)),
    ("obid-cut", [OBID], record(words(7, 8, 9, 6, 0x42726F6B))),
    ("foundation-values", [DATE, PATHNAME, VERSION, LOCATION],
     record(words(0x2E81AD5F, 2, 0x2F610000, 1, 0x62000000, 1, 0x63000000, 5, 0x2031202E,
                  0x32000000, 0))),
    ("packed-image", [IMAGE, INT, INT, NEXT_RECORD, STRING, BACK, INT],
     record(opaque(record(words(1, 2)) + record(xdr_string("section"))) + words(7))),
    ("results-opaque", [RESULTS, INT, INT], record(opaque(record(words(7, 0xFFFFFFFF))))),
    ("image-in-image", [IMAGE, IMAGE, INT, BACK, BACK],
     record(opaque(record(opaque(record(words(3))))))),
    # Found: a fragment header that claims far more than the bytes behind it
    # let a string length drive a huge allocation.
    ("header-claims-more", [LOCATION, SEQ_INT], words(0xE101A103, 0x2C3DFF00)),
    ("header-claims-more-not-last", [INT, SEQ_INT], words(0x00000100, 1, 0x3F)),
]


def stream_seeds():
    for name, choices, raw in STREAMS:
        program = bytes(choices)
        write("xdr_records", name, bytes([len(program)]) + program + raw)
        # Receive buffers of 100 and of 4000 bytes (below 100 becomes 4000),
        # pieces of 1, 2 and 7 bytes or whole.
        for size, pattern in ((b"\x01\x00", b"\x00\x01\x06"), (b"\x00\x00", b"")):
            write("record_marking", name + ("-split" if pattern else "-whole"),
                  size + bytes([len(program)]) + program + bytes([len(pattern)]) + pattern + raw)


# Layout byte of the record reader target: field count less one, base, first
# optional field (7: none).
TEXT, CHARF, UCHARF, SHORTF, USHORTF, INTF, UNSIGNEDF, LONGF, ULONGF, FLOATF, DOUBLEF = range(11)
AUTO, DEC, OCT, HEX = range(4)


def layout(kinds, base=AUTO, optional_from=7):
    return bytes([(len(kinds) - 1) | base << 3 | optional_from << 5] + kinds)


RECORDS = [
    ("message-file", layout([INTF, TEXT]), installed("etc/message/message.11")),
    ("blanks-and-escapes", layout([INTF, TEXT]), "  7 |  Duplicate   entry  \\| here  # note\n"),
    ("extra-field", layout([INTF, TEXT]), "7|text|extra\n"),
    ("optional-fields", layout([INTF, TEXT], optional_from=1), "7\n8|x\n"),
    ("every-type", layout([TEXT, SHORTF, USHORTF, UNSIGNEDF, LONGF, FLOATF, DOUBLEF, CHARF]),
     "a | 65537 | 65535 | 4294967295 | -5000000000 | 2.5 | 1e3 | b\n"),
    ("hexadecimal", layout([INTF, ULONGF], base=HEX), "1F|ff\n0x1F | 12x\n"),
    ("octal", layout([INTF], base=OCT), "010\n-7\n9\n"),
    ("decimal", layout([INTF, UCHARF], base=DEC), "0x1F|c\n"),
    ("escaped-lines", layout([TEXT, TEXT]), "a\\\nb|c\n  d|e\\\\\n"),
    ("escaped-characters", layout([TEXT, TEXT, TEXT]), "\\#x \\  y ! \\\\ | a \\\n"),
    ("escape-at-end", layout([TEXT]), "ab\\"),
    ("comments", layout([INTF, TEXT]), "# heading\n\n   \t\n1|one # trailing\n# between\n\n2|two"),
    ("tabs", layout([TEXT, TEXT, TEXT]), "a\tb|\tc|x\n"),
    ("type-table", layout([TEXT, INTF]), "int | 4\nlong|8 # wide\n"),
]

MESSAGE_FILES = [
    ("installed-11", installed("etc/message/message.11")),
    ("installed-120", installed("etc/message/message.120")),
    ("duplicates", "# test module\n1|first\n2|two %\n1|second\n"),
    ("bases", "010 | eight\n0x10 | sixteen\n"),
    ("syntax-error", "1|one\n2|two|three\n3|never read\n"),
    ("placeholders", "1|% of %2 and %%\n2|%010 then %\n3|%-1 %0x10\n"),
]

DUMP_LISTS = [
    ("number-and-text", "11006|x\n"),
    ("number-only", "# stop here\n11006\n"),
    ("bad-record", "1004|a\nx|y\n11006\n"),
    # A list whose own bad record posts a message it names: the reader's
    # messages are discarded, so they must not stop the program.
    ("names-its-own-error", "11006\nx|y\n"),
]

CONFIG_FILES = [
    ("installed", installed("etc/k5env.k5env")),
    ("line-grammar",
     "K5_editor = notepad.exe\nK5_home=d:/tools;RO\nK5_x=a b ;PW\n  K5_y  =   v  \t\nK5_e=\n"
     "K5_f=;\nK5_g=v; PO trailing\nK5_a=x;rw\nK5_b=x;1\nK5_c=x;y;RO\nK5_alone\n"),
    ("comments", "# comment\n% comment\nK5_a=1\nnot_k5=2\nK5_=3\n"),
    ("cases", "K5_PS_MODE=portrait\nK5_ps_mode=landscape;RO\nK5_Ps_Mode=x\n"),
    ("long-value", "K5_long=" + "x" * 700 + "\nK5_next=1"),
    ("nul-in-line", "K5_a=x\0rest\nK5_b=y\n"),
]

COMMAND_OPTIONS = [
    ("options-and-script", "-K5_zoom=2\0script.tcl\0+K5_toolbar\0--\0-K5_x=1"),
    ("near-options", "-K5_grid_visible\0-k5_zoom=2\0+k5_a\0-K5_ORB_TIMEOUT=5\0K5_plain=1\0-\0--"),
    ("empty-words", "\0\0-K5_=\0+K5_\0-K5_a=b=c"),
]

COMMAND_TEXTS = [
    ("words", "a b"),
    ("blanks", "  a \t\n b  "),
    ("quotes", "\"a b\" '\"' \"it's\" x pre\"fix suf\"fix \"\" x"),
    ("escapes", "a\\ b a\\\"b c:\\dir\\x y end\\"),
    ("open-quote", "\"open"),
    ("paths", "c:\\my\" dir\"\\x \\\\host\\share"),
    # One past the longest argument: the rest goes on as the next one.
    ("long-word", "x" * 4097 + " y"),
]

TEMPLATES = [
    ("in-order", "Syntax error at line %, field %.\0" "12\0" "3"),
    ("numbered", "%2 before %1\0a\0b"),
    ("percent", "100%% of %\0x"),
    ("literal-number", "%%1\0a"),
    ("at-end", "ends in %\0x"),
    ("octal-hex", "%010 and %7 %0x10 then %9\0a\0b\0c\0d"),
    ("repeated", "%1 and %1 %1%2%1\0long text\0"),
    ("parameter-with-placeholder", "%1 %2\0%2\0x"),
    ("negative", "%-1 % %3 %\0a\0b\0c"),
    ("unfilled", "a % b %\0x"),
]

RADIX64 = [
    ("counts", "A"), ("count-25", "Z"), ("count-62", "_"), ("count-63", ".BA"),
    ("count-100", ".Bl"), ("count-4000", "..BAf"), ("abc", "DYWJj"), ("ab", "CYWIA"),
    ("a", "BYQAA"), ("tail", "DYWJjtail"), ("short-group", "DYWJ"), ("outside", "*YWJj"),
    ("prefix-alone", ".B"), ("too-deep", "......AAAAAAA"), ("too-large", ".....______"),
    ("identifier", "UVyGGcC6BrV8AAAAAAAEAAQAAAAAA"),
]

OBID_TEXTS = [
    ("broker", "Broker:UVyGGcC6BrV8AAAAAAAEAAQAAAAAA"),
    ("no-class", ":UVyGGcC6BrV8AAAAAAAEAAQAAAAAA"),
    ("nil", ":UAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
    ("wrong-count", "X:VAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
    ("short", "X:U"),
    ("no-colon", "no colon at all"),
    ("two-lines", "Broker:UVyGGcC6BrV8AAAAAAAEAAQAAAAAA\nX:\n"),
]


# The reply path (tests/fuzz/CallSupport.h): six call choices, then what the
# server answers. Result holders: int, double, string, sequence of ints,
# sequence of strings, object reference.
R_INT, R_DOUBLE, R_STRING, R_INTS, R_STRINGS, R_REF = range(6)
IMAGE_REQUEST = 0xF0


def call(*results, kind=0):
    return bytes([kind, max(len(results) - 1, 0)] + list(results) + [0] * (4 - len(results)))


def xdr_id(class_name, counter, implementation=0x00050001):
    return words(counter, 0x7F000001, 1000) + xdr_string(class_name) + words(implementation, 0)


def accepted(results=b"", deltas=words(0), flavor=0, verifier=b"", reset=0, status=1):
    # The id is the placeholder the target replaces.
    return words(0, 0, status, flavor) + opaque(verifier) + words(reset) + deltas + results


def result_bytes(body):
    return opaque(record(body))


def message_list(*messages):
    out = words(len(messages))
    for severity, number, text in messages:
        out += words(severity, number) + xdr_string(text)
    return out


WIDGET_IMAGE = record(xdr_string("ORBProcess")) + record(xdr_string("Widget") + words(42) +
                                                         xdr_string("blue"))
GADGET_IMAGE = WIDGET_IMAGE + record(xdr_string("Gadget") + words(2) + xdr_string("a") +
                                     xdr_string("bc"))

# (name, call, reply record, message list record); over TCP and in process
# they are records of their own, in a datagram they follow each other.
REPLIES = [
    ("int-and-messages", call(R_INT), accepted(result_bytes(words(5))),
     message_list((1, 4001, "first"), (0, 4002, "second %"))),
    ("every-value", call(R_INT, R_DOUBLE, R_STRING, R_INTS),
     accepted(result_bytes(words(7, 0x3FF00000, 0) + xdr_string("abc") + words(3, 1, 2, 3))),
     message_list()),
    ("strings", call(R_STRINGS, R_STRING),
     accepted(result_bytes(words(2) + xdr_string("a") + xdr_string("bc") + xdr_string(""))),
     message_list()),
    ("reference-without-image", call(R_REF), accepted(result_bytes(xdr_id("Widget", 9) + words(0))),
     message_list()),
    ("reference-with-image", call(R_REF, R_INT),
     accepted(result_bytes(xdr_id("Widget", 9) + opaque(WIDGET_IMAGE) + words(1))), message_list()),
    ("gadget-with-image", call(R_REF, R_REF),
     accepted(result_bytes(xdr_id("Gadget", 3) + opaque(GADGET_IMAGE) + xdr_id("Gadget", 3) +
                           words(0))), message_list()),
    ("image-without-section", call(R_REF),
     accepted(result_bytes(xdr_id("Widget", 9) + opaque(record(xdr_string("Gizmo") + words(3))))),
     message_list()),
    ("nil-reference", call(R_REF), accepted(result_bytes(words(0, 0, 0, 0, 0, 0) + words(0))),
     message_list()),
    ("deltas", call(R_INT),
     accepted(result_bytes(words(1)), deltas=words(3) + xdr_id("Widget", 1) + words(3) +
              xdr_id("Gadget", 3) + words(4) + xdr_id("Widget", 2) + words(0)),
     message_list()),
    ("reset-cache", call(R_INT), accepted(result_bytes(words(1)), reset=1), message_list()),
    ("short-verifier", call(R_INT), accepted(result_bytes(words(1)), flavor=2, verifier=b"abcd"),
     message_list()),
    ("unknown-verifier", call(R_INT), accepted(result_bytes(words(1)), flavor=9), message_list()),
    ("not-a-success", call(R_INT), accepted(status=0), message_list((2, 4003, "refused"))),
    ("rejected", call(R_INT), words(0, 1, 1, 3), message_list()),
    ("rejected-other", call(R_INT), words(0, 1, 5), message_list()),
    ("information", call(R_INT), words(0, 2) + xdr_string("still busy"), message_list()),
    ("result-fragments", call(R_STRING, R_INT),
     # The result record in two fragments.
     accepted(words(24) + words(12) + xdr_string("split") + words(0x80000004, 6)),
     message_list()),
    ("image-request", call(kind=IMAGE_REQUEST),
     accepted(result_bytes(opaque(GADGET_IMAGE))), message_list()),
    ("image-request-gadget", call(kind=IMAGE_REQUEST + 2),
     accepted(result_bytes(opaque(GADGET_IMAGE))), message_list()),
]


def reply_seeds():
    for name, head, reply, messages in REPLIES:
        write("reply_path", name, head + record(reply) + record(messages))
        write("tcp_records", name, head + record(reply) + record(messages))
        write("udp_reply", name, head + words(len(reply)) + reply + messages)
    info, first = REPLIES[15][2], REPLIES[0]
    # In process an information reply before the reply is passed over.
    write("reply_path", "information-then-reply", first[1] + record(info) + record(first[2]) +
          record(first[3]))
    # Over TCP a reply record cut into fragments of every size.
    body = first[2]
    write("tcp_records", "reply-in-fragments", first[1] + words(6) + body[:6] + words(1) +
          body[6:7] + words(0x80000000 | (len(body) - 7)) + body[7:] + record(first[3]))
    # A datagram whose message list lies outside it.
    write("udp_reply", "offset-outside", first[1] + words(0x7FFFFFF0) + first[2] + first[3])


def image_seeds():
    write("state_image", "widget", b"\0" + WIDGET_IMAGE)
    write("state_image", "gadget", b"\1" + GADGET_IMAGE)
    write("state_image", "sections-out-of-order", b"\1" + record(xdr_string("Gadget") + words(0)) +
          WIDGET_IMAGE)
    write("state_image", "tag-cut", b"\0" + record(words(6) + b"Wid"))
    write("state_image", "empty", b"\0")


# Templates of "expand_text"; the target's interpreter has set, incr,
# append, list, llength, lindex, error, return, break, continue and
# expand_text, and the section's harmless methods.
TEMPLATES_TCL = [
    ("variables", "~[set x 5]x=~$x ~$x~$x"),
    ("names", "~[set {a b} spaced][set arr(k) element][set key k]~${a b}|~$arr(k)|~$arr($key)|"),
    ("tilde-alone", "~$ and ~ ~x ~ ~~[set x 1]~$x"),
    ("commands", "~[llength {a b}] ~[lindex {]]} 0] <~[lindex {a ]]} 1]> ~[set y 1; incr y]~$y"),
    ("nested-brackets", "~[list [llength {1 2}] [lindex {3 4} 1]] ~[]"),
    ("section", "a~[$current_section append -]b~[$current_section lineNr]~[$current_section columnNr]"),
    ("escapes", "\\~$x \\\\ \\x \\ y \\\\~[set x 5]"),
    ("lines", "~[set x 5]a\n~$x\n\nb\n"),
    ("missing-variable", "a ~$nope b"),
    ("error", "a ~[error broken] b"),
    ("missing-bracket", "a ~[set x 1"),
    ("break", "~[break] after"),
    ("return-codes", "~[return -code continue] ~[return -code 7 x]"),
    ("indentation-back", "~[$current_section pushIndent 5]~[$current_section pushIndent 9]~[error x]"),
    ("nested-nocontext", "out ~[expand_text $current_section {in ~[set y 2]~$y} nocontext] ~$y"),
    ("nested-pairs", "~[expand_text $current_section {~$a and ~$b} a 1 b {two words}]"),
    ("nested-bad-context", "~[expand_text $current_section {x} a]"),
    ("plain", "plain text\twith tab and caf\xe9"),
    ("unclosed-brace", "~${a"),
    ("array-command", "~[set a(1) x]~$a([llength {p q}])"),
]


# The data connection of a download: the filter choice, then the chunks.
def chunk(status, data):
    return struct.pack(">I", status << 16 | len(data)) + data


FILE_DATA = [
    ("one-chunk", b"\x01" + chunk(1, b"the whole file\n")),
    ("chunks", b"\x00" + chunk(0, b"a" * 512) + chunk(0, b"") + chunk(1, b"end")),
    ("sender-failed", b"\x01" + chunk(0, b"part") + chunk(3, b"")),
    ("cut-short", b"\x01" + chunk(0, b"abc")[:5]),
    ("long-length", b"\x01" + struct.pack(">I", 0xFFFF) + b"x" * 600),
    ("line-ends", b"\x80" + chunk(0, b"a\r\nb\r") + chunk(1, b"\x00c\r")),
    ("no-filter", b"\x02" + chunk(1, b"x")),
    # More acknowledgements than a socket holds unread.
    ("many-empty-chunks", b"\x01" + chunk(0, b"") * 400 + chunk(1, b"x")),
]


# The shared fixture repository of the Python peer gives the images and the
# whole-content replies, so that the seeds are what a server sends.
sys.path.insert(0, os.path.join(ROOT, "tests", "peers"))


def fixture_seeds():
    import fixture_repository
    import repository

    repo = repository.Repository(fixture_repository.ENTRIES)
    # One object of each class, its first in table order.
    seen = set()
    for obj in repo.objects:
        if obj.cls in seen:
            continue
        seen.add(obj.cls)
        write("repository_images", obj.cls, obj.cls.encode() + b"\0" + repo.image(obj))
    # A class name no interface has, and an image cut inside a section.
    graph = repo.resolve(fixture_repository.ORDERS)
    write("repository_images", "unknown-class", b"Gizmo\0" + repo.image(graph))
    write("repository_images", "cut-image", b"Graph\0" + repo.image(graph)[:60])

    # "copyspecs" is read as records of two texts: a file type and the file of its copy rules.
    for name, kind, contents in fixture_repository.COPY_RULE_FILES:
        if kind == "copyspecs":
            write("record_file", "copyspecs", layout([TEXT, TEXT]) + contents.encode("latin-1"))

    # Every diagram's whole content as loaded, and once more with a copy
    # loaded behind it.
    for obj in repo.objects:
        if obj.cls not in ("Graph", "Matrix"):
            continue
        request = repository.Request({"args": b""}, obj, repo, {})
        handler = repository.HANDLERS[(obj.cls, 4 if obj.cls == "Graph" else 2)]
        results = handler(request)
        if not isinstance(results, bytes):
            results = results.bytes()
        name = obj.path.rsplit("/", 1)[-1].replace(" ", "-").lower()
        kind = 1 if obj.cls == "Matrix" else 0
        write("content_load", obj.cls.lower() + "-" + name, bytes([kind]) + results)
        write("content_load", obj.cls.lower() + "-" + name + "-copied", bytes([kind | 2]) + results)
    # Images left out: the load asks for each of them.
    request = repository.Request({"args": b""}, graph, repo, {})
    results = repository.Results(repo).int(1)
    for cls in ("Node", "Connector", "ConnectedNode", "Segment", "CompLabel", "CompItemRef"):
        results.refs(repo.referring(cls, "diagram", graph, section="DiagramPart"), image=False)
    write("content_load", "graph-orders-without-images", b"\0" + results.refs([]).bytes())


def label_seeds():
    """Every label text of the fixture's diagrams, once, in the default
    look; the activity lines also in the other look, and each transition's
    four stored parts joined as the user types them."""
    import fixture_repository

    labels = [e for e in fixture_repository.ENTRIES if e["class"] == "CompLabel"]
    seen = set()
    for label in labels:
        kind, value = label["data"]["type"], label["data"]["value"]
        if not value or value in seen:
            continue
        seen.add(value)
        name = "fixture-%s-%d" % (kind, len(seen))
        write("label_texts", name, b"\0" + value.encode("latin-1"))
        if value.startswith("do:"):
            write("label_texts", name + "-omt", b"\2" + value.encode("latin-1"))
    parts = {}
    for label in labels:
        kind = label["data"]["type"]
        if kind in ("event", "condition", "action", "send_clause"):
            owner = label["data"]["component"]
            parts.setdefault(owner, {})[kind] = label["data"]["value"]
    for n, owner in enumerate(sorted(parts)):
        whole = "".join(parts[owner].get(k, "") for k in ("event", "condition", "action", "send_clause"))
        if len(parts[owner]) > 1 and whole:
            write("label_texts", "fixture-transition-%d" % (n + 1), b"\0" + whole.encode("latin-1"))


def afm_seeds():
    # The synthetic font of the print tests (tests/print/PrintTestSupport.h).
    out = "StartFontMetrics 4.1\nFontName Fixture\nAscender 718\nDescender -207\n"
    out += "StartCharMetrics 70\nC 32 ; WX 250 ; N space ; B 0 0 0 0 ;\n"
    glyphs = [(ord(c), 500, c) for c in "abcdefghijklmnopqrstuvwxyz"]
    glyphs += [(ord(c), 900 if c == "W" else 600, c) for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"]
    digits = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
    glyphs += [(ord("0") + d, 556, digits[d]) for d in range(10)]
    glyphs += [(-1, 333, accent) for accent in ("acute", "macron", "dieresis", "cedilla")]
    glyphs += [(-1, 556, "eacute")]
    metrics = "".join("C %d ; WX %d ; N %s ; B 0 0 10 10 ;\n" % g for g in glyphs)
    tail = "EndCharMetrics\nStartKernData\nKPX A y -40\nEndKernData\nEndFontMetrics\n"
    write("afm_file", "fixture", out + metrics + tail)
    write("afm_file", "no-height", out.replace("Ascender 718", "Ascender 0").replace(
        "Descender -207", "Descender 0") + metrics + tail)
    write("afm_file", "no-z", out + metrics.replace("C 122 ; WX 500 ; N z ;", "") + tail)
    # Found: metrics beyond an int's reach once negated or summed.
    write("afm_file", "descender-out-of-range",
          out.replace("Descender -207", "Descender -2147483648") + metrics + tail)
    write("afm_file", "ascender-out-of-range",
          out.replace("Ascender 718", "Ascender 2147483647") + metrics + tail)
    write("afm_file", "widths-out-of-range", out + metrics.replace("WX 500", "WX 2147483647") + tail)
    write("afm_file", "long-glyph-name", out + "C 65 ; WX 9999 ; N " + "A" * 700 + " ; B 0 0 0 0 ;\n" +
          metrics + tail)


# Customization files: the reader byte, then the parts split at NULs (the
# file; for the mapping tables their standard types; then the type texts
# looked up). The texts are those of the customization tests.
STANDARD_TYPES = "string|1|255|0|0\nt|-1|0|0|0\ndecimal|1|38|0|38\ns|1|255|0|0\n"
CUSTOM_FILES = [
    ("entries", 0, ["a {name Class objSpec {normalIcon inst}} "
                    "b {name OnlyA scope {A} objSpec {normalIcon inst}} "
                    "c {name MainOnly scope {* {Main}} objSpec {normalIcon inst}} "
                    "d {name User readOnly 1 visible {1 0 1 0 1} objSpec {normalIcon inst}} "
                    "s {name Class unregister 1}"]),
    ("entry-unknown-word", 0, ["x {name E browserType b}"]),
    ("entries-not-pairs", 0, ["a {name Class} b"]),
    ("scope-too-deep", 0, ["a {name A scope {1 2 3 4 5 6 7 8}}"]),
    ("standard-types", 1, [STANDARD_TYPES, "", "string[10]", "string(10]", "t[]", "decimal[5][2]",
                           "string[300]", "t"]),
    ("standard-types-records", 1, ["a|0x10|010|-1|0 # comment\n\n# only a comment\nb ! 1 ! 2 ! 3 ! 4\n"
                                   "a|1|2|3\n", "", "a[3]", "b[1][2]"]),
    ("database-types", 2, ["s|d|()\ns|e|[]\nt|d|()\n", STANDARD_TYPES, "d(300)", "s[0]", "d",
                           "d(10)", "s[10]", "s[5]", "e[5]", "t[][]"]),
    ("database-types-bad", 2, ["s|d|(\na|b\n", STANDARD_TYPES, "d(", "s["]),
    ("language-types", 3, ["s|d|()\nt|a|[]\n", STANDARD_TYPES, "d", "e", "t", "t[][]", "a[][]",
                           "s[10]"]),
]


def main():
    # Only the seeds written here are replaced; found inputs stay.
    stream_seeds()
    reply_seeds()
    image_seeds()
    fixture_seeds()
    label_seeds()
    afm_seeds()
    for name, reader, texts in CUSTOM_FILES:
        write("custom_files", name, bytes([reader]) + "\0".join(texts).encode("latin-1"))
    for name, head, text in RECORDS:
        write("record_file", name, head + (text if isinstance(text, bytes) else text.encode("latin-1")))
    for target, seeds in (("message_file", MESSAGE_FILES), ("dump_list", DUMP_LISTS),
                          ("config_file", CONFIG_FILES), ("command_options", COMMAND_OPTIONS),
                          ("parse_args", COMMAND_TEXTS), ("message_template", TEMPLATES),
                          ("radix64", RADIX64), ("obid_text", OBID_TEXTS),
                          ("expand_text", TEMPLATES_TCL), ("file_data", FILE_DATA)):
        for name, data in seeds:
            write(target, name, data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
