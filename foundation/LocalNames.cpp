// The installed conversions of names between the system's text and the
// locale's encoding.
#include "foundation/LocalNames.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/LocalText.h"

namespace {
constexpr int noNameConversion = 210145;
LocalNameConversion installedToLocal = nullptr;
ShownConversion installedShown = nullptr;
} // namespace

void setLocalNameConversions(LocalNameConversion toLocal, ShownConversion shown) {
    installedToLocal = toLocal;
    installedShown = shown;
}

bool localNameOf(const String& text, String& out) {
    if (installedToLocal == nullptr) {
        // Plain ASCII is the same name in every encoding; any other would
        // be a wrong name on disk.
        const char* chars = text.chars();
        const unsigned length = text.length();
        for (unsigned i = 0; i < length; ++i) {
            const auto c = static_cast<unsigned char>(chars[i]);
            if (c >= 0x80) {
                currentExceptionHandler().add(ERROR, noNameConversion) << text;
                return false;
            }
        }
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
