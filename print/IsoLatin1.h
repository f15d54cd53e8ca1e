// `ISOLATIN1`, the glyph names of the Latin-1 re-encoding every PostScript
// font of the print devices is used with: the names AFM files are matched
// by, and the encoding vector written after the prolog. An empty name marks
// a code without a glyph (0 to 31, 127, and the five that Windows-1252
// leaves unassigned: 129, 141, 143, 144, 157).
#pragma once

extern const char* const ISOLATIN1[256];
