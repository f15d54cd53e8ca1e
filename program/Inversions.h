// The answers a lower folder asks for and a higher one gives, installed by
// the program's start-up before anything asks: the foundation's fatal
// errors posted as messages, the client context as the repository sees
// it, the scripting host's conversions of the console's text and of local
// names, then the bodies of the repository's content methods.
#pragma once

// Installs them in that order.
void installInversions();
