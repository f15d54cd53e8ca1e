// The interactive command loop: see InteractiveLoop.h.
//
// The channels are fetched again after every evaluation because a command may
// have closed or replaced a standard channel; a missing channel is not used.
#include "script/InteractiveLoop.h"

#include "platform/Terminal.h"

namespace {

// The command being assembled, line by line, until it is complete.
Tcl_DString commandBuffer;

struct StandardChannels {
    Tcl_Channel input = nullptr;
    Tcl_Channel output = nullptr;
    Tcl_Channel error = nullptr;

    void fetch() {
        input = Tcl_GetStdChannel(TCL_STDIN);
        output = Tcl_GetStdChannel(TCL_STDOUT);
        error = Tcl_GetStdChannel(TCL_STDERR);
    }
};

void writeLine(Tcl_Channel channel, Tcl_Obj* text) {
    if (channel == nullptr) {
        return;
    }
    Tcl_WriteObj(channel, text);
    Tcl_WriteChars(channel, "\n", 1);
}

// Writes the prompt for a new command or for a continuation line.
void prompt(Tcl_Interp* interp, StandardChannels& channels, bool partial) {
    const char* script =
        Tcl_GetVar(interp, partial ? "tcl_prompt2" : "tcl_prompt1", TCL_GLOBAL_ONLY);
    bool useDefault = script == nullptr;
    if (script != nullptr) {
        int code = Tcl_Eval(interp, script);
        channels.fetch();
        if (code != TCL_OK) {
            writeLine(channels.error, Tcl_GetObjResult(interp));
            Tcl_AddErrorInfo(interp, "\n    (script that generates prompt)");
            useDefault = true;
        }
    }
    if (channels.output == nullptr) {
        return;
    }
    if (useDefault) {
        Tcl_WriteChars(channels.output, partial ? "> " : "% ", 2);
    }
    Tcl_Flush(channels.output);
}

} // namespace

int interactiveLoop(Tcl_Interp* interp) {
    return interactiveLoop(interp, platform::standardInputIsTerminal());
}

int interactiveLoop(Tcl_Interp* interp, bool interactive) {
    Tcl_DStringInit(&commandBuffer);
    StandardChannels channels;
    channels.input = Tcl_GetStdChannel(TCL_STDIN);
    channels.output = Tcl_GetStdChannel(TCL_STDOUT);
    bool partial = false;
    for (;;) {
        if (interactive) {
            prompt(interp, channels, partial);
        }
        if (channels.input == nullptr) {
            break;
        }
        int length = Tcl_Gets(channels.input, &commandBuffer);
        if (length < 0 || (length == 0 && Tcl_Eof(channels.input) && !partial)) {
            break;
        }
        Tcl_DStringAppend(&commandBuffer, "\n", 1);
        if (!Tcl_CommandComplete(Tcl_DStringValue(&commandBuffer))) {
            partial = true;
            continue;
        }
        partial = false;
        // The object form: the string form would turn every result into a
        // text, so that a growing list was written out after each command.
        Tcl_Obj* command = Tcl_NewStringObj(Tcl_DStringValue(&commandBuffer), Tcl_DStringLength(&commandBuffer));
        Tcl_IncrRefCount(command);
        Tcl_DStringFree(&commandBuffer);
        int code = Tcl_RecordAndEvalObj(interp, command, 0);
        Tcl_DecrRefCount(command);
        channels.fetch();
        Tcl_Obj* result = Tcl_GetObjResult(interp);
        if (code != TCL_OK) {
            writeLine(channels.error, result);
        } else if (interactive && Tcl_GetCharLength(result) > 0) {
            writeLine(channels.output, result);
        }
    }
    Tcl_DStringFree(&commandBuffer);
    Tcl_Eval(interp, "exit 0");
    return 1;
}
