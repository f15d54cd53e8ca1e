// The name stretch of an item reference: see NameStretch.h.
#include "content/NameStretch.h"

#include "foundation/CharacterClass.h"

String withoutSpace(const String& text) {
    // Most names hold neither space nor NUL: they share the text's body.
    unsigned kept = 0;
    while (kept < text.length() && text[kept] != '\0' && !isLocaleSpace(text[kept]))
        ++kept;
    if (kept == text.length())
        return text;
    String result;
    for (unsigned i = 0; i < text.length(); ++i)
        if (!isLocaleSpace(text[i]))
            result += text[i];
    return result;
}

void cutNameStretch(const String& text, int nameBegin, int nameLength, String& spacedName,
                    String& name) {
    spacedName = String();
    name = String();
    const int length = static_cast<int>(text.length());
    if (nameBegin < -1 || nameLength < -1)
        return;
    const int begin = nameBegin == -1 ? 0 : nameBegin;
    if (begin >= length)
        return;
    // From here 0 <= begin < length: the rest cannot overflow.
    const int count = nameLength == -1 ? length - begin : nameLength;
    if (count > length - begin)
        return;
    spacedName = String(text.chars() + begin, count);
    name = withoutSpace(spacedName);
}
