// The communication start-up of the broker runtime, called once by the
// program entry: saves the command line, applies the configuration options
// given on it, opens the broker's log, registers every proxy factory and
// binds the broker. And its shut-down.
#pragma once

#include "foundation/String.h"

// 0 when communication is open (also when it already was: nothing is done
// again), -1 when binding failed (the messages are in the process-wide
// handler and communication stays closed). The configuration options among
// the words are applied and removed from them, so count and words change;
// the saved command line keeps every word.
int orbOpen(int& count, char** words);
// Destroys the broker administration, frees the saved command line and
// closes communication.
void orbClose();
bool orbIsOpen();
// The saved command line: the count and the words, followed by a null.
int orbArgumentCount();
char** orbArguments();

// A command line as one text: the words separated by one blank, a word
// with a blank in double quotes (nothing else is escaped). The TCP
// transport reports this process's command line to its servers in this form.
String commandLineText(int count, char* const* words);
