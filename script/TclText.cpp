// Text conversion between Tcl's UTF-8 and the two sides' encodings, the
// checks that refuse a text a side cannot hold, and the readable form a
// message shows a Tcl text in.
#include "script/TclText.h"

#include "foundation/ConsoleText.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/LocalNames.h"
#include "foundation/LocalText.h"
#include "platform/LocaleCodeset.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <string>

namespace {

constexpr int notWindowsText = 210099;
constexpr int holdsNul = 210141;
constexpr int notLocalText = 210142;
constexpr int unknownCodeset = 210143;
constexpr int noNameConversion = 210145;

// A message quotes at most this many characters of a refused text, ending
// at the character it names, so that one character at the end of a long
// text does not make the message as long.
constexpr int quotedCharacters = 60;

// Tcl keeps an encoding once it has been asked for; holding it for the run
// costs nothing. When the encoding files cannot be found the process's
// system encoding is used instead (Tcl's rule for a null encoding).
Tcl_Encoding windowsEncoding() {
    static Tcl_Encoding encoding = Tcl_GetEncoding(nullptr, "cp1252");
    return encoding;
}

// Plain ASCII without a NUL reads the same in every encoding either side
// uses: most names and numbers take this short way. (Tcl holds a NUL as the
// two bytes C0 80, so a text with one is never plain ASCII here.)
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

// One character of Tcl's UTF-8 at `c`: its code point and the bytes it
// takes. Tcl holds a character beyond U+FFFF either as four bytes or as a
// pair of three-byte surrogates; both read as the one code point.
struct Character {
    unsigned codePoint;
    int bytes;
};

Character characterAt(const char* c, const char* end) {
    Tcl_UniChar ch = 0;
    const int n = Tcl_UtfToUniChar(c, &ch);
    const auto b = [c](int i) { return static_cast<unsigned char>(c[i]); };
    if (b(0) >= 0xF0 && b(0) <= 0xF4 && end - c >= 4) {
        return {((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu),
                4};
    }
    const unsigned high = ch;
    if (high >= 0xD800 && high <= 0xDBFF && end - (c + n) >= 3) {
        Tcl_UniChar low = 0;
        const int m = Tcl_UtfToUniChar(c + n, &low);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            return {0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00u), n + m};
        }
    }
    return {high, n};
}

// Whether the side's encoding holds the one character of `length` bytes.
bool heldBy(Side side, const char* c, int length) {
    if (length == 1 && *c != '\0') {
        return true;
    }
    // Room for the bytes and the terminating null Tcl writes.
    char bytes[16];
    int read = 0;
    int written = 0;
    const int status = Tcl_UtfToExternal(nullptr, encodingOf(side), c, length, TCL_ENCODING_STOPONERROR,
                                         nullptr, bytes, sizeof bytes, &read, &written, nullptr);
    return status == TCL_OK && read == length && (side == Side::locale || written == 1);
}

String codePointText(unsigned codePoint) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", codePoint);
    return String(text);
}

// The text as a message can show it: a NUL and every character Windows-1252
// cannot hold as a "\u" escape ("\U" and eight digits past U+FFFF).
String shownText(const char* text, int length) {
    String shown;
    const char* end = text + length;
    for (const char* c = text; c < end;) {
        const Character ch = characterAt(c, end);
        if (ch.codePoint != 0 && heldBy(Side::windows, c, ch.bytes)) {
            shown += fromUtf(Side::windows, c, ch.bytes);
        } else {
            char escape[16];
            if (ch.codePoint > 0xFFFF) {
                std::snprintf(escape, sizeof escape, "\\U%08X", ch.codePoint);
            } else {
                std::snprintf(escape, sizeof escape, "\\u%04X", ch.codePoint);
            }
            shown += escape;
        }
        c += ch.bytes;
    }
    return shown;
}

// The same, with the stretches the locale holds and Windows-1252 does not
// as the person's runs.
LocalText shownAsWritten(const char* text, int length) {
    LocalText shown;
    const char* end = text + length;
    for (const char* c = text; c < end;) {
        const char* run = c;
        while (c < end) {
            const Character ch = characterAt(c, end);
            if (ch.codePoint == 0 || heldBy(Side::windows, c, ch.bytes) ||
                !heldBy(Side::locale, c, ch.bytes))
                break;
            c += ch.bytes;
        }
        if (c != run) {
            const int length = static_cast<int>(c - run);
            const String escaped = shownText(run, length);
            shown.runs.push_back({static_cast<int>(shown.shown.length()), static_cast<int>(escaped.length()),
                                  fromUtf(Side::locale, run, length)});
            shown.shown += escaped;
            continue;
        }
        const Character ch = characterAt(c, end);
        shown.shown += shownText(c, ch.bytes);
        c += ch.bytes;
    }
    return shown;
}

// The first character of the text that the side cannot hold, a NUL counted
// among them: its place (bytes and characters from the start) and what it
// is; false when there is none.
struct Refusal {
    int offset;
    int position;
    Character character;
};

bool firstRefused(Side side, const char* text, int length, Refusal& found) {
    const char* end = text + length;
    int position = 1;
    for (const char* c = text; c < end; ++position) {
        const Character ch = characterAt(c, end);
        if (ch.codePoint == 0 || !heldBy(side, c, ch.bytes)) {
            found = {static_cast<int>(c - text), position, ch};
            return true;
        }
        c += ch.bytes;
    }
    return false;
}

// The refused text as a message quotes it: at most `quotedCharacters`
// characters up to the one refused and, with `rest` set, as many after it
// (a NUL's word goes on behind it, and two words that differ only there
// must not read the same).
String quoted(const char* text, int length, const Refusal& refusal, bool rest) {
    const char* start = text;
    int characters = refusal.position;
    const char* whole = text + length;
    const char* end = text + refusal.offset + refusal.character.bytes;
    while (characters > quotedCharacters) {
        start += characterAt(start, end).bytes;
        --characters;
    }
    for (int after = 0; rest && end < whole && after < quotedCharacters; ++after)
        end += characterAt(end, whole).bytes;
    String shown = shownText(start, static_cast<int>(end - start));
    if (start != text)
        shown = String("...") + shown;
    return rest && end != whole ? shown + "..." : shown;
}

// Whether the side holds the text; posts the refusal naming its first
// character that cannot be held when not: 210141 for a NUL, else the
// side's own.
bool heldOrRefused(Side side, const char* text, int length) {
    if (isAscii(text, length)) {
        return true;
    }
    Refusal refusal{};
    if (!firstRefused(side, text, length, refusal)) {
        return true;
    }
    if (refusal.character.codePoint == 0) {
        currentExceptionHandler().add(ERROR, holdsNul) << quoted(text, length, refusal, true) << refusal.position;
    } else {
        const int number = side == Side::windows ? notWindowsText : notLocalText;
        currentExceptionHandler().add(ERROR, number)
            << quoted(text, length, refusal, false) << codePointText(refusal.character.codePoint)
            << refusal.position;
    }
    return false;
}

bool convertIfHeld(Side side, const char* text, int length, String& out) {
    if (!heldOrRefused(side, text, length)) {
        return false;
    }
    out = fromUtf(side, text, length);
    return true;
}

// Whether the side holds every word; the first it cannot hold posts its
// refusal.
bool allHeld(Side side, int count, Tcl_Obj* const words[]) {
    for (int i = 0; i < count; ++i) {
        int length = 0;
        const char* text = Tcl_GetStringFromObj(words[i], &length);
        if (!heldOrRefused(side, text, length)) {
            return false;
        }
    }
    return true;
}

// Every word in the side's encoding, appended to out, when the side holds
// them all; else out as it was after the first refusal.
bool convertAllIfHeld(Side side, int count, Tcl_Obj* const words[], std::vector<String>& out) {
    if (!allHeld(side, count, words)) {
        return false;
    }
    out.reserve(out.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        int length = 0;
        const char* text = Tcl_GetStringFromObj(words[i], &length);
        out.push_back(fromUtf(side, text, length));
    }
    return true;
}

// Tcl's encodings are there only once Tcl_FindExecutable has run.
bool encodingsStarted = false;

// The system's text as a file name: Windows-1252 read into Tcl's UTF-8 and
// written out in the locale's encoding, refused as a script's file name
// would be. Installed for the layers below the scripting host.
bool localNameOfWindows(const char* text, int length, String& out) {
    if (length >= 0 && isAscii(text, length) &&
        std::memchr(text, '\0', static_cast<size_t>(length)) == nullptr) {
        out = String(text, length);
        return true;
    }
    if (!encodingsStarted) {
        currentExceptionHandler().add(ERROR, noNameConversion) << String(text, length);
        return false;
    }
    Tcl_Obj* value = toUtf(Side::windows, text, length);
    Tcl_IncrRefCount(value);
    const bool held = fileNameText(value, out);
    Tcl_DecrRefCount(value);
    return held;
}

// A local name as a message shows it.
String shownOfLocal(const char* local) {
    if (!encodingsStarted)
        return String(local);
    Tcl_Obj* value = newTclLocal(local);
    Tcl_IncrRefCount(value);
    String shown = tclToShown(value);
    Tcl_DecrRefCount(value);
    return shown;
}

} // namespace

bool windowsText(Tcl_Obj* value, String& out) {
    int length = 0;
    const char* text = Tcl_GetStringFromObj(value, &length);
    return convertIfHeld(Side::windows, text, length, out);
}

bool windowsText(const char* text, String& out) {
    return convertIfHeld(Side::windows, text, static_cast<int>(std::strlen(text)), out);
}

bool windowsWords(int count, Tcl_Obj* const words[], std::vector<String>& out) {
    return convertAllIfHeld(Side::windows, count, words, out);
}

String tclToShown(const char* text) {
    return shownText(text, static_cast<int>(std::strlen(text)));
}

String tclToShown(Tcl_Obj* value) {
    int length = 0;
    const char* text = Tcl_GetStringFromObj(value, &length);
    return shownText(text, length);
}

LocalText tclToShownAsWritten(Tcl_Obj* value) {
    int length = 0;
    const char* text = Tcl_GetStringFromObj(value, &length);
    if (isAscii(text, length))
        return {String(text, length), {}};
    return shownAsWritten(text, length);
}

Tcl_Obj* newTclMessageText(const MessageTemplate& text) {
    if (text.localRuns().empty())
        return newTclString(text.text());
    Tcl_Obj* value = Tcl_NewObj();
    const auto append = [value](Tcl_Obj* part) {
        Tcl_IncrRefCount(part);
        Tcl_AppendObjToObj(value, part);
        Tcl_DecrRefCount(part);
    };
    text.forEachPart([&append](const String& system) { append(newTclString(system)); },
                     [&append](const LocalRun& run) { append(newTclLocal(run.local.chars())); });
    return value;
}

Tcl_Obj* newTclString(const char* text) {
    return toUtf(Side::windows, text, static_cast<int>(std::strlen(text)));
}

Tcl_Obj* newTclString(const String& text) {
    return newTclString(text.chars());
}

bool fileNameText(Tcl_Obj* value, String& out) {
    int length = 0;
    const char* text = Tcl_GetStringFromObj(value, &length);
    return convertIfHeld(Side::locale, text, length, out);
}

bool localWords(int count, Tcl_Obj* const words[], std::vector<String>& out) {
    return convertAllIfHeld(Side::locale, count, words, out);
}

bool fileNameText(const char* text, String& out) {
    return convertIfHeld(Side::locale, text, static_cast<int>(std::strlen(text)), out);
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
    if (isAscii(text, length) || !encodingsStarted) {
        return String(text, length);
    }
    Tcl_Obj* value = toUtf(Side::windows, text, length);
    Tcl_IncrRefCount(value);
    String local = tclToLocal(value);
    Tcl_DecrRefCount(value);
    return local;
}

void installTextConversions() {
    setConsoleConversion(localOfWindows);
    setLocalNameConversions(localNameOfWindows, shownOfLocal);
}

void noteTclEncodingsStarted() {
    encodingsStarted = true;
}

namespace {

// The codesets Tcl itself reads as Latin-1 (its choice when it knows none).
bool isLatin1Codeset(std::string codeset) {
    std::string plain;
    for (char c : codeset) {
        if (c != '-' && c != '_') {
            plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    for (const char* name : {"iso88591", "latin1", "l1", "ansix3.41968", "ascii", "usascii", "646", "cp819",
                             "ibm819"}) {
        if (plain == name) {
            return true;
        }
    }
    return false;
}

// The person's codeset where Tcl has none for it. A character the codeset
// holds is read and written as the locale writes it, through the C library's
// converter; a byte that is not valid there (or every byte beyond ASCII where
// the C library has no converter either) reads as a character of its own
// that no text of the suite holds (U+DC80 to U+DCFF, one for each byte) and
// goes back out as that byte, so every name on disk reaches its file again
// and the program's own conversions refuse it instead of taking it for a
// letter. A NUL as Tcl holds it (C0 80). A character the codeset cannot hold
// is unknown, or "?" where Tcl allows it.
constexpr unsigned firstByteCharacter = 0xDC00;

// No character of a codeset the C library converts takes more bytes, nor
// more of Tcl's UTF-8 than the room for one.
constexpr int longestCharacter = 8;
constexpr int tclCharacterRoom = 64;

struct LocaleCodec {
    iconv_t toUtf8 = iconv_t(-1);
    iconv_t fromUtf8 = iconv_t(-1);
    // Whether the codeset's bytes below 0x80 are ASCII, as every codeset a
    // locale is made with should have them.
    bool asciiSame = true;
    Tcl_Encoding utf8 = nullptr;

    bool converts() const { return toUtf8 != iconv_t(-1); }
};

LocaleCodec localeCodec;

// Converts the whole of `in` through the converter from its initial state,
// pending output flushed; false with errno when it cannot. Each character is
// converted on its own so that what Tcl counts and keeps between calls is
// all there is of the conversion's state.
bool convertAlone(iconv_t converter, const char* in, size_t inLength, char* out,
                  size_t& outLength) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* from = const_cast<char*>(in);
    size_t fromLeft = inLength;
    char* to = out;
    size_t toLeft = outLength;
    if (iconv(converter, &from, &fromLeft, &to, &toLeft) == size_t(-1) ||
        iconv(converter, nullptr, nullptr, &to, &toLeft) == size_t(-1))
        return false;
    outLength -= toLeft;
    return true;
}

enum class Decoded { character, invalid, incomplete };

// The one character of the codeset at `src` in Tcl's UTF-8 (`tcl`, its
// length and the characters Tcl counts in it) and the bytes it took.
Decoded decodeOne(const char* src, int available, bool atEnd, char* tcl, int& tclLength,
                  int& tclChars, int& used) {
    if (!localeCodec.converts())
        return Decoded::invalid;
    char utf8[32];
    for (int n = 1; n <= available && n <= longestCharacter; ++n) {
        size_t length = sizeof utf8;
        if (convertAlone(localeCodec.toUtf8, src, static_cast<size_t>(n), utf8, length)) {
            int read = 0;
            Tcl_ExternalToUtf(nullptr, localeCodec.utf8, utf8, static_cast<int>(length),
                              TCL_ENCODING_START | TCL_ENCODING_END, nullptr, tcl, tclCharacterRoom,
                              &read, &tclLength, &tclChars);
            used = n;
            return Decoded::character;
        }
        if (errno != EINVAL)
            return Decoded::invalid;
    }
    return available < longestCharacter && !atEnd ? Decoded::incomplete : Decoded::invalid;
}

// Room is left as Tcl's own converters leave it: a character is begun only
// while TCL_UTF_MAX bytes remain, for Tcl's channels size what they hand
// over by that rule and take back what they were not meant to get.
int localeToUtf(ClientData, const char* src, int srcLen, int flags, Tcl_EncodingState*, char* dst,
                int dstLen, int* srcRead, int* dstWrote, int* dstChars) {
    int result = TCL_OK;
    int read = 0;
    int wrote = 0;
    int chars = 0;
    const int limit = (flags & TCL_ENCODING_CHAR_LIMIT) ? *dstChars : INT_MAX;
    const int lastStart = dstLen - TCL_UTF_MAX;
    while (read < srcLen && chars < limit) {
        if (wrote > lastStart) {
            result = TCL_CONVERT_NOSPACE;
            break;
        }
        const auto byte = static_cast<unsigned char>(src[read]);
        char tcl[tclCharacterRoom];
        int length = 0;
        int counted = 1;
        int used = 1;
        Decoded decoded = Decoded::character;
        if (byte == 0 && localeCodec.asciiSame) {
            tcl[0] = static_cast<char>(0xC0);
            tcl[1] = static_cast<char>(0x80);
            length = 2;
        } else if (byte < 0x80 && localeCodec.asciiSame) {
            tcl[0] = static_cast<char>(byte);
            length = 1;
        } else {
            decoded = decodeOne(src + read, srcLen - read, (flags & TCL_ENCODING_END) != 0, tcl,
                                length, counted, used);
        }
        if (decoded == Decoded::incomplete) {
            result = TCL_CONVERT_MULTIBYTE;
            break;
        }
        if (decoded == Decoded::invalid) {
            // Every byte has its character, so no flag stops here.
            const unsigned ch = firstByteCharacter + byte;
            tcl[0] = static_cast<char>(0xE0 | (ch >> 12));
            tcl[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            tcl[2] = static_cast<char>(0x80 | (ch & 0x3F));
            length = 3;
            counted = 1;
            used = 1;
        }
        if (wrote + length > dstLen) {
            result = TCL_CONVERT_NOSPACE;
            break;
        }
        std::memcpy(dst + wrote, tcl, static_cast<size_t>(length));
        wrote += length;
        read += used;
        chars += counted;
    }
    *srcRead = read;
    *dstWrote = wrote;
    *dstChars = chars;
    return result;
}

// The code point as standard UTF-8, for the C library's converter.
size_t standardUtf8(unsigned codePoint, char* out) {
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

// The codeset's bytes of one code point; false when it holds none.
bool encodeOne(unsigned codePoint, char* out, size_t& length) {
    if (codePoint == 0 || (codePoint < 0x80 && localeCodec.asciiSame)) {
        out[0] = static_cast<char>(codePoint);
        length = 1;
        return true;
    }
    if (codePoint >= firstByteCharacter + 0x80 && codePoint <= firstByteCharacter + 0xFF) {
        out[0] = static_cast<char>(codePoint - firstByteCharacter);
        length = 1;
        return true;
    }
    if (!localeCodec.converts())
        return false;
    char utf8[4];
    return convertAlone(localeCodec.fromUtf8, utf8, standardUtf8(codePoint, utf8), out, length);
}

// Whether the text ends inside a character, or between the halves of a pair
// Tcl holds as two surrogates.
bool endsInside(const char* c, int available) {
    if (!Tcl_UtfCharComplete(c, available))
        return true;
    const auto b = [c](int i) { return static_cast<unsigned char>(c[i]); };
    return available < 6 && available >= 3 && b(0) == 0xED && (b(1) & 0xF0) == 0xA0;
}

int localeFromUtf(ClientData, const char* src, int srcLen, int flags, Tcl_EncodingState*, char* dst,
                  int dstLen, int* srcRead, int* dstWrote, int* dstChars) {
    int result = TCL_OK;
    int read = 0;
    int wrote = 0;
    int chars = 0;
    while (read < srcLen) {
        if (!(flags & TCL_ENCODING_END) && endsInside(src + read, srcLen - read)) {
            result = TCL_CONVERT_MULTIBYTE;
            break;
        }
        const Character ch = characterAt(src + read, src + srcLen);
        char bytes[32];
        size_t length = sizeof bytes;
        if (!encodeOne(ch.codePoint, bytes, length)) {
            if (flags & TCL_ENCODING_STOPONERROR) {
                result = TCL_CONVERT_UNKNOWN;
                break;
            }
            bytes[0] = '?';
            length = 1;
        }
        if (wrote + static_cast<int>(length) > dstLen) {
            result = TCL_CONVERT_NOSPACE;
            break;
        }
        std::memcpy(dst + wrote, bytes, length);
        wrote += static_cast<int>(length);
        read += ch.bytes;
        chars += ch.bytes > 4 ? 2 : 1;
    }
    *srcRead = read;
    *dstWrote = wrote;
    *dstChars = chars;
    return result;
}

// Opens the C library's converters for the codeset; none where it has none.
void openLocaleCodec(const std::string& codeset) {
    localeCodec.utf8 = Tcl_GetEncoding(nullptr, "utf-8");
    localeCodec.toUtf8 = iconv_open("UTF-8", codeset.c_str());
    localeCodec.fromUtf8 = iconv_open(codeset.c_str(), "UTF-8");
    if (localeCodec.toUtf8 == iconv_t(-1) || localeCodec.fromUtf8 == iconv_t(-1) ||
        localeCodec.utf8 == nullptr) {
        if (localeCodec.toUtf8 != iconv_t(-1))
            iconv_close(localeCodec.toUtf8);
        if (localeCodec.fromUtf8 != iconv_t(-1))
            iconv_close(localeCodec.fromUtf8);
        localeCodec.toUtf8 = localeCodec.fromUtf8 = iconv_t(-1);
        return;
    }
    for (int byte = 1; byte < 0x80 && localeCodec.asciiSame; ++byte) {
        const char in = static_cast<char>(byte);
        char out[16];
        size_t length = sizeof out;
        localeCodec.asciiSame =
            convertAlone(localeCodec.toUtf8, &in, 1, out, length) && length == 1 && out[0] == in;
    }
}

} // namespace

bool guardUnknownLocaleCodeset() {
    Tcl_DString chosen;
    Tcl_GetEncodingNameFromEnvironment(&chosen);
    const bool fellBack = std::strcmp(Tcl_DStringValue(&chosen), "iso8859-1") == 0;
    Tcl_DStringFree(&chosen);
    const std::string codeset = platform::localeCodeset();
    if (!fellBack || codeset.empty() || isLatin1Codeset(codeset)) {
        return false;
    }
    openLocaleCodec(codeset);
    // Named after the codeset where it is read as the locale writes it.
    static std::string name;
    name = "bytes-of-unknown-locale";
    if (localeCodec.converts()) {
        name.clear();
        for (char c : codeset)
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const Tcl_EncodingType type = {name.c_str(), localeToUtf, localeFromUtf, nullptr, nullptr, 1};
    Tcl_CreateEncoding(&type);
    Tcl_SetSystemEncoding(nullptr, type.encodingName);
    if (localeCodec.converts())
        return false;
    currentExceptionHandler().add(WARNING, unknownCodeset) << codeset.c_str();
    return true;
}
