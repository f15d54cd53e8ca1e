// The console is the person's: the system's Windows-1252 text goes out there
// in the locale's encoding. The program's start-up installs the scripting
// host's conversion; without it text goes out as it is (a message cannot
// fail), which plain ASCII reads the same in every encoding.
#pragma once

#include "foundation/String.h"

class MessageTemplate;

using ConsoleConversion = String (*)(const char* text);
void setConsoleConversion(ConsoleConversion conversion);
// The system's text as the console shows it.
String consoleText(const char* text);
// A message's text as the console shows it: the person's runs as written.
String consoleText(const MessageTemplate& text);
