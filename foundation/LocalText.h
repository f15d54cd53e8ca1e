// The person's own stretches of a message's text (a local path, a script's
// words): the text holds them as the system's Windows-1252 text, with a "\u"
// escape for what that cannot hold, and each run keeps its stretch in the
// locale's encoding, as the console and the script are to get it.
#pragma once

#include "foundation/String.h"

#include <vector>

// One such stretch: where it stands in the text and its local form.
struct LocalRun {
    int start;
    int length;
    String local;
};

// A parameter of the person's text: its system text and its runs.
struct LocalText {
    String shown;
    std::vector<LocalRun> runs;
};
