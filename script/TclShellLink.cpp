// The class "ShellLink": see TclShellLink.h.
#include "script/TclShellLink.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"

#include <cstdio>
#include <cstring>

namespace {

// Lets scripts read and set the fields of a shell link and then write it out as a link file. Every
// field has an Attribute, a pair of get and set functions, and a small method that passes the pair
// to attribute(), where the type check, word count, text conversion and error test are done once
// for all fields. Setting changes only the object in memory; createIt makes the file from it, so a
// script sets the fields before that call.
constexpr int notAShowWord = 210054;

const char* const className = "ShellLink";

// The order carries meaning: a word's index plus 1 is the value kept in showCmd, so NORMAL is 1,
// MINIMIZED 2 and MAXIMIZED 3, as Windows numbers these show commands.
const char* const showWords[] = {"NORMAL", "MINIMIZED", "MAXIMIZED"};

Tcl_Interp* interpreter() {
    return TgTclGlobs::interp;
}

// Gives the link behind a callback's object, or null after raising the error, so that callers only
// return TCL_ERROR.
TclShellLink* linkOf(TclObject* object) {
    auto* link = dynamic_cast<TclShellLink*>(object);
    if (link == nullptr) {
        notOfClassError(object->name(), className);
    }
    return link;
}

// The reading and setting of one attribute.
struct Attribute {
    // Both members are plain function pointers, so the lambdas that fill them cannot capture
    // anything; the link has to come in as a parameter.
    String (*get)(TclShellLink& link);
    // TCL_OK, or TCL_ERROR after posting messages; text is the value as
    // the system's text.
    int (*set)(TclShellLink& link, Tcl_Obj* value, const String& text);
};

// With two words the value, with three the setting; a set fails when it
// posted messages. The link's contents are Windows-1252: a value that cannot
// be held leaves the link as it was.
int attribute(const Attribute& access, TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclShellLink* link = linkOf(object);
    if (link == nullptr) {
        return TCL_ERROR;
    }
    if (objc == 2) {
        setTclResult(access.get(*link));
        return TCL_OK;
    }
    if (objc != 3) {
        return wrongArgsError(object->name(), Tcl_GetString(objv[1]));
    }
    String text;
    // Runs for every field, also for those whose setter ignores the text and reads the Tcl value
    // itself.
    if (!windowsText(objv[2], text)) {
        return TCL_ERROR;
    }
    const MessageMark mark;
    // Most setters answer TCL_OK whatever happens, so a message posted by something they call is
    // caught by the mark instead.
    if (access.set(*link, objv[2], text) != TCL_OK || mark.anyErrorSince()) {
        return TCL_ERROR;
    }
    // Clears what an earlier command left, so that a successful setting answers an empty result.
    Tcl_ResetResult(interpreter());
    return TCL_OK;
}

const Attribute arguments = {
    [](TclShellLink& link) { return link.arguments; },
    [](TclShellLink& link, Tcl_Obj*, const String& text) {
        link.arguments = text;
        return TCL_OK;
    },
};

const Attribute description = {
    [](TclShellLink& link) { return link.description; },
    [](TclShellLink& link, Tcl_Obj*, const String& text) {
        link.description = text;
        return TCL_OK;
    },
};

// The hotkey is kept as the text given; it is not parsed or checked when it is set.
const Attribute hotkey = {
    [](TclShellLink& link) { return link.hotkey; },
    [](TclShellLink& link, Tcl_Obj*, const String& text) {
        link.hotkey = text;
        return TCL_OK;
    },
};

// The text goes through PathName both ways: a script reads back the full name that PathName gives,
// which need not be spelled as it was set.
const Attribute iconLocation = {
    [](TclShellLink& link) { return String(link.iconLocation.fullName()); },
    [](TclShellLink& link, Tcl_Obj*, const String& text) {
        link.iconLocation = PathName(text.chars());
        return TCL_OK;
    },
};

const Attribute iconIndex = {
    [](TclShellLink& link) {
        // Large enough for any 32-bit number: "-2147483648" takes 11 characters and the closing
        // null.
        char text[16];
        std::snprintf(text, sizeof text, "%d", link.iconIndex);
        return String(text);
    },
    [](TclShellLink& link, Tcl_Obj* value, const String&) {
        int number = 0;
        // Parsed by Tcl, so its integer notations work, such as 0x10 for 16. A text that is no
        // integer is reported and leaves the index as it was.
        if (Tcl_GetIntFromObj(TgTclGlobs::interp, value, &number) != TCL_OK) {
            return TclError().report();
        }
        link.iconIndex = number;
        return TCL_OK;
    },
};

const Attribute path = {
    [](TclShellLink& link) { return String(link.path.fullName()); },
    [](TclShellLink& link, Tcl_Obj*, const String& text) {
        link.path = PathName(text.chars());
        return TCL_OK;
    },
};

const Attribute showCmd = {
    [](TclShellLink& link) {
        // A stored value outside 1 to 3 reads as NORMAL, which also keeps the index inside
        // showWords: 2 gives index 1, "MINIMIZED", while 0 or 7 gives index 0.
        int index = link.showCmd >= 1 && link.showCmd <= 3 ? link.showCmd - 1 : 0;
        return String(showWords[index]);
    },
    [](TclShellLink& link, Tcl_Obj* value, const String&) {
        const char* word = Tcl_GetString(value);
        for (int i = 0; i < 3; ++i) {
            // The comparison is exact, case included: "MAXIMIZED" matches at index 2 and stores 3,
            // while "maximized" matches nothing, posts the error and leaves showCmd unchanged.
            if (std::strcmp(word, showWords[i]) == 0) {
                link.showCmd = i + 1;
                return TCL_OK;
            }
        }
        return TclError(notAShowWord).report();
    },
};

const Attribute workingDirectory = {
    [](TclShellLink& link) { return String(link.workingDirectory); },
    [](TclShellLink& link, Tcl_Obj*, const String& text) {
        link.workingDirectory = Location(text);
        return TCL_OK;
    },
};

// The method table holds bare functions with no room for extra data, so each field needs a
// function of its own to bind its Attribute. A new field takes an Attribute, such a function and a
// row in registerShellLinkClass.
int argumentsMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return attribute(arguments, object, objc, objv);
}
int descriptionMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return attribute(description, object, objc, objv);
}
int hotkeyMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return attribute(hotkey, object, objc, objv);
}
int iconLocationMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return attribute(iconLocation, object, objc, objv);
}
int iconIndexMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return attribute(iconIndex, object, objc, objv);
}
int pathMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return attribute(path, object, objc, objv);
}
int showCmdMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return attribute(showCmd, object, objc, objv);
}
int workingDirectoryMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    return attribute(workingDirectory, object, objc, objv);
}

// Takes exactly one word after the method, the path of the link file to make. The fields are used
// as they stand at this moment.
int createItMethod(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclShellLink* link = linkOf(object);
    if (link == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 3) {
        return wrongArgsError(object->name(), Tcl_GetString(objv[1]));
    }
    // The link file's own name is the person's; what it holds is read by
    // the suite's programs.
    String name;
    if (!fileNameText(objv[2], name)) {
        return TCL_ERROR;
    }
    // Nothing is taken from create as an answer; a failure shows only in the messages posted after
    // this mark.
    const MessageMark mark;
    link->create(PathName(name.chars()));
    if (mark.anyErrorSince()) {
        return TCL_ERROR;
    }
    Tcl_ResetResult(interpreter());
    return TCL_OK;
}

// Exactly {class, "new"}; any other count posts 210049 (class name).
TclObject* shellLinkFactory(TclClass* cls, int objc, Tcl_Obj* const[]) {
    // The call has no word for a name: the object is built from its class alone.
    if (objc != 2) {
        (TclError(210049) << tclToShown(cls->name())).report();
        return nullptr;
    }
    return new TclShellLink(cls);
}

} // namespace

// The script destructor has to run while the object is still a whole TclShellLink; once ~TclObject
// is reached, linkOf would refuse it and the fields would be gone.
TclShellLink::~TclShellLink() {
    runDestructor(this);
}

// The superclass is "GCObject", not "Object" directly. Both tables are passed without a count and
// end with a null entry, so new methods go before the last pair.
void registerShellLinkClass() {
    static const char* const supers[] = {"GCObject", nullptr};
    static const TclMethodEntry methods[] = {
        {"arguments", argumentsMethod}, {"description", descriptionMethod},
        {"hotkey", hotkeyMethod},       {"iconLocation", iconLocationMethod},
        {"iconIndex", iconIndexMethod}, {"path", pathMethod},
        {"showCmd", showCmdMethod},     {"workingDirectory", workingDirectoryMethod},
        {"createIt", createItMethod},   {nullptr, nullptr},
    };
    new TclClass(className, shellLinkFactory, supers, methods);
}
