#include "reveng/RELanguageTypes.h"

bool RELanguageTypes::standardTypeOf(const String&, String&) {
    return false;
}
