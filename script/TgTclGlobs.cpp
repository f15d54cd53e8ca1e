// The slot of the one interpreter: see TgTclGlobs.h.
#include "script/TgTclGlobs.h"

Tcl_Interp* TgTclGlobs::interp = nullptr;

TgTclGlobs::~TgTclGlobs() = default;
