// The heap's free memory handed back to the system. Freed blocks stay with
// the process until the allocator is asked: after a large diagram is
// unloaded, hundreds of megabytes would stay resident for the rest of a
// script's run.
#pragma once

namespace platform {

// Returns what the heap holds free to the system, as far as it can.
void returnFreeMemory();

} // namespace platform
