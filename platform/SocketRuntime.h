// The start-up and shut-down of the socket library. On Windows a program has
// to ask for a version of the library before it may use sockets; the BSD
// sockets of Linux need nothing, so the start-up succeeds. The tests of the
// program's failure path link a start-up of their own that fails.
#pragma once

namespace platform {

// Starts the socket library, asking for the given version (major in the low
// byte, minor in the high byte). Answers 0 on success, else the error number.
int socketStartup(unsigned short version);

// Ends the use of the socket library; safe to call when the start-up failed or
// never ran.
void socketCleanup();

} // namespace platform
