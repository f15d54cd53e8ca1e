// The last system error and its text. The message layer reports failed
// system calls with the number and the system's own words for it; this keeps
// errno and strerror out of the rest of the code.
#pragma once

#include <cstddef>

namespace platform {

// The error number left by the last failed system call of this thread, 0 when
// none is recorded.
int lastSystemError();

// Replaces the recorded error number (0 forgets it).
void setLastSystemError(int code);

// Writes the system's text for an error number into buffer (at most size
// bytes, always terminated). False, with an empty buffer, when the system has
// no text of its own for the number.
bool systemErrorText(int code, char* buffer, std::size_t size);

} // namespace platform
