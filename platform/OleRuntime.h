// The OLE runtime's start-up and shut-down for the program's one thread.
// Linux has no OLE: the start-up succeeds and the shut-down does nothing.
// The tests of the program's failure path link a start-up of their own that
// fails.
#pragma once

namespace platform {

// Starts OLE for the calling thread; like the Windows call it answers a
// negative status on failure and 0 on success.
long oleInitialize();

// Ends OLE for the calling thread; safe to call when the start-up failed or
// never ran.
void oleUninitialize();

} // namespace platform
