// Whether the program talks to a person: the interactive loop writes prompts
// and echoes results only when its standard input is a terminal.
#pragma once

namespace platform {

bool standardInputIsTerminal();

} // namespace platform
