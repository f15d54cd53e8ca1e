// Standard output without buffering, so that the program's output and that
// of the scripts and child programs it runs arrive in the order written.
#pragma once

// Flushes standard output and switches it to unbuffered writing. The program
// entry calls this before anything is written.
void unbufferStandardOutput();
