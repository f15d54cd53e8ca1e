// The installed conversions of names between the system's text and the
// locale's encoding.
#include "foundation/LocalNames.h"

namespace {
LocalNameConversion installedToLocal = nullptr;
ShownConversion installedShown = nullptr;
} // namespace

void setLocalNameConversions(LocalNameConversion toLocal, ShownConversion shown) {
    installedToLocal = toLocal;
    installedShown = shown;
}

bool localNameOf(const String& text, String& out) {
    if (installedToLocal == nullptr) {
        out = text;
        return true;
    }
    return installedToLocal(text.chars(), static_cast<int>(text.length()), out);
}

String shownLocalName(const char* local) {
    return installedShown != nullptr ? installedShown(local) : String(local);
}
