"""The broker protocol as a server sees it: XDR items, record marking, and the
call, reply and message-list records.

Written from the protocol description alone, for the test peers; it shares
nothing with the client's own encoder, so that a test through a peer checks
the client against an independent reading of the wire format.

XDR (RFC 1014): every item is big-endian and padded to a multiple of 4 bytes;
int and long are signed 32-bit, u_int and u_long unsigned 32-bit; a string or
a variable opaque is a u_int length, the bytes and zero padding. Record
marking (RFC 1057, section 10): a record is one or more fragments, each behind
a 4-byte header whose top bit marks the last fragment and whose low 31 bits
give the fragment's length.
"""

import os
import struct

LAST_FRAGMENT = 0x80000000
PROTOCOL_VERSION = 101
MAX_AUTH_BODY = 400

# Request kinds.
KIND_METHOD = 1
KIND_FILE = 2
KIND_NAME_SERVICE = 3
KIND_PROBE = 5

# Reply kinds.
REPLY_ACCEPTED = 0
REPLY_REJECTED = 1
REPLY_INFO = 2


class DecodeError(Exception):
    """The bytes do not hold what the reader expected."""


class Packer:
    def __init__(self):
        self.parts = []

    def int(self, value):
        self.parts.append(struct.pack(">i", value))
        return self

    def uint(self, value):
        self.parts.append(struct.pack(">I", value & 0xFFFFFFFF))
        return self

    def fixed(self, data):
        data = bytes(data)
        self.parts.append(data)
        if len(data) % 4:
            # Padding apart: a result record of megabytes is not copied.
            self.parts.append(b"\0" * (4 - len(data) % 4))
        return self

    def opaque(self, data):
        data = bytes(data)
        self.uint(len(data))
        return self.fixed(data)

    def string(self, text):
        if isinstance(text, str):
            text = text.encode("latin-1")
        return self.opaque(text)

    def raw(self, data):
        """Bytes as they are, with no length and no padding."""
        self.parts.append(bytes(data))
        return self

    def bytes(self):
        return b"".join(self.parts)


INT, UINT = struct.Struct(">i"), struct.Struct(">I")
# An identifier's numbers before and after its class name.
OBID_HEAD, OBID_TAIL = struct.Struct(">IIi"), struct.Struct(">Ii")


class Unpacker:
    def __init__(self, data, position=0):
        self.data = bytes(data)
        self.position = position

    def left(self):
        return len(self.data) - self.position

    def _take(self, n):
        if n < 0 or n > self.left():
            raise DecodeError("needs %d bytes, %d left" % (n, self.left()))
        piece = self.data[self.position:self.position + n]
        self.position += n
        return piece

    def items(self, layout):
        """The fixed-size items of a struct layout, read in one step."""
        n = layout.size
        if n > len(self.data) - self.position:
            raise DecodeError("needs %d bytes, %d left" % (n, self.left()))
        values = layout.unpack_from(self.data, self.position)
        self.position += n
        return values

    def int(self):
        return self.items(INT)[0]

    def uint(self):
        return self.items(UINT)[0]

    def fixed(self, n):
        piece = self._take(n)
        self._take((4 - n % 4) % 4)
        return piece

    def opaque(self, maximum=None):
        n = self.uint()
        if maximum is not None and n > maximum:
            raise DecodeError("opaque of %d bytes, at most %d" % (n, maximum))
        return self.fixed(n)

    def string(self):
        return self.opaque().decode("latin-1")

    def done(self):
        return self.left() == 0


# Record marking ------------------------------------------------------------


def mark_record(payload, fragment_size=1020):
    """The payload as one record of fragments of at most fragment_size bytes."""
    return b"".join(marked_parts([bytes(payload)], fragment_size))


def marked_parts(parts, fragment_size):
    """The record of the payload that the byte strings in parts make, joined,
    as a list of fragment headers and views into the parts: a reply of
    megabytes is marked without a copy."""
    views = [memoryview(part).cast("B") for part in parts]
    left = sum(len(view) for view in views)
    pieces = []
    index, offset = 0, 0
    while True:
        length = min(fragment_size, left)
        left -= length
        pieces.append(struct.pack(">I", length | (LAST_FRAGMENT if left == 0 else 0)))
        while length:
            view = views[index]
            take = min(length, len(view) - offset)
            pieces.append(view[offset:offset + take])
            offset += take
            length -= take
            if offset == len(view):
                index, offset = index + 1, 0
        if left == 0:
            return pieces


def send_parts(connection, parts):
    """Sends the byte strings one after the other, as sendall would send them
    joined, in as few calls as the system allows."""
    views = [memoryview(part).cast("B") for part in parts if len(part)]
    start = 0
    while start < len(views):
        sent = connection.sendmsg(views[start:start + IOV_MAX])
        while sent:
            if sent >= len(views[start]):
                sent -= len(views[start])
                start += 1
            else:
                views[start] = views[start][sent:]
                sent = 0


IOV_MAX = os.sysconf("SC_IOV_MAX")


def unmark_record(data):
    """The payload of the one record in data, and its fragments as
    (length, last) pairs."""
    reader = Unpacker(data)
    payload = []
    fragments = []
    while True:
        header = reader.uint()
        length = header & ~LAST_FRAGMENT
        last = bool(header & LAST_FRAGMENT)
        payload.append(reader._take(length))
        fragments.append((length, last))
        if last:
            return b"".join(payload), fragments


def read_record(read_exactly):
    """One record from a stream: read_exactly(n) gives n bytes or raises
    EOFError. Answers the payload and its fragments."""
    payload = []
    fragments = []
    while True:
        header = struct.unpack(">I", read_exactly(4))[0]
        length = header & ~LAST_FRAGMENT
        last = bool(header & LAST_FRAGMENT)
        payload.append(read_exactly(length) if length else b"")
        fragments.append((length, last))
        if last:
            return b"".join(payload), fragments


# Object identifiers ----------------------------------------------------------


def pack_obid(packer, obid):
    packer.uint(obid.get("counter", 0)).uint(obid.get("host", 0)).int(obid.get("time", 0))
    packer.string(obid.get("class", "")).uint(obid.get("user1", 0)).int(obid.get("user2", 0))
    return packer


def unpack_obid(reader):
    counter, host, time = reader.items(OBID_HEAD)
    cls = reader.string()
    user1, user2 = reader.items(OBID_TAIL)
    return {"counter": counter, "host": host, "time": time, "class": cls, "user1": user1,
            "user2": user2}


# The printable text form: the class name, ":", then the radix-64 form of the
# five numbers (host, time, counter, first and second user word, each four
# bytes big-endian; not the XDR order).
RADIX64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_."


def radix64_count(n):
    """A count: one character up to 62, else "." and the count of n // 63
    and of n % 63."""
    if n <= 62:
        return RADIX64[n]
    return "." + radix64_count(n // 63) + radix64_count(n % 63)


def radix64_text(data):
    """The count of bytes, then four characters for each three bytes, the last
    group padded with zero bytes."""
    data = bytes(data)
    out = [radix64_count(len(data))]
    for start in range(0, len(data), 3):
        b0, b1, b2 = (data[start:start + 3] + b"\0\0")[:3]
        for value in (b0 >> 2, ((b0 << 4) & 0x3F) | (b1 >> 4), ((b1 << 2) & 0x3F) | (b2 >> 6),
                      b2 & 0x3F):
            out.append(RADIX64[value])
    return "".join(out)


def obid_text(obid):
    numbers = struct.pack(">IiIIi", obid.get("host", 0), obid.get("time", 0),
                          obid.get("counter", 0), obid.get("user1", 0), obid.get("user2", 0))
    return obid.get("class", "") + ":" + radix64_text(numbers)


def pack_deltas(packer, deltas):
    packer.int(len(deltas))
    for obid, kind in deltas:
        pack_obid(packer, obid)
        packer.int(kind)
    return packer


def unpack_deltas(reader):
    count = reader.int()
    # Each delta takes at least 28 bytes: a count beyond the bytes left is
    # refused before anything is built.
    if count < 0 or count * 28 > reader.left():
        raise DecodeError("delta count %d" % count)
    return [(unpack_obid(reader), reader.int()) for _ in range(count)]


# Call record -----------------------------------------------------------------


def unpack_auth(reader):
    flavor = reader.int()
    body = reader.opaque(MAX_AUTH_BODY)
    return flavor, body


def unpack_call(data):
    """The fields of one call record, as a dict."""
    reader = Unpacker(data)
    call = {"version": reader.int(), "id": reader.uint()}
    call["cred_flavor"], call["cred_body"] = unpack_auth(reader)
    call["verf_flavor"], call["verf_body"] = unpack_auth(reader)
    call["released"] = unpack_deltas(reader)
    kind = reader.int()
    call["kind"] = kind
    if kind == KIND_METHOD:
        call["target"] = unpack_obid(reader)
        call["op"] = reader.uint()
        call["interface"] = reader.string()
        call["args_record"] = reader.opaque()
    elif kind == KIND_FILE:
        call["target"] = unpack_obid(reader)
        call["transfer"] = reader.int()
        call["args_record"] = reader.opaque()
    elif kind == KIND_NAME_SERVICE:
        call["args_record"] = reader.opaque()
    elif kind == KIND_PROBE:
        call["probe"] = reader.int()
        call["args_record"] = reader.opaque()
    else:
        raise DecodeError("call kind %d" % kind)
    call["args"], call["args_fragments"] = unmark_record(call["args_record"])
    call["trailing"] = reader.left()
    return call


# Replies and message lists ---------------------------------------------------


def pack_accepted(request_id, results=None, status=1, verifier=(0, b""), reset=0, deltas=()):
    """An accepted reply; results is the payload of the result record (it is
    record-marked here) and is carried only with status 1."""
    return b"".join(accepted_parts(request_id, results, status, verifier, reset, deltas))


def accepted_parts(request_id, results=None, status=1, verifier=(0, b""), reset=0, deltas=()):
    """The accepted reply of pack_accepted as byte strings to be joined."""
    packer = Packer().uint(request_id).int(REPLY_ACCEPTED).int(status)
    packer.int(verifier[0]).opaque(verifier[1]).int(reset)
    pack_deltas(packer, list(deltas))
    if status == 1:
        packer.opaque(marked_results(results if results is not None else b""))
    return packer.parts


def marked_results(results):
    """The result record of the payload. The same large payload again (a
    fixed diagram's answer, packed once, to each run of a benchmark) is
    marked once: bytes do not change."""
    global _last_results
    last = _last_results
    if last is not None and last[0] is results:
        return last[1]
    marked = mark_record(results)
    if len(results) >= 1 << 16 and type(results) is bytes:
        _last_results = (results, marked)
    return marked


# The last large payload marked as a result record, and that record.
_last_results = None


def pack_rejected(request_id, status, reason=None):
    packer = Packer().uint(request_id).int(REPLY_REJECTED).int(status)
    if status == 1:
        packer.int(reason if reason is not None else 7)
    return packer.bytes()


def pack_info(request_id, text):
    return Packer().uint(request_id).int(REPLY_INFO).string(text).bytes()


def pack_messages(messages):
    """A message list: (severity, number, text) triples."""
    packer = Packer().int(len(messages))
    for severity, number, text in messages:
        packer.int(severity).int(number).string(text)
    return packer.bytes()


def unpack_reply(data):
    """A reply record as a dict; raises DecodeError when it does not decode."""
    reader = Unpacker(data)
    reply = {"id": reader.uint(), "kind": reader.int()}
    if reply["kind"] == REPLY_ACCEPTED:
        reply["status"] = reader.int()
        reply["verf_flavor"], reply["verf_body"] = unpack_auth(reader)
        reply["reset"] = reader.int()
        reply["deltas"] = unpack_deltas(reader)
        if reply["status"] == 1:
            reply["results"] = reader.opaque()
    elif reply["kind"] == REPLY_REJECTED:
        reply["reject_status"] = reader.int()
        if reply["reject_status"] == 1:
            reply["reason"] = reader.int()
    elif reply["kind"] == REPLY_INFO:
        reply["text"] = reader.string()
    else:
        raise DecodeError("reply kind %d" % reply["kind"])
    return reply, reader.position
