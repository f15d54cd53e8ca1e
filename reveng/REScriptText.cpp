/*
 * Turns free texts and numbers of a model into pieces of a Tcl script. The escaping sits in
 * tclQuote, which works byte by byte; scriptWord calls it only for words that cannot stand bare,
 * and traceText goes over its result again for the braces.
 */
#include "reveng/REScriptText.h"

#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>

String tclQuote(const String& text, int escapeControls, int addQuotes) {
    static const char controls[] = "abtnvfr";
    String out;
    if (addQuotes)
        out += '"';
    for (unsigned i = 0; i < text.length(); ++i) {
        const char c = text[i];
        const unsigned char code = static_cast<unsigned char>(c);
        if (escapeControls && code >= 7 && code <= 13) {
            out += '\\';
            // Newline is 10, so index 3 picks 'n'.
            out += controls[code - 7];
            continue;
        }
        if (c == '"' || c == '$' || c == '[' || c == '\\')
            out += '\\';
        out += c;
    }
    if (addQuotes)
        out += '"';
    return out;
}

String scriptWord(const String& text) {
    // Empty text is not plain: it becomes a pair of quotes, so the command keeps its word count.
    bool plain = text.length() > 0;
    for (unsigned i = 0; plain && i < text.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        plain = c > ' ' && c != 127 && !std::strchr("\"$[]{}\\;#", c);
    }
    return plain ? text : tclQuote(text, 1, 1);
}

String traceText(const String& text) {
    // Braces come second; escaped first, their backslashes would themselves be doubled by
    // tclQuote.
    const String quoted = tclQuote(text, 1, 0);
    String out;
    for (unsigned i = 0; i < quoted.length(); ++i) {
        if (quoted[i] == '{' || quoted[i] == '}')
            out += '\\';
        out += quoted[i];
    }
    return out;
}

String commentText(const String& text) {
    String out = text;
    for (unsigned i = 0; i < out.length(); ++i)
        if (out[i] == '\n' || out[i] == '\r')
            out[i] = ' ';
    return out;
}

String scriptNumber(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str().c_str();
}
