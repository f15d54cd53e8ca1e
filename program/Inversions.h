// The answers a lower folder asks for and a higher one gives, installed by
// the program's start-up before anything asks: the foundation's fatal
// errors posted as messages, then the client context as the repository
// sees it. (The content's Tcl method bodies come with the registration of
// its classes, the console's and the local names' conversions with the
// interpreter.)
#pragma once

// Installs them in that order.
void installInversions();
