// The argument and result bytes of requests: every request kind keeps a
// memory record stream of its own, marshals its in-arguments into it as one
// record and sends that record as an opaque, and reads its results from the
// opaque of the reply the same way.
#pragma once

class MemRecStream;
class ORB_Args;
class ORB_istream;
class ORB_ostream;

// The in-arguments (none for a null list) into the stream as one record, with
// packed images off: true, or false after ERROR 120018.
bool marshalArguments(MemRecStream& stream, ORB_Args* args);
// The stream's bytes as one opaque into s; the stream's buffer is freed.
void writeArgumentBytes(MemRecStream& stream, ORB_ostream& s);
// Reads the opaque of result bytes from s into the stream, with packed images
// on and an empty packed set, and unmarshals the out-arguments from its
// record; a failure posts ERROR 120018 and fails s. The buffer is freed.
void readResultBytes(MemRecStream& stream, ORB_Args* args, ORB_istream& s);
