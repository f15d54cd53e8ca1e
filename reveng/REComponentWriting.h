// The label and property lines of a class, a connection or a
// generalization, written for the variable of its box, connector or rake.
#pragma once

#include <ostream>

#include "foundation/String.h"

class REComp;

class REComponentWriting {
public:
    // Every label with an empty suffix; with `stop`, up to the first
    // non-zero answer, which is answered.
    static int labels(REComp* comp, std::ostream& out, const String& var, bool stop);
    // Every property but one named `skipped` (none when null).
    // The row line of a member in the matrix of `matrixVar` ("attribute" or
    // "method"), its labels with `suffix`, its properties.
    static void row(REComp* member, std::ostream& out, const String& matrixVar, const char* kind,
                    const String& suffix);
    static int properties(REComp* comp, std::ostream& out, const String& var, bool stop,
                          const char* skipped);
};
