// Template expansion: a template is ordinary text in which "~$name" inserts
// the value of a Tcl variable and "~[command]" the result of a Tcl command;
// "\~" is a literal "~" and "\\" a backslash. "expand_file" expands a file,
// "expand_text" a text whose common indentation is removed first; both write
// into a text section, in the caller's variable scope or in a fresh one
// ("nocontext", or name and value pairs). During the expansion the variable
// "current_section" names the section being filled.
#pragma once

#include <tcl.h>

class TextSection;

// Expands text (Tcl's own text form) into section, character by character.
// A failing substitution ends the scan with its code and Tcl's result; a
// failing command substitution also takes back the section's current
// indentation once.
int scanTemplate(Tcl_Interp* interp, TextSection* section, const char* text, int length);

// The common part of both commands: objv[1] names the section, objc - 3
// context words follow objv[2]; text is the template (Tcl's text form).
int expandIntoSection(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], Tcl_Obj* text);

// Registers "expand_file" and "expand_text".
void registerTemplateCommands(Tcl_Interp* interp);
