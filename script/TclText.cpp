// Text conversion between Tcl's UTF-8 and the two sides' encodings.
#include "script/TclText.h"

#include "foundation/ExceptionHandler.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int notWindowsText = 210099;

// Tcl keeps an encoding once it has been asked for; holding it for the run
// costs nothing. When the encoding files cannot be found the process's
// system encoding is used instead (Tcl's rule for a null encoding).
Tcl_Encoding windowsEncoding() {
    static Tcl_Encoding encoding = Tcl_GetEncoding(nullptr, "cp1252");
    return encoding;
}

// Plain ASCII reads the same in every encoding either side uses: most names
// and numbers take this short way.
bool isAscii(const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The side's encoding is asked for only past the short way: plain ASCII
// converts before Tcl is set up.
enum class Side { windows, locale };

Tcl_Encoding encodingOf(Side side) {
    return side == Side::windows ? windowsEncoding() : nullptr;
}

String fromUtf(Side side, const char* text, int length) {
    if (isAscii(text, length)) {
        return String(text, length);
    }
    Tcl_DString converted;
    Tcl_UtfToExternalDString(encodingOf(side), text, length, &converted);
    String result(Tcl_DStringValue(&converted), Tcl_DStringLength(&converted));
    Tcl_DStringFree(&converted);
    return result;
}

Tcl_Obj* toUtf(Side side, const char* text, int length) {
    if (isAscii(text, length)) {
        return Tcl_NewStringObj(text, length);
    }
    Tcl_DString converted;
    Tcl_ExternalToUtfDString(encodingOf(side), text, length, &converted);
    Tcl_Obj* result = Tcl_NewStringObj(Tcl_DStringValue(&converted), Tcl_DStringLength(&converted));
    Tcl_DStringFree(&converted);
    return result;
}

// Whether Windows-1252 holds every character of the UTF-8 text.
bool heldByWindows(const char* text, int length) {
    const char* end = text + length;
    for (const char* c = text; c < end;) {
        Tcl_UniChar ch = 0;
        const char* next = c + Tcl_UtfToUniChar(c, &ch);
        if (static_cast<unsigned char>(*c) >= 0x80) {
            // Room for the byte and the terminating null Tcl writes.
            char bytes[8];
            int read = 0;
            int written = 0;
            if (Tcl_UtfToExternal(nullptr, windowsEncoding(), c, static_cast<int>(next - c),
                                  TCL_ENCODING_STOPONERROR, nullptr, bytes, sizeof bytes, &read,
                                  &written, nullptr) != TCL_OK ||
                written != 1) {
                return false;
            }
        }
        c = next;
    }
    return true;
}

// The text as a message can show it: every character Windows-1252 cannot
// hold as a "\u" escape.
String shownText(const char* text, int length) {
    String shown;
    const char* end = text + length;
    for (const char* c = text; c < end;) {
        Tcl_UniChar ch = 0;
        const char* next = c + Tcl_UtfToUniChar(c, &ch);
        if (heldByWindows(c, static_cast<int>(next - c))) {
            shown += fromUtf(Side::windows, c, static_cast<int>(next - c));
        } else {
            char escape[16];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(ch));
            shown += escape;
        }
        c = next;
    }
    return shown;
}

// Whether Windows-1252 holds the text; posts 210099 naming it when not.
bool heldOrRefused(const char* text, int length) {
    if (isAscii(text, length) || heldByWindows(text, length)) {
        return true;
    }
    currentExceptionHandler().add(ERROR, notWindowsText) << shownText(text, length);
    return false;
}

bool convertStrictly(const char* text, int length, String& out) {
    out = fromUtf(Side::windows, text, length);
    return heldOrRefused(text, length);
}

// The same, leaving out as it was when the text cannot be held.
bool convertIfHeld(const char* text, int length, String& out) {
    if (!heldOrRefused(text, length)) {
        return false;
    }
    out = fromUtf(Side::windows, text, length);
    return true;
}

} // namespace

bool windowsText(Tcl_Obj* value, String& out) {
    int length = 0;
    const char* text = Tcl_GetStringFromObj(value, &length);
    return convertIfHeld(text, length, out);
}

bool windowsText(const char* text, String& out) {
    return convertIfHeld(text, static_cast<int>(std::strlen(text)), out);
}

bool windowsWords(int count, Tcl_Obj* const words[]) {
    for (int i = 0; i < count; ++i) {
        int length = 0;
        const char* text = Tcl_GetStringFromObj(words[i], &length);
        if (!heldOrRefused(text, length)) {
            return false;
        }
    }
    return true;
}

bool windowsWords(std::initializer_list<Tcl_Obj*> words) {
    return windowsWords(static_cast<int>(words.size()), words.begin());
}

String tclToString(Tcl_Obj* value) {
    int length = 0;
    const char* text = Tcl_GetStringFromObj(value, &length);
    String result;
    convertStrictly(text, length, result);
    return result;
}

String tclToString(const char* text) {
    String result;
    convertStrictly(text, static_cast<int>(std::strlen(text)), result);
    return result;
}

String tclToShown(const char* text) {
    return shownText(text, static_cast<int>(std::strlen(text)));
}

String tclToShown(Tcl_Obj* value) {
    int length = 0;
    const char* text = Tcl_GetStringFromObj(value, &length);
    return shownText(text, length);
}

Tcl_Obj* newTclString(const char* text) {
    return toUtf(Side::windows, text, static_cast<int>(std::strlen(text)));
}

Tcl_Obj* newTclString(const String& text) {
    return newTclString(text.chars());
}

String tclToLocal(Tcl_Obj* value) {
    int length = 0;
    const char* text = Tcl_GetStringFromObj(value, &length);
    return fromUtf(Side::locale, text, length);
}

String tclToLocal(const char* text) {
    return fromUtf(Side::locale, text, static_cast<int>(std::strlen(text)));
}

Tcl_Obj* newTclLocal(const char* text) {
    return toUtf(Side::locale, text, static_cast<int>(std::strlen(text)));
}

String localOfWindows(const char* text) {
    const int length = static_cast<int>(std::strlen(text));
    if (isAscii(text, length)) {
        return String(text, length);
    }
    Tcl_Obj* value = toUtf(Side::windows, text, length);
    Tcl_IncrRefCount(value);
    String local = tclToLocal(value);
    Tcl_DecrRefCount(value);
    return local;
}
