"""The fixture handlers of the test peers: what a method call answers, chosen
by interface name and operation index.

Each handler takes the payload of the call's argument record (the in-arguments
in order) and the peer's context, and returns the payload of the result record
(the results and out-arguments in order). A call to an operation without a
handler answers an empty result record.

The context holds the scenario and the peer's own ports. The broker's
operations answer from the scenario's tables:
    "implementations": [{"id", "name", "host", "protocol", "policy",
                         "linger", "report", "maxInstances", "maxClients",
                         "probeControl": [a, b], "probeMaxDelay",
                         "probeTimeout", "flags"}, ...]
    "addresses":       [{"implementation": id, "address": "127.0.0.1",
                         "port": number, or "tcp"/"udp" for the peer's own,
                         "family": 2}, ...]
    "host_text":       what ORBProcess "host()" answers ("peerhost")
    "host_bytes":      the length of the text Fixture "host()" answers
    "broker_proxy":    the OBID that Broker "proxy()" answers (nil when absent)

Calls on the objects of the fixture repository (repository.py) are answered
by it, after the scripted answers below and before the handlers here. The
one name a name-service request finds is "Corporate": the fixture's
corporate (see name_service).

The broker services (the name server, the broker's administration proxy, its
implementations and their servers and clients) answer from the scenario's
"answers": [{"interface", "op", "counter" (the target's counter; any target
when absent), "results": [ITEM, ...], "messages": [[severity, number,
text], ...], "once": true to answer one call only, "skip": N to let the
first N calls it matches go on unanswered}, ...]; the first entry that
matches a call answers it. An ITEM is
a pair of a kind and a value:
    ["int", n], ["uint", n], ["ushort", n], ["double", x], ["string", s]
    ["obid", OBID or null]      an identifier (null: the nil one)
    ["ref", OBID or null]       a handle result: the identifier, then an
                                empty packed image
    ["obids", [OBID, ...]]      a sequence of identifiers
    ["refs", [OBID, ...]]       a sequence of handles
    ["records", [RECORD, ...]]  a sequence of server records
    ["record", RECORD]          one server record: {"name", "id", "version",
                                "policy", "protocol", "executable",
                                "commandLine", "host", "lifeTime"}
    ["image", [tag, ...]]       a state image of section tags only
    ["pathname", [directory, base, extension]]
"""

import socket
import struct

import fixture_repository
import repository
from orbwire import Packer, Unpacker, mark_record, obid_text, pack_obid, unpack_obid


def add_one(args, context):
    """Fixture 1, "add(int)": the int plus one."""
    return Packer().int(Unpacker(args).int() + 1).bytes()


def length(args, context):
    """Fixture 2, "length(String const &)": the string's length."""
    return Packer().int(len(Unpacker(args).opaque())).bytes()


def host(args, context):
    """Fixture 3, "host()": the text "peerhost", or "host_bytes" letters h."""
    size = context["scenario"].get("host_bytes")
    return Packer().string("peerhost" if size is None else "h" * size).bytes()


def process_host(args, context):
    """ORBProcess 1, "host()": the scenario's host text."""
    return Packer().string(context["scenario"].get("host_text", "peerhost")).bytes()


def pack_imp_descriptor(packer, imp):
    """The implementation descriptor in field order; zero for None."""
    imp = imp or {}
    probe = imp.get("probeControl", [0, 0])
    packer.uint(imp.get("id", 0)).string(imp.get("name", "")).string(imp.get("host", ""))
    packer.string(imp.get("protocol", "")).uint(imp.get("policy", 0))
    packer.int(imp.get("linger", 0)).int(imp.get("report", 0))
    packer.int(imp.get("maxInstances", 0)).int(imp.get("maxClients", 0))
    packer.int(probe[0]).int(probe[1])
    packer.int(imp.get("probeMaxDelay", 0)).int(imp.get("probeTimeout", 0))
    packer.uint(imp.get("flags", 0))
    return packer


def answer_implementation(found):
    packer = Packer().int(0 if found else -1)
    return pack_imp_descriptor(packer, found).bytes()


def get_imp_by_id(args, context):
    """Broker 2, "getImpById(implemId_t id, ImpDescriptor & descrip)"."""
    wanted = Unpacker(args).uint()
    found = [i for i in context["scenario"].get("implementations", []) if i["id"] == wanted]
    return answer_implementation(found[0] if found else None)


def get_imp_by_name(args, context):
    """Broker 3, "getImpByName(String const & name, ImpDescriptor & descrip)"."""
    wanted = Unpacker(args).string()
    found = [i for i in context["scenario"].get("implementations", []) if i["name"] == wanted]
    return answer_implementation(found[0] if found else None)


def get_addr_for(args, context):
    """Broker 4, "getAddrFor(OBID const & obj, methId_t meth, String const &
    proto, AddrDescriptor & descrip)": the address of the object's
    implementation; a socket address of family 2 (family, port and address
    in network order, 8 bytes of padding)."""
    reader = Unpacker(args)
    obid = unpack_obid(reader)
    reader.uint()  # the operation index
    reader.string()  # the protocol
    for entry in context["scenario"].get("addresses", []):
        if entry["implementation"] == obid["user1"]:
            port = entry["port"]
            if port in ("tcp", "udp"):
                port = context[port + "_port"]
            family = entry.get("family", 2)
            body = struct.pack(">HH", family, port) + socket.inet_aton(entry["address"])
            return Packer().int(0).int(family).opaque(body + b"\0" * 8).bytes()
    return Packer().int(-1).int(0).opaque(b"").bytes()


NIL_OBID = {"counter": 0, "host": 0, "time": 0, "class": "", "user1": 0, "user2": 0}


def pack_record(packer, record):
    number, version = record.get("id", 0), record.get("version", 0)
    packer.string(record.get("name", "")).uint(number).uint(version)
    packer.uint((number << 16) | version).int(record.get("policy", 0))
    for field in ("protocol", "executable", "commandLine", "host"):
        packer.string(record.get(field, ""))
    return packer.int(record.get("lifeTime", 0))


def pack_item(packer, kind, value):
    """One result item of a scripted answer (see the module's text)."""
    if kind == "int":
        packer.int(value)
    elif kind in ("uint", "ushort"):
        packer.uint(value)
    elif kind == "double":
        packer.raw(struct.pack(">d", value))
    elif kind == "string":
        packer.string(value)
    elif kind == "obid":
        pack_obid(packer, value or NIL_OBID)
    elif kind == "ref":
        pack_obid(packer, value or NIL_OBID).opaque(b"")
    elif kind == "obids":
        packer.int(len(value))
        for obid in value:
            pack_obid(packer, obid)
    elif kind == "refs":
        packer.int(len(value))
        for obid in value:
            pack_obid(packer, obid).opaque(b"")
    elif kind == "records":
        packer.int(len(value))
        for record in value:
            pack_record(packer, record)
    elif kind == "record":
        pack_record(packer, value)
    elif kind == "image":
        packer.opaque(b"".join(mark_record(Packer().string(tag).bytes()) for tag in value))
    elif kind == "pathname":
        for text in value:
            packer.string(text)
    else:
        raise ValueError("unknown result kind %r" % kind)
    return packer


def scripted_answer(call, context):
    """The first entry of the scenario's "answers" that matches the call, or
    None. An entry with "once" answers one call only, one with "skip" only
    the calls after the first "skip" it matches."""
    used = context.setdefault("used_answers", set())
    passed = context.setdefault("skipped_answers", {})
    for number, entry in enumerate(context["scenario"].get("answers", [])):
        if entry["interface"] != call.get("interface") or entry["op"] != call.get("op"):
            continue
        if "counter" in entry and entry["counter"] != call["target"]["counter"]:
            continue
        if passed.get(number, 0) < entry.get("skip", 0):
            passed[number] = passed.get(number, 0) + 1
            continue
        if entry.get("once"):
            if number in used:
                continue
            used.add(number)
        return entry
    return None


def scripted_results(entry):
    packer = Packer()
    for kind, value in entry.get("results", []):
        pack_item(packer, kind, value)
    return packer.bytes()


def broker_proxy(args, context):
    """Broker 1, "proxy()": the scenario's administration proxy, else nil."""
    return pack_item(Packer(), "ref", context["scenario"].get("broker_proxy")).bytes()


HANDLERS = {
    ("Fixture", 1): add_one,
    ("Fixture", 2): length,
    ("Fixture", 3): host,
    ("ORBProcess", 1): process_host,
    ("Broker", 1): broker_proxy,
    ("Broker", 2): get_imp_by_id,
    ("Broker", 3): get_imp_by_name,
    ("Broker", 4): get_addr_for,
}


def answer(call, context):
    entry = scripted_answer(call, context)
    call["scripted"] = entry
    if entry is not None:
        return scripted_results(entry)
    results = repository.answer(call, context)
    if results is not None:
        return results
    handler = HANDLERS.get((call["interface"], call["op"]))
    return handler(call["args"], context) if handler else b""


def name_service(call, context):
    """A name-service request (its arguments the name asked for): for
    "Corporate" 0 and the identifier text of the fixture's corporate, else -1
    and the empty text."""
    if Unpacker(call["args"]).string() != "Corporate":
        return Packer().int(-1).string("").bytes()
    corporate = repository.for_context(context).resolve(fixture_repository.CORPORATE)
    return Packer().int(0).string(obid_text(corporate.obid())).bytes()


def scripted_messages(call, context):
    """The messages of the call's scripted answer, if it has one, then those
    the fixture repository adds."""
    entry = call.get("scripted")
    messages = [tuple(m) for m in entry.get("messages", [])] if entry else []
    return messages + repository.reply_extras(call, context)[1]


def reply_deltas(call, context):
    """The object deltas the fixture repository adds to the reply."""
    return repository.reply_extras(call, context)[0]


def prepare(context):
    """Makes the fixture repository of the scenario, so that a scenario that
    names an object or fault it does not have fails before serving."""
    repository.for_context(context)


def object_path(obid, context):
    """The path of the fixture object an identifier names, or None."""
    found = repository.for_context(context).find(obid)
    return found.path if found else None
