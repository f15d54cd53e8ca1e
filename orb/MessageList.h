// The message-list record that follows every processed reply: the server's
// messages of the call, each with its severity, number and finished text.
//
// Wire form: int count, then per message int severity (0 MESSAGE to 5 FATAL),
// int number and string text.
#pragma once

class ExceptionHandler;
class ORB_istream;
class ORB_ostream;

// Clears the handler, then adds one message per entry, in list order, with
// its text taken as finished (a "%" in it stays). A count that the bytes left
// cannot hold fails the stream before anything is read; so does any short
// read, which leaves the entries read before it in the handler.
ORB_istream& operator>>(ORB_istream& s, ExceptionHandler& handler);
// The handler's messages, oldest first.
ORB_ostream& operator<<(ORB_ostream& s, const ExceptionHandler& handler);
