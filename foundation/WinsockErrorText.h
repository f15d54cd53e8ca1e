// Readable texts for the socket error numbers of the original platform's
// socket library. Peers and stored logs carry these numbers, and the system
// error message falls back on these texts, so they are kept word for word,
// misspellings included.
#pragma once

// The text of socket error `number`, or null when it is not one of them.
const char* winsockErrorText(int number);
