// Stand-in for the Tcl error binding until the interpreter module is merged.
#include "script/TclError.h"

#include "foundation/ExceptionHandler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

TclError::TclError(int number) : message_(new Message(ERROR, number)) {}
TclError::TclError(const String& text) : message_(new Message(ERROR, text.chars())) {}
TclError::TclError() {
    takeTclError();
}
TclError::~TclError() {
    delete message_;
}
TclError& TclError::operator<<(const String& value) {
    *message_ << value;
    return *this;
}
TclError& TclError::operator<<(const char* value) {
    *message_ << value;
    return *this;
}
TclError& TclError::operator<<(int value) {
    *message_ << value;
    return *this;
}
int TclError::report() {
    if (message_ != nullptr) {
        currentExceptionHandler().add(*message_);
    }
    return TCL_ERROR;
}

void stackToTclResult(ExceptionHandler& handler) {
    if (TgTclGlobs::interp == nullptr) {
        return;
    }
    Tcl_Obj* text = Tcl_NewObj();
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (int i = handler.count() - 1; i >= 0; --i) {
        Message* m = handler[i];
        char number[16];
        std::snprintf(number, sizeof number, "%06u", static_cast<unsigned>(m->number()));
        if (i != handler.count() - 1) {
            Tcl_AppendToObj(text, "\n", 1);
        }
        Tcl_AppendStringsToObj(text, severityName(m->severity()), " [", number,
                               "]: ", m->text().chars(), nullptr);
        Tcl_Obj* triple[3] = {Tcl_NewStringObj(severityName(m->severity()), -1),
                              Tcl_NewStringObj(number, -1),
                              Tcl_NewStringObj(m->text().chars(), -1)};
        Tcl_ListObjAppendElement(nullptr, list, Tcl_NewListObj(3, triple));
    }
    Tcl_Obj* code[2] = {Tcl_NewStringObj("ErrorStack", -1), list};
    Tcl_SetObjErrorCode(TgTclGlobs::interp, Tcl_NewListObj(2, code));
    Tcl_SetObjResult(TgTclGlobs::interp, text);
}

int reportMessagesToTcl() {
    stackToTclResult(currentExceptionHandler());
    currentExceptionHandler().clear();
    return TCL_ERROR;
}

void takeTclError() {
    Tcl_Interp* interp = TgTclGlobs::interp;
    Tcl_Obj* options = Tcl_GetReturnOptions(interp, TCL_ERROR);
    Tcl_IncrRefCount(options);
    Tcl_Obj* key = Tcl_NewStringObj("-errorcode", -1);
    Tcl_IncrRefCount(key);
    Tcl_Obj* code = nullptr;
    Tcl_DictObjGet(nullptr, options, key, &code);
    if (code != nullptr && std::strncmp(Tcl_GetString(code), "ErrorStack", 10) == 0) {
        int n = 0;
        Tcl_Obj** parts = nullptr;
        Tcl_ListObjGetElements(nullptr, code, &n, &parts);
        int m = 0;
        Tcl_Obj** triples = nullptr;
        if (n == 2 && Tcl_ListObjGetElements(nullptr, parts[1], &m, &triples) == TCL_OK) {
            for (int i = m - 1; i >= 0; --i) {
                int k = 0;
                Tcl_Obj** t = nullptr;
                Tcl_ListObjGetElements(nullptr, triples[i], &k, &t);
                if (k != 3) {
                    break;
                }
                int severity = ERROR;
                for (int s = 0; s <= 5; ++s) {
                    if (std::strcmp(severityName(s), Tcl_GetString(t[0])) == 0) {
                        severity = s;
                    }
                }
                Message message(severity, std::atoi(Tcl_GetString(t[1])));
                message << Tcl_GetString(t[2]);
                currentExceptionHandler().add(message);
            }
        }
    } else {
        currentExceptionHandler().add(ERROR, 210048) << Tcl_GetStringResult(interp);
        Tcl_ResetResult(interp);
    }
    Tcl_DecrRefCount(key);
    Tcl_DecrRefCount(options);
}

void reportBackgroundError() {
    Tcl_ResetResult(TgTclGlobs::interp);
}
