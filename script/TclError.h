// Stand-in for the Tcl error binding until the interpreter module is merged.
#pragma once

#include "foundation/Message.h"
#include "foundation/String.h"
#include "script/TgTclGlobs.h"

class TclError : public TgTclGlobs {
public:
    explicit TclError(int number);
    explicit TclError(const String& text);
    TclError();
    ~TclError() override;
    TclError& operator<<(const String& value);
    TclError& operator<<(const char* value);
    TclError& operator<<(int value);
    int report();

private:
    Message* message_ = nullptr;
};

class ExceptionHandler;
void stackToTclResult(ExceptionHandler& handler);
int reportMessagesToTcl();
void takeTclError();
void reportBackgroundError();
