// The script class "TextSection": see TclTextSection.h.
#include "script/TclTextSection.h"

#include "script/TclClass.h"
#include "script/TclError.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"

#include <algorithm>
#include <climits>
#include <cstring>

// Carries out the script methods of a text section and registers them as a class. A call first
// turns its object into the section, then checks the word count and converts its arguments, which
// start at objv[2], so an objc of 2 means none were given. The work itself is done by the
// TextSection base, which holds the text, the column and the indentation. Methods that change the
// section end in done(), and queries leave their answer in the shared interpreter's result.
TclTextSection::~TclTextSection() {
    // Called from this body because the object is still a whole TclTextSection here; its base
    // parts are destroyed as soon as the body ends.
    runDestructor(this);
}

TextSection* findTextSection(const char* name) {
    return findTclObjectOf<TclTextSection>(name, "TextSection");
}

namespace {

Tcl_Interp* interpreter() {
    return TgTclGlobs::interp;
}

int wrongCount() {
    return TclError(210007).report();
}

// A failed cast is reported here, so a method that gets null just returns TCL_ERROR and adds no
// message.
TclTextSection* sectionOf(TclObject* object) {
    auto* section = dynamic_cast<TclTextSection*>(object);
    if (section == nullptr) {
        notOfClassError(object->name(), "TextSection");
    }
    return section;
}

// Clears whatever earlier steps left in the interpreter, so that a method which only changes the
// section answers the empty string.
int done() {
    Tcl_ResetResult(interpreter());
    return TCL_OK;
}

int answer(int value) {
    Tcl_SetObjResult(interpreter(), Tcl_NewIntObj(value));
    return TCL_OK;
}

// An empty unit cannot make a prefix (and would make pushIndent loop).
int setUnit(TextSection* section, Tcl_Obj* word) {
    String unit;
    if (!windowsText(word, unit)) {
        return TCL_ERROR;
    }
    if (unit.length() == 0) {
        return TclError(210050).report();
    }
    section->setIndentUnit(unit);
    return TCL_OK;
}

// A Tcl integer, or Tcl's message as the error.
int readInt(Tcl_Obj* word, int& value) {
    if (Tcl_GetIntFromObj(interpreter(), word, &value) != TCL_OK) {
        return TclError().report();
    }
    return TCL_OK;
}

int sectionAppend(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclTextSection* section = sectionOf(object);
    if (section == nullptr) {
        return TCL_ERROR;
    }
    if (objc < 3) {
        return wrongCount();
    }
    std::vector<String> texts;
    // All words are converted before the first is appended, so one refused word leaves the section
    // as it was.
    if (!windowsWords(objc - 2, objv + 2, texts)) {
        return TCL_ERROR;
    }
    for (const String& text : texts) {
        section->appendText(text);
    }
    return done();
}

int sectionAppendSect(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclTextSection* section = sectionOf(object);
    if (section == nullptr) {
        return TCL_ERROR;
    }
    if (objc < 3) {
        return wrongCount();
    }
    // Each pass reads the text as it then stands: a section holding "ab" that is given its own
    // name twice becomes "abab", then "abababab".
    for (int i = 2; i < objc; ++i) {
        TextSection* other = findTextSection(Tcl_GetString(objv[i]));
        if (other == nullptr) {
            return TCL_ERROR;
        }
        // The other text is copied first: a section may be appended to
        // itself, and its buffer moves as it grows.
        String text(other->text(), other->length());
        // Goes through the normal append, so lines begun here get this section's indentation on
        // top of any blanks already in the copied text.
        section->appendText(text);
    }
    return done();
}

int sectionIndent(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclTextSection* section = sectionOf(object);
    if (section == nullptr) {
        return TCL_ERROR;
    }
    if (objc == 2) {
        return answer(section->level());
    }
    if (objc > 5) {
        return wrongCount();
    }
    int next = 2;
    char sign = 0;
    const char* first = Tcl_GetString(objv[2]);
    // Only a lone "+" or "-" is a sign. The single word "-2" is read below as an amount and asks
    // for level -2 itself, not for two levels less.
    if (std::strcmp(first, "+") == 0 || std::strcmp(first, "-") == 0) {
        sign = first[0];
        ++next;
    }
    // A sign alone moves by one level. With "+ 2 unit", next goes from 3 to 4, so the amount is
    // objv[3] and the unit objv[4]; a unit can only follow an amount.
    int amount = 1;
    if (next < objc && readInt(objv[next++], amount) != TCL_OK) {
        return TCL_ERROR;
    }
    // Comes after the amount is read and before the level is set, so a bad number changes nothing
    // and a refused unit leaves the level alone.
    if (next < objc && setUnit(section, objv[next]) != TCL_OK) {
        return TCL_ERROR;
    }
    // Counted wide and kept within the range of a level: a script may raise
    // or lower by any amount.
    long long level = section->level();
    // At level 2147483647, "+ 1" gives 2147483648 here, which an int cannot hold, and the clamp
    // brings it back to 2147483647.
    long long wanted = sign == '+' ? level + amount : sign == '-' ? level - amount : amount;
    section->setLevel(static_cast<int>(std::clamp<long long>(wanted, INT_MIN, INT_MAX)));
    return done();
}

int sectionIndentString(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclTextSection* section = sectionOf(object);
    if (section == nullptr) {
        return TCL_ERROR;
    }
    if (objc == 2) {
        setTclResult(section->indentUnit());
        return TCL_OK;
    }
    if (objc != 3) {
        return wrongCount();
    }
    if (setUnit(section, objv[2]) != TCL_OK) {
        return TCL_ERROR;
    }
    return done();
}

int sectionTabWidth(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclTextSection* section = sectionOf(object);
    if (section == nullptr) {
        return TCL_ERROR;
    }
    if (objc == 2) {
        return answer(section->tabWidth());
    }
    if (objc != 3) {
        return wrongCount();
    }
    int width = 0;
    if (readInt(objv[2], width) != TCL_OK) {
        return TCL_ERROR;
    }
    // advanceColumn counts a tab as one plain column unless the width is positive, so zero and
    // negative widths are refused and the old one stays.
    if (width <= 0) {
        return TclError(210053).report();
    }
    section->setTabWidth(width);
    return done();
}

int sectionLineNr(TclObject* object, int objc, Tcl_Obj* const[]) {
    TclTextSection* section = sectionOf(object);
    if (section == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 2) {
        return wrongCount();
    }
    return answer(section->lineNr());
}

int sectionColumnNr(TclObject* object, int objc, Tcl_Obj* const[]) {
    TclTextSection* section = sectionOf(object);
    if (section == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 2) {
        return wrongCount();
    }
    // At the start of a line this is the column where text would begin after the indentation: with
    // no prefix, level 2 and a unit of four blanks, 9.
    return answer(section->column());
}

int sectionContents(TclObject* object, int objc, Tcl_Obj* const[]) {
    TclTextSection* section = sectionOf(object);
    if (section == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 2) {
        return wrongCount();
    }
    // Returns without done(), which would clear the text just set.
    setTclResult(String(section->text(), section->length()));
    return TCL_OK;
}

// Tcl's own "puts", given the old form of its no-newline option (the word
// "nonewline" after the text); its result and code are the method's, and its
// error becomes a message like every Tcl error inside a method.
int sectionWrite(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclTextSection* section = sectionOf(object);
    if (section == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 3) {
        return wrongCount();
    }
    Tcl_CmdInfo puts;
    // Looked up at each call, since a script can rename or replace "puts" at any time.
    if (Tcl_GetCommandInfo(interpreter(), "::puts", &puts) == 0 || puts.objProc == nullptr) {
        Tcl_SetObjResult(interpreter(), Tcl_NewStringObj("invalid command name \"puts\"", -1));
        return TCL_ERROR;
    }
    Tcl_Obj* words[4] = {Tcl_NewStringObj("puts", -1), objv[2],
                         newTclString(String(section->text(), section->length())),
                         Tcl_NewStringObj("nonewline", -1)};
    // The three new words start with a reference count of 0, so without a reference held here
    // "puts" could free one by taking and dropping its own.
    for (Tcl_Obj* word : words) {
        Tcl_IncrRefCount(word);
    }
    int code = puts.objProc(puts.objClientData, interpreter(), 4, words);
    for (Tcl_Obj* word : words) {
        Tcl_DecrRefCount(word);
    }
    // Codes other than TCL_ERROR pass through unchanged.
    return code == TCL_ERROR ? TclError().report() : code;
}

int sectionPushIndent(TclObject* object, int objc, Tcl_Obj* const objv[]) {
    TclTextSection* section = sectionOf(object);
    if (section == nullptr) {
        return TCL_ERROR;
    }
    int col = 0;
    if (objc == 2) {
        // Without an argument, later lines align under the current position. At column 7 with a
        // unit of four blanks, the prefix becomes one unit (column 5) and two more blanks.
        col = section->column();
    } else if (objc == 3) {
        if (readInt(objv[2], col) != TCL_OK) {
            return TCL_ERROR;
        }
    } else {
        return wrongCount();
    }
    // Refused when col lies left of where the current prefix ends; nothing has been saved by then,
    // so no pop is owed. After a prefix of six blanks the smallest column accepted is 7.
    if (section->pushIndent(col) < 0) {
        return TclError(210008).report();
    }
    return done();
}

int sectionPopIndent(TclObject* object, int objc, Tcl_Obj* const[]) {
    TclTextSection* section = sectionOf(object);
    if (section == nullptr) {
        return TCL_ERROR;
    }
    if (objc != 2) {
        return wrongCount();
    }
    // Fails when no push is left to undo; the section's first indentation cannot be popped.
    if (section->popIndent() < 0) {
        return TclError(210009).report();
    }
    return done();
}

// Exactly {class, "new"}; any other count posts 210049 (class name).
TclObject* textSectionFactory(TclClass* cls, int objc, Tcl_Obj* const[]) {
    if (objc != 2) {
        (TclError(210049) << tclToShown(cls->name())).report();
        return nullptr;
    }
    return new TclTextSection(cls);
}

} // namespace

void registerTextSectionClass() {
    // Both tables are passed without a count, so the null entry must stay last; being static, they
    // outlive this call.
    static const char* const supers[] = {"GCObject", nullptr};
    static const TclMethodEntry methods[] = {
        {"append", sectionAppend},       {"appendSect", sectionAppendSect},
        {"indent", sectionIndent},       {"indentString", sectionIndentString},
        {"tabWidth", sectionTabWidth},   {"lineNr", sectionLineNr},
        {"columnNr", sectionColumnNr},   {"contents", sectionContents},
        {"write", sectionWrite},         {"pushIndent", sectionPushIndent},
        {"popIndent", sectionPopIndent}, {nullptr, nullptr},
    };
    // The pointer is not kept here, and nothing in this function deletes the class.
    new TclClass("TextSection", textSectionFactory, supers, methods);
}
