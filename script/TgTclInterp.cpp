// The interpreter wrapper: see TgTclInterp.h.
//
// The registration order matters twice over: a class's superclasses must be
// registered before it, and a later registration of a command name replaces
// an earlier one. Each numbered step below is one registration; the steps
// without a call yet belong to parts of the host still to come.
#include "script/TgTclInterp.h"

#include "foundation/Allocation.h"
#include "foundation/ConsoleText.h"
#include "script/BasicFSCommands.h"
#include "script/ConfigurationCommands.h"
#include "script/FileCommands.h"
#include "script/GarbageCollector.h"
#include "script/K5Login.h"
#include "script/ListCommands.h"
#include "script/ProcessCommands.h"
#include "script/RegistryCommand.h"
#include "script/TclClassCommands.h"
#include "script/TclDebugger.h"
#include "script/TclDictionary.h"
#include "script/TclEnvironment.h"
#include "script/TclErrorStack.h"
#include "script/TclExHdlr.h"
#include "script/TclGCObject.h"
#include "script/TclList.h"
#include "script/TclObject.h"
#include "script/TclOleAutoObject.h"
#include "script/TclText.h"
#include "script/TclShellLink.h"
#include "script/TclTextSection.h"
#include "script/TemplateExpansion.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool tclLibraryStarted = false;

// The program as the words that started it find it, as tclsh finds itself:
// a name with a slash against the current directory, else the first regular
// file of that name along PATH. Only absolute places count, so that the
// current directory never becomes the installation.
std::filesystem::path startedProgram(const char* argument0) {
    namespace fs = std::filesystem;
    if (argument0 == nullptr || *argument0 == '\0')
        return {};
    std::error_code error;
    const std::string_view name(argument0);
    if (name.find('/') != std::string_view::npos) {
        const fs::path path = fs::absolute(fs::path(name), error);
        return error ? fs::path() : path.lexically_normal();
    }
    const char* searched = std::getenv("PATH");
    std::string_view rest = searched != nullptr ? searched : "/bin:/usr/bin";
    while (true) {
        const size_t colon = rest.find(':');
        const fs::path folder(rest.substr(0, colon));
        if (folder.is_absolute()) {
            const fs::path candidate = (folder / name).lexically_normal();
            struct stat status {};
            if (access(candidate.c_str(), X_OK) == 0 && stat(candidate.c_str(), &status) == 0 &&
                S_ISREG(status.st_mode))
                return candidate;
        }
        if (colon == std::string_view::npos)
            return {};
        rest.remove_prefix(colon + 1);
    }
}

std::filesystem::path startedAs;

// The program's own path, for Tcl to find its installation: /proc's, else
// the one the program was started by, else the installed program's. Never
// empty or relative: Tcl would take the current directory for it.
std::string programPath() {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    if (!error && path.is_absolute())
        return path.string();
    path = startedAs.empty() ? fs::path(ZIDIRID_INSTALL_ROOT).parent_path().parent_path() / "bin" / "zidirid"
                             : startedAs;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return (error ? path : resolved).string();
}

// The handler that the first wrapper replaced: no longer used, and kept.
ExceptionHandler* replacedHandler = nullptr;

// Makes a TclExHdlr the process-wide handler, unless one already is (a wrapper
// made after an earlier one was destroyed keeps it).
void installTclExHdlr() {
    if (dynamic_cast<TclExHdlr*>(&currentExceptionHandler()) != nullptr) {
        return;
    }
    replacedHandler = setExceptionHandler(new TclExHdlr);
}

// Tcl's panics for memory it could not get: its allocators word them
// differently, its locks, thread data and notifier thread need memory too
// (a thread's stack is what a short address space refuses first), and a
// value grown past the largest size Tcl can hold is the same want of memory.
bool isAllocationPanic(const char* format) {
    static const char* const beginnings[] = {
        "unable to alloc",
        "unable to realloc",
        "list creation failed: unable to alloc",
        "alloc: could not allocate",
        "could not allocate lock",
        "unable to allocate TSDTable",
        "unable to reallocate TSDTable",
        "unable to set global TSD value",
        "unable to allocate thread key",
        "unable to create pthread key",
        "max size for a Tcl value",
        "max length of a Tcl list",
        "max length for a Tcl unicode value",
        "max size of Tcl literal array",
        "Tcl_Concat: max size of Tcl value",
    };
    for (const char* beginning : beginnings) {
        if (std::strncmp(format, beginning, std::strlen(beginning)) == 0)
            return true;
    }
    // Named after the function that could not start it.
    return std::strstr(format, ": unable to start notifier thread") != nullptr;
}

// Tcl's allocator panics when memory runs out: that is the program's one
// out-of-memory stop. Any other panic is reported and aborts, as Tcl's own.
[[noreturn]] void tclPanic(const char* format, ...) {
    if (isAllocationPanic(format))
        outOfMemory();
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

// On the console, since no script can be told yet.
void printStartMessages() {
    ExceptionHandler& handler = currentExceptionHandler();
    handler.ExceptionHandler::printMessages();
    handler.clear();
}

// Creates the interpreter as the rest of the host expects it: Tcl's own script
// library loaded (it provides "clock format", "history" and "package", which
// the Tcl generation the scripts were written for had built in), and nothing
// else of a Tcl shell's start-up: no argc, argv0, tcl_interactive or resource
// file.
void createInterpreter() {
    if (!tclLibraryStarted) {
        // Tcl takes its system encoding from the process locale, as tclsh
        // does: scripts, "source", the standard channels, file names and the
        // environment are the person's text in the locale's encoding. The
        // system's own text crosses into Tcl through TclText.h, and its
        // messages reach the console in the locale's encoding. Where Tcl has
        // no encoding for the locale's codeset, the C library's converter
        // takes its place (TclText.h).
        Tcl_SetPanicProc(tclPanic);
        // Without the program's own path Tcl takes the current directory for
        // the installation and looks for libraries and packages under it.
        Tcl_FindExecutable(programPath().c_str());
        noteTclEncodingsStarted();
        const bool unknownCodeset = guardUnknownLocaleCodeset();
        tclLibraryStarted = true;
        if (unknownCodeset) {
            printStartMessages();
        }
    }
    Tcl_Interp* interp = Tcl_CreateInterp();
    TgTclGlobs::interp = interp;
    if (Tcl_Init(interp) != TCL_OK) {
        // Without its script library Tcl still runs; say why commands are
        // missing.
        takeTclError();
        printStartMessages();
    }
    bindTclEnvironment(interp);
}

} // namespace

void noteProgramStarted(const char* argument0) {
    startedAs = startedProgram(argument0);
}

TgTclInterp::TgTclInterp() {
    // 1. The interpreter.
    createInterpreter();
    // 2. "location".
    registerLocationCommand(interp);
    // 3. "isCommand".
    registerIsCommandCommand(interp);
    // 4. "k5_path_name" and "args_file".
    registerInstalledFileCommands(interp);
    // 5. "k5_var".
    registerK5VarCommand(interp);
    // 6. "k5_msg".
    registerK5MsgCommand(interp);
    // 7. "versionInfo".
    registerVersionInfoCommand(interp);
    // 8. "path_name".
    registerPathNameCommand(interp);
    // 9. "expand_file" and "expand_text".
    registerTemplateCommands(interp);
    // 10. The class "Class" with its commands.
    registerClassClass();
    // 11. The class "Object".
    registerObjectClass();
    // 12. The class "GCObject".
    registerGCObjectClass();
    // 13. "GCControl".
    registerGCControlCommand();
    // 14. The class "TextSection".
    registerTextSectionClass();
    // 15. The class "List".
    registerListClass();
    // 16. The class "Dictionary".
    registerDictionaryClass();
    // 17. The twenty "BasicFS::" commands.
    registerBasicFSCommands(interp);
    // 18. The class "K5Login" and its three commands.
    registerK5LoginClass();
    // 19. "debug".
    registerDebugCommand(interp);
    // 20. "registry".
    registerRegistryCommand();
    // 21. The class "OleAutoObject".
    registerOleAutoObjectClass();
    // 22. The class "ShellLink".
    registerShellLinkClass();
    // 23. "logdrives", "system", "lempty", "lvarpop", "mkdir", "rmdir",
    //     "unlink", "get" and "eval_encrypted", in that order.
    registerLogdrivesCommand(interp);
    registerSystemCommand(interp);
    registerLemptyCommand(interp);
    registerLvarpopCommand(interp);
    registerMkdirCommand(interp);
    registerRmdirCommand(interp);
    registerUnlinkCommand(interp);
    registerGetCommand(interp);
    registerEvalEncryptedCommand(interp);
    // 24. The exception handler.
    installTclExHdlr();
}

TgTclInterp::~TgTclInterp() {
    // Tcl flushes its standard channels only when it is finalised; the
    // program's closing line must follow whatever the script wrote.
    for (int type : {TCL_STDOUT, TCL_STDERR}) {
        if (Tcl_Channel channel = Tcl_GetStdChannel(type)) {
            Tcl_Flush(channel);
        }
    }
    Tcl_DeleteInterp(interp);
    interp = nullptr;
}
