// Template expansion: see TemplateExpansion.h.
#include "script/TemplateExpansion.h"

#include "foundation/PathName.h"
#include "foundation/String.h"
#include "script/CommandScope.h"
#include "script/ExpTextFilter.h"
#include "script/FileContents.h"
#include "script/TclErrorStack.h"
#include "script/TclException.h"
#include "script/TclInternals.h"
#include "script/TclText.h"
#include "script/TclTextSection.h"

#include <cstring>
#include <string>

namespace {

constexpr char currentSectionName[] = "current_section";

// A substitution goes into the section as the system's text; one that
// Windows-1252 cannot hold fails the expansion with 210099.
int appendSubstitution(TextSection* section, const char* value) {
    String text;
    if (!windowsText(value, text)) {
        return reportMessagesToTcl();
    }
    section->appendText(text);
    return TCL_OK;
}

// Literal template text waits here until a substitution or the end, then
// goes into the section as a substitution does.
class PendingText {
public:
    explicit PendingText(TextSection* section) : section_(section) {}
    void add(const char* text, int n) { text_.append(text, static_cast<std::size_t>(n)); }
    void add(char c) { text_ += c; }
    int flush() {
        int code = TCL_OK;
        if (!text_.empty()) {
            code = appendSubstitution(section_, text_.c_str());
            text_.clear();
        }
        return code;
    }

private:
    TextSection* section_;
    std::string text_;
};

// Finds the "]" that closes the command text starting at start: the end of
// the last command of the bracket, found by Tcl's own parser so that
// brackets in braces, quotes and nested commands do not count. Null with
// Tcl's error in the result when there is none.
const char* closingBracket(Tcl_Interp* interp, const char* start, const char* end) {
    const char* p = start;
    for (;;) {
        Tcl_Parse parse;
        if (Tcl_ParseCommand(interp, p, static_cast<int>(end - p), 1, &parse) != TCL_OK) {
            return nullptr;
        }
        const char* next = parse.commandStart + parse.commandSize;
        const char* term = parse.term;
        bool closed = term < end && *term == ']' && !parse.incomplete;
        Tcl_FreeParse(&parse);
        if (closed) {
            return term;
        }
        if (next >= end) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj("missing close-bracket", -1));
            return nullptr;
        }
        p = next;
    }
}

} // namespace

int scanTemplate(Tcl_Interp* interp, TextSection* section, const char* text, int length) {
    PendingText pending(section);
    const char* end = text + length;
    const char* p = text;
    while (p < end) {
        char c = *p;
        if (c == '\\' && p + 1 < end && (p[1] == '~' || p[1] == '\\')) {
            pending.add(p[1]);
            p += 2;
            continue;
        }
        if (c == '~' && p + 1 < end && p[1] == '$') {
            if (pending.flush() != TCL_OK) {
                return TCL_ERROR;
            }
            // Tcl reads the reference up to its end; the template's own text
            // is NUL-ended, as Tcl expects.
            const char* after = nullptr;
            const char* value = Tcl_ParseVar(interp, p + 1, &after);
            if (value == nullptr) {
                return TCL_ERROR;
            }
            if (appendSubstitution(section, value) != TCL_OK) {
                return TCL_ERROR;
            }
            p = after;
            continue;
        }
        if (c == '~' && p + 1 < end && p[1] == '[') {
            if (pending.flush() != TCL_OK) {
                return TCL_ERROR;
            }
            const char* start = p + 2;
            const char* close = closingBracket(interp, start, end);
            int code = TCL_ERROR;
            if (close != nullptr) {
                code = Tcl_EvalEx(interp, start, static_cast<int>(close - start), 0);
            }
            if (code != TCL_OK) {
                section->popIndent();
                return code;
            }
            if (appendSubstitution(section, Tcl_GetString(Tcl_GetObjResult(interp))) != TCL_OK) {
                return TCL_ERROR;
            }
            Tcl_ResetResult(interp);
            p = close + 1;
            continue;
        }
        pending.add(c);
        ++p;
    }
    return pending.flush();
}

namespace {

// Checks the context words objv[first .. objc - 1]: none, "nocontext", or
// name and value pairs.
bool contextWordsValid(int first, int objc, Tcl_Obj* const objv[]) {
    int count = objc - first;
    if (count == 1) {
        return std::strcmp(Tcl_GetString(objv[first]), "nocontext") == 0;
    }
    return count % 2 == 0;
}

// Removes the scope pushed for the context words: its variables go (with
// their traces) and the caller's frames are current again.
void popScope(Tcl_Interp* interp) {
    Tcl_PopCallFrame(interp);
}

// Holds a Tcl value for the length of a block.
class HeldObj {
public:
    explicit HeldObj(Tcl_Obj* object) : object_(object) {
        if (object_ != nullptr) {
            Tcl_IncrRefCount(object_);
        }
    }
    ~HeldObj() {
        if (object_ != nullptr) {
            Tcl_DecrRefCount(object_);
        }
    }
    HeldObj(const HeldObj&) = delete;
    HeldObj& operator=(const HeldObj&) = delete;
    Tcl_Obj* get() const { return object_; }

private:
    Tcl_Obj* object_;
};

} // namespace

int expandIntoSection(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], Tcl_Obj* text) {
    // Held for the whole expansion: a template command may change the
    // variable that holds the text.
    HeldObj heldText(text);
    const int firstContext = 3;
    bool withContext = objc > firstContext;
    HeldObj remembered(withContext ? nullptr
                                   : Tcl_GetVar2Ex(interp, currentSectionName, nullptr, 0));

    CallFrame frame;
    if (withContext) {
        if (!contextWordsValid(firstContext, objc, objv)) {
            return TclException(210059).raise();
        }
        // A frame like a procedure's, one level below the current variable
        // frame, with no arguments.
        Tcl_PushCallFrame(interp, reinterpret_cast<Tcl_CallFrame*>(&frame), nullptr, FRAME_IS_PROC);
        if (objc - firstContext > 1) {
            for (int i = firstContext; i + 1 < objc; i += 2) {
                if (Tcl_ObjSetVar2(interp, objv[i], nullptr, objv[i + 1], TCL_LEAVE_ERR_MSG) ==
                    nullptr) {
                    popScope(interp);
                    return TCL_ERROR;
                }
            }
        }
    }

    TextSection* section = findTextSection(Tcl_GetString(objv[1]));
    if (section == nullptr) {
        if (withContext) {
            popScope(interp);
        }
        return reportMessagesToTcl();
    }

    Tcl_SetVar2Ex(interp, currentSectionName, nullptr, objv[1], 0);
    int length = 0;
    const char* chars = Tcl_GetStringFromObj(text, &length);
    Tcl_ResetResult(interp);
    int code = scanTemplate(interp, section, chars, length);

    if (withContext) {
        popScope(interp);
    } else if (remembered.get() != nullptr && Tcl_GetCharLength(remembered.get()) > 0) {
        Tcl_SetVar2Ex(interp, currentSectionName, nullptr, remembered.get(), 0);
    } else {
        Tcl_UnsetVar2(interp, currentSectionName, nullptr, 0);
    }
    return code;
}

namespace {

// expand_file section file ?context ...?
int expandFileCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc < 3) {
        return TclException(210060).raise();
    }
    // The template's name is the person's text; its contents are the
    // system's.
    String name;
    if (!fileNameText(objv[2], name)) {
        return reportMessagesToTcl();
    }
    FileContents contents{PathName(name.chars())};
    // A template that cannot be read is a failure, not an empty template.
    if (!contents.wasRead()) {
        return (TclException(210058) << tclToShown(objv[2])).raise();
    }
    return expandIntoSection(interp, objc, objv, newTclString(contents.text()));
}

// expand_text section text ?context ...?
int expandTextCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc < 3) {
        return TclException(210061).raise();
    }
    String text;
    if (!windowsText(objv[2], text)) {
        return reportMessagesToTcl();
    }
    ExpTextFilter filtered(text);
    return expandIntoSection(interp, objc, objv, newTclString(filtered));
}

} // namespace

void registerTemplateCommands(Tcl_Interp* interp) {
    createProgramCommand(interp, "expand_file", expandFileCommand, nullptr, nullptr);
    createProgramCommand(interp, "expand_text", expandTextCommand, nullptr, nullptr);
}
