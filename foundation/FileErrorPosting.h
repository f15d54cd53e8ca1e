// How the file helpers report: the system error for the errno a failed call
// left, then a numbered ERROR with the paths as text parameters, all posted
// to the process-wide exception handler. Internal to the file helpers.
#pragma once

class Message;
class String;

namespace file_errors {

// Posts the system error message for `error` (an errno value saved right
// after the failing call, so that later library calls cannot change it).
void postSystemError(int error);

// Posts ERROR `number` and returns the posted message for its parameters.
Message& postError(int number);

// Posts ERROR `number` with one or two local paths as its parameters.
void postError(int number, const char* first);
void postError(int number, const char* first, const char* second);

// Says on the console at once that a change of a file in `folder` still
// waits for the folder's lock, which another process holds.
void tellStillWaitingForLock(const char* folder);

// Posts ERROR 11048: the folder's lock stayed held by another process for
// the whole wait, so nothing in it was changed.
void postLockNotTaken(const char* folder);

} // namespace file_errors
