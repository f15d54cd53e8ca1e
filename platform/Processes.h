// Starting other programs. A program is started directly from its words,
// never through a shell, so no character of a command line (";", "|", "$",
// quotes that survived the split) means anything but itself to the program.
#pragma once

namespace platform {

// Starts the program argv[0] (looked up along PATH when it holds no "/")
// with the words argv (ended by a null), this process's environment block,
// current directory and standard handles. With `wait` the call returns once
// the program has ended, whatever its exit status; without, it returns at
// once, and the program, when it ends, is never left as a zombie of this
// process. Returns 0 when the program was started, otherwise the error
// number that says why not (ENOENT for an empty argv).
int startProgram(char* const argv[], bool wait);

// Starts the program as `startProgram` does and waits for it to end; with
// `input` not -1 it reads its standard input from that descriptor.
// Returns 0 when it ran, with `exitStatus` its exit status (128 + the
// signal's number when a signal ended it), otherwise the error number that
// says why it did not start.
int runProgram(char* const argv[], int& exitStatus, int input = -1);

// A reader that has gone makes a write fail instead of ending the process.
// The programs started above get the default disposition back.
void ignoreBrokenPipes();

} // namespace platform
