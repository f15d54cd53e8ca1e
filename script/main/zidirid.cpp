// The program zidirid: runs one Tcl script (or an interactive loop) that
// prints diagrams from the repository.
int main() { return 0; }
