"""The file data port of the test peer: the server side of remote-file
transfers.

A file-transfer call (kind 2) asks for a data address. The peer opens a TCP
listener on 127.0.0.1 for that one transfer, answers the call with status 0
and the listener's address, and moves the file's bytes over the one
connection it accepts, in chunks behind 4-byte big-endian headers (upper 16
bits the status: 0 more follow, 1 last chunk, 3 failure; lower 16 bits the
number of data bytes), each acknowledged by a header without data. The
transfer kind of the call says the direction: 2 download (the peer sends), 1
upload (the peer receives).

The scenario's "file" object says how the transfer goes:
    "status":      the status of the reply (0 ready, the default; any other
                   value answers without an address; a download of a
                   fixture object whose server refuses it answers 1)
    "refuse":      answer an address at which nobody listens
    "content_hex": what a download sends (by default the contents of the
                   fixture repository object the request names, else
                   nothing)
    "contents":    {PATH: text, ...}: what a download of the fixture object
                   at PATH sends, in place of its contents
    "refused":     [PATH, ...]: the fixture objects whose download the
                   server refuses (answers 1)
    "broken":      {PATH: N, ...}: a download of the fixture object at PATH
                   breaks off as "stop_after" N with "stop_close" does
    "chunk":       the most data bytes per chunk the peer sends (512)
    "chunks":      [[status, hex], ...]: the chunks a download sends, as
                   they are, in place of the content
    "acks":        [status, ...]: what the peer acknowledges the chunks of
                   an upload with, in order (by default 1 after a last chunk,
                   else 0)
    "stop_after":  a download stops there: once that many bytes of the
                   chunks (headers counted) are sent, the peer sends nothing
                   more and holds the connection until the client closes it
    "stop_close":  with "stop_after", close the connection there instead
    "stop_acks_after": an upload stops acknowledging after that many
                   chunks: the peer reads on and answers nothing
Either fault is written to the journal as a line with "event": "fault"
and "fault" (its name) when it happens.
When the transfer ends, the journal gets one line with "event": "file_data",
"transfer" (the kind), "chunks" (what the peer received or sent, each as
length/status, "," between them), "acks" (the acknowledgements, likewise by
status) and "data_hex" (the bytes an upload delivered).
A download of an object after a whole upload to it sends the uploaded bytes,
as the server keeps them, unless the plan gives "content_hex" or "chunks".
"""

import socket
import struct
import threading

import repository
from orbwire import Packer

DOWNLOAD = 2
UPLOAD = 1
# How long the data port waits for the client's connection or its next
# bytes before it gives the transfer up.
WAIT_SECONDS = 10

# The bytes of the last whole upload to each object, by its identifier.
_uploaded = {}
_uploads = threading.Lock()


def _key(obid):
    """A fixture object by its path, whatever implementation names it."""
    path = repository.file_object_path(obid)
    return path if path is not None else tuple(sorted(obid.items()))


def header(status, length):
    return struct.pack(">I", (status << 16) | length)


def read_exactly(connection, n):
    chunks = []
    while n > 0:
        chunk = connection.recv(n)
        if not chunk:
            raise EOFError
        chunks.append(chunk)
        n -= len(chunk)
    return b"".join(chunks)


def read_header(connection):
    value = struct.unpack(">I", read_exactly(connection, 4))[0]
    return value >> 16, value & 0xFFFF


def address_result(port):
    """The reply's result record: int status 0, then the data address as an
    AddrDescriptor (family 2; family, port and address in network order and
    8 bytes of padding)."""
    body = struct.pack(">HH", 2, port) + socket.inet_aton("127.0.0.1") + b"\0" * 8
    return Packer().int(0).int(2).opaque(body).bytes()


def download_chunks(plan):
    if "chunks" in plan:
        return [(status, bytes.fromhex(data)) for status, data in plan["chunks"]]
    content = bytes.fromhex(plan.get("content_hex", ""))
    size = plan.get("chunk", 512)
    chunks = [(0, content[at:at + size]) for at in range(0, len(content), size)]
    if not chunks or len(chunks[-1][1]) == size:
        chunks.append((1, b""))
    else:
        chunks[-1] = (1, chunks[-1][1])
    return chunks


def serve_download(connection, plan, entry, journal):
    sent, acks = [], []
    budget = plan.get("stop_after")
    for status, data in download_chunks(plan):
        bytes_ = header(status, len(data)) + data
        if budget is not None and len(bytes_) >= budget:
            connection.sendall(bytes_[:budget])
            sent.append("%d/stop" % budget)
            journal.write({"event": "fault", "fault": "stop_after", "transport": "file"})
            if not plan.get("stop_close"):
                while connection.recv(4096):
                    pass
            break
        if budget is not None:
            budget -= len(bytes_)
        connection.sendall(bytes_)
        sent.append("%d/%d" % (len(data), status))
        ack, _ = read_header(connection)
        acks.append(str(ack))
        if ack != 0 or status != 0:
            break
    entry["chunks"] = ",".join(sent)
    entry["acks"] = ",".join(acks)


def serve_upload(connection, plan, entry, journal, target=None):
    received, acks, data = [], [], b""
    planned = list(plan.get("acks", []))
    acknowledged = plan.get("stop_acks_after")
    while True:
        status, length = read_header(connection)
        chunk = read_exactly(connection, length)
        data += chunk
        received.append("%d/%d" % (length, status))
        if acknowledged is not None and len(received) > acknowledged:
            if len(received) == acknowledged + 1:
                journal.write({"event": "fault", "fault": "stop_acks_after",
                               "transport": "file"})
            if status != 0:
                # The client sent its last chunk and waits; so does the peer,
                # until the client gives up and closes.
                while connection.recv(4096):
                    pass
                raise EOFError
            continue
        ack = planned.pop(0) if planned else (1 if status == 1 else 0 if status == 0 else 3)
        acks.append(str(ack))
        last = ack != 0
        if last:
            # Written before the last acknowledgement, so that the journal
            # and the stored bytes are complete once the client has its
            # answer.
            entry.update(chunks=",".join(received), acks=",".join(acks), data_hex=data.hex())
            journal.write(entry)
            if ack == 1:
                with _uploads:
                    _uploaded[_key(target)] = data
        connection.sendall(header(ack, 0))
        if last:
            return True


def run(listener, transfer, plan, journal, target=None):
    entry = {"event": "file_data", "transfer": transfer}
    written = False
    try:
        listener.settimeout(WAIT_SECONDS)
        connection, _ = listener.accept()
        connection.settimeout(WAIT_SECONDS)
        with connection:
            if transfer == DOWNLOAD:
                serve_download(connection, plan, entry, journal)
            else:
                written = serve_upload(connection, plan, entry, journal, target)
    except (OSError, EOFError) as error:
        entry["error"] = type(error).__name__
    finally:
        listener.close()
    if not written:
        journal.write(entry)


def answer(call, plan, journal):
    """The result record of a file-transfer call; starts the data port."""
    if call["transfer"] == DOWNLOAD and "content_hex" not in plan and "chunks" not in plan:
        contents = repository.contents_of(call["target"])
        named = repository.file_object_path(call["target"])
        if named in plan.get("contents", {}):
            contents = plan["contents"][named].encode()
        with _uploads:
            contents = _uploaded.get(_key(call["target"]), contents)
        if contents is not None:
            plan = dict(plan, content_hex=contents.hex())
        if named in plan.get("broken", {}):
            plan = dict(plan, stop_after=plan["broken"][named], stop_close=True)
    status = plan.get("status", 0)
    if call["transfer"] == DOWNLOAD and (
            repository.download_refused(call["target"]) or
            repository.file_object_path(call["target"]) in plan.get("refused", [])):
        status = 1
    if status != 0:
        return Packer().int(status).int(0).opaque(b"").bytes()
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    port = listener.getsockname()[1]
    if plan.get("refuse"):
        listener.close()
        return address_result(port)
    listener.listen(1)
    threading.Thread(target=run, args=(listener, call["transfer"], plan, journal, call["target"]),
                     daemon=True).start()
    return address_result(port)
