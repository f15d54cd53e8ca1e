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
"""

import socket
import struct

from orbwire import Packer, Unpacker, unpack_obid


def add_one(args, context):
    """Fixture 1, "add(int)": the int plus one."""
    return Packer().int(Unpacker(args).int() + 1).bytes()


def length(args, context):
    """Fixture 2, "length(String const &)": the string's length."""
    return Packer().int(len(Unpacker(args).opaque())).bytes()


def host(args, context):
    """Fixture 3, "host()": the text "peerhost"."""
    return Packer().string("peerhost").bytes()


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


HANDLERS = {
    ("Fixture", 1): add_one,
    ("Fixture", 2): length,
    ("Fixture", 3): host,
    ("ORBProcess", 1): process_host,
    ("Broker", 2): get_imp_by_id,
    ("Broker", 3): get_imp_by_name,
    ("Broker", 4): get_addr_for,
}


def answer(interface, op, args, context):
    handler = HANDLERS.get((interface, op))
    return handler(args, context) if handler else b""
