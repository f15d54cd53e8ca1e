"""The fixture handlers of the test peers: what a method call answers, chosen
by interface name and operation index.

Each handler takes the payload of the call's argument record (the in-arguments
in order) and returns the payload of the result record (the out-arguments and
results in order). A call to an operation without a handler answers an empty
result record.
"""

from orbwire import Packer, Unpacker


def add_one(args):
    """Fixture 1, "add(int)": the int plus one."""
    return Packer().int(Unpacker(args).int() + 1).bytes()


def length(args):
    """Fixture 2, "length(String const &)": the string's length."""
    return Packer().int(len(Unpacker(args).opaque())).bytes()


def host(args):
    """Fixture 3, "host()": the text "peerhost"."""
    return Packer().string("peerhost").bytes()


HANDLERS = {
    ("Fixture", 1): add_one,
    ("Fixture", 2): length,
    ("Fixture", 3): host,
}


def answer(interface, op, args):
    handler = HANDLERS.get((interface, op))
    return handler(args) if handler else b""
