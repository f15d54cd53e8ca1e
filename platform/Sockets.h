// BSD sockets over IPv4 for the broker runtime: stream and datagram sockets,
// connecting, binding, sending, receiving and waiting for input.
//
// Every send is made with MSG_NOSIGNAL, so that a peer that went away gives
// an error instead of killing the process; a call interrupted by a signal is
// repeated; a failing call answers -1 and leaves its error in the system's
// last-error value (SystemError.h), where the callers find the system's own
// text for it. Addresses are the 16 bytes of an IPv4 socket address: the
// family in host order, the port and the address in network order, and zero
// padding.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The IPv4 address family, as the socket address's first field carries it.
constexpr int inetFamily = 2;

// The size of an IPv4 socket address in bytes.
constexpr int inetAddressSize = 16;

enum class SocketKind { stream, datagram };

// Opens a socket: its handle, or -1.
int openSocket(int family, SocketKind kind, int protocol);

// Closes a socket handle: 0, or -1.
int closeSocket(int handle);

// Connects a socket to the address (length bytes): 0, or -1.
int connectSocket(int handle, const void* address, int length);

// Starts connecting a stream socket without waiting for the peer: 0 when
// the connection stands at once, 1 when it is under way (wait for room to
// send, then finishConnect), -1 when it failed.
int startConnect(int handle, const void* address, int length);
// The outcome of a connect under way, which leaves the socket blocking
// again: 0, or -1.
int finishConnect(int handle);

// Binds a socket to a local address: 0, or -1.
int bindSocket(int handle, const void* address, int length);

// Sends up to n bytes once: the count sent, or -1.
long sendOnSocket(int handle, const void* bytes, std::size_t n, int flags);

// Sends what fits into the socket's buffer now, without waiting: the count
// sent (0 when nothing fits), or -1.
long sendWhatFits(int handle, const void* bytes, std::size_t n);

// Receives up to n bytes once: the count (0 when a stream's peer has closed),
// or -1.
long receiveOnSocket(int handle, void* buffer, std::size_t n, int flags);

// What receiveArrived answers when no byte has arrived yet.
constexpr long nothingArrived = -2;

// Receives up to n bytes that have arrived already, without waiting: as
// receiveOnSocket, or nothingArrived.
long receiveArrived(int handle, void* buffer, std::size_t n);

// Sends a stream socket's small writes at once instead of gathering them
// while an earlier one waits for its acknowledgement: 0, or -1.
int sendWithoutDelay(int handle);

// Waits until the socket has input (or an error or end of input to report),
// at most the given milliseconds (negative: without limit). 1 when it is
// readable, 0 when the time passed, -1 when the wait failed. A wait cut short
// by a signal goes on for the time that is left.
int waitForInput(int handle, long milliseconds);
// The same for room to send (or an error to report).
int waitForOutput(int handle, long milliseconds);

// Limits how long each receive on the socket waits for input (milliseconds;
// 0 or less: without limit): 0, or -1. A receive that waits longer fails
// with the error waitExpiredError() gives.
int limitReceiveWait(int handle, long milliseconds);

// Reads a dotted-number IPv4 address ("127.0.0.1", also the short forms
// "127.1" and numbers in octal or hexadecimal) without any name look-up:
// the address in network byte order, or false when the text is not one.
bool parseDottedAddress(const char* text, std::uint32_t& networkOrder);

// The first IPv4 address of a host name from the system's resolver, in
// network byte order; false when there is none.
bool lookupHostAddress(const char* name, std::uint32_t& networkOrder);

// The error numbers the broker treats specially: a stream whose peer closed
// counts as reset by the peer, and a datagram socket learns of a missing
// listener through a refused connection.
int connectionResetError();
bool isConnectionRefused(int code);
// A receive past its wait limit fails with the first; the second is the
// error that names a time-out to the user.
bool isWaitExpired(int code);
int timedOutError();

} // namespace platform
