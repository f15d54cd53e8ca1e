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

LocalText shownLocalName(const char* local) {
    String shown = installedShown != nullptr ? installedShown(local) : String(local);
    if (*local == '\0')
        return {shown, {}};
    const int length = static_cast<int>(shown.length());
    return {shown, {{0, length, String(local)}}};
}
