// The one way the foundation's fatal errors stop the program. A fatal error is
// a numbered message (for example 11002, an index past the end of a string):
// the handler posts it to the process-wide exception handler, prints every
// collected message and stops. Until the exception handler is installed, a
// default handler writes one line to standard error and stops.
//
// Stopping is immediate: no unwinding, no exit handlers, no static destructors,
// so nothing (not even the "finished" line) is written after a fatal message.
// Only the temporary files of unfinished outputs are removed first.
#pragma once

// Posts FATAL message `number` with up to two text parameters (null when the
// message has fewer), prints the collected messages and stops the process.
// Number 10000 (exhausted memory) stands for the pair FATAL 10000 followed by
// ERROR 11001; a real handler posts both. A handler should not return; when it
// does, the process is stopped anyway.
using FatalHandler = void (*)(int number, const char* parameter, const char* secondParameter);

// Installs `handler` (null restores the default) and returns the previous one.
FatalHandler setFatalHandler(FatalHandler handler);

// Hands the fatal message to the installed handler and never returns. When a
// fatal error happens while the handler itself runs (say it runs out of
// memory), the default handler reports the second one, so the program cannot
// loop.
[[noreturn]] void fatalError(int number, const char* parameter = nullptr,
                             const char* secondParameter = nullptr);

// Writes `line` and an end of line to standard error and stops at once with
// exit status 1: the stop shared by every fatal path.
[[noreturn]] void stopWithLine(const char* line);

// The stop without any output (but the removal of unfinished outputs'
// temporary files).
[[noreturn]] void stopImmediately();
