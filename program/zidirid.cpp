// The program ziDirid: the entry function and the process-wide clean-up.
//
// Everything the program does is reached through Tcl commands and classes
// registered during start-up; this file fixes the order in which the platform
// services, the interpreter, the broker connection and the Tcl classes of
// every subsystem come up, reads the command line, runs the script or the
// interactive loop, and ends the process with a defined status and a closing
// line.
//
// Every normal end goes through the C library's exit (Tcl's "exit" command,
// the usage and error exits, and the return from main), so the clean-up
// object's destructor writes the closing line after all of them. A fatal stop
// ends the process without it.
#include "foundation/Allocation.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/StandardOutput.h"
#include "foundation/String.h"
#include "foundation/VersionInformation.h"
#include "orb/CommunicationStartup.h"
#include "platform/FileDescriptor.h"
#include "platform/MessageBox.h"
#include "platform/OleRuntime.h"
#include "platform/Processes.h"
#include "platform/SocketRuntime.h"
#include "program/Inversions.h"
#include "program/SubsystemClasses.h"
#include "repository/RepositoryInterfaces.h"
#include "script/InteractiveLoop.h"
#include "script/TclText.h"
#include "script/TgTclInterp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The name in the banner and the closing line, and the one in the usage text.
const char* const bannerName = "ZiDirid";
const char* const usageName = "ziDirid";

// Standard output as the program found it: the closing line goes there, and
// nowhere once a script has closed it, so that it never lands in a file the
// script opened on the descriptor set free.
platform::DescriptorIdentity outputAtStart;
bool outputNoted = false;

bool outputAsAtStart() {
    return !outputNoted || platform::descriptorIdentity(1) == outputAtStart;
}

// The shutdown of the platform services, run when the process ends normally.
// It holds no data; its one instance is made before the entry function runs.
class cleanup {
public:
    cleanup() = default;
    ~cleanup() {
        platform::socketCleanup();
        platform::oleUninitialize();
        if (outputAsAtStart()) {
            std::printf("%s\n", finishedLine(bannerName).chars());
            std::fflush(stdout);
        }
    }
};

cleanup theCleanup;

// Ends the process through Tcl, which flushes its channels first; the
// clean-up object then runs as after any other exit.
[[noreturn]] void exitProgram(int status) {
    Tcl_Exit(status);
    std::exit(status);
}

void writeScriptError(Tcl_Interp* interp) {
    std::fprintf(stderr, "Error: %s\n", tclToLocal(Tcl_GetObjResult(interp)).chars());
    std::fflush(stderr);
}

} // namespace

int main(int argc, char** argv) {
    // As tclsh: a reader gone before the banner must not end the script.
    platform::ignoreBrokenPipes();
    installInversions();
    outputAtStart = platform::descriptorIdentity(1);
    outputNoted = true;
    installOutOfMemoryStop();
    unbufferStandardOutput();

    if (platform::oleInitialize() < 0) {
        platform::showErrorBox("Failed to initialize OLE", "Error");
        return 1;
    }

    std::printf("%s\n", bannerLine(bannerName).chars());
    std::fflush(stdout);

    noteProgramStarted(argv[0]);
    TgTclInterp wrapper;

    if (int error = platform::socketStartup(0x0101)) {
        std::fprintf(stderr, "Windows Sockets Initialization Error: %d\n", error);
        exitProgram(1);
    }

    // The broker administration takes every registered proxy factory when it
    // binds; this keeps the repository's in the program.
    RepositoryInterfaces();

    if (orbOpen(argc, argv) < 0) {
        // On the console, as a handler without an interpreter prints them.
        ExceptionHandler& handler = currentExceptionHandler();
        handler.ExceptionHandler::printMessages();
        handler.clear();
        exitProgram(1);
    }

    registerSubsystemClasses();

    Tcl_Interp* interp = TgTclGlobs::interp;

    const char* script = nullptr;
    int firstArgument = argc;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            firstArgument = i + 1;
            break;
        }
        if (script != nullptr) {
            std::fprintf(stderr, "Usage: %s [tclScript] [-- tcl-args]\n", usageName);
            exitProgram(1);
        }
        script = argv[i];
    }

    Tcl_SetVar(interp, "argv", "", TCL_GLOBAL_ONLY);
    for (int i = firstArgument; i < argc; ++i) {
        Tcl_SetVar2Ex(interp, "argv", nullptr, newTclLocal(argv[i]),
                      TCL_GLOBAL_ONLY | TCL_APPEND_VALUE | TCL_LIST_ELEMENT);
    }

    if (script == nullptr) {
        interactiveLoop(interp);
        return 0;
    }
    // Through Tcl's own "source", which compiles the file: evaluated
    // uncompiled (as Tcl_FSEvalFile does), the words a command of the file
    // has already substituted would be invisible to the garbage collector
    // while a later word of the same command runs.
    Tcl_Obj* words[] = {Tcl_NewStringObj("::source", -1), newTclLocal(script)};
    for (Tcl_Obj* word : words) {
        Tcl_IncrRefCount(word);
    }
    if (Tcl_EvalObjv(interp, 2, words, TCL_EVAL_GLOBAL) != TCL_OK) {
        writeScriptError(interp);
        exitProgram(1);
    }
    for (Tcl_Obj* word : words) {
        Tcl_DecrRefCount(word);
    }
    return 0;
}
