// Word lists of module properties: see TextLine.h.
#include "custom/TextLine.h"

// Splits a text into words at spaces, with double quotes keeping a phrase together; the default
// constructor delegates, so an empty line gets the same settings.
TextLine::TextLine() : TextLine(String()) {}

TextLine::TextLine(const String& text) : SpecString(text) {
    setSeparator(' ');
    setQuote('"');
}

String TextLine::field(int i) const {
    const String text = SpecString::field(i);
    const int length = text.length();
    // Strips one enclosing pair of quotes: "a b" in quotes gives a b. The length test keeps a lone
    // quote from counting as both ends.
    if (length >= 2 && text[0] == '"' && text[length - 1] == '"')
        return String(text.chars() + 1, length - 2);
    return text;
}
