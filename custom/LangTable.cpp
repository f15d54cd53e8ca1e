// The layered load of the type tables: see LangTable.h.
#include "custom/LangTable.h"

#include "context/ClientContext.h"
#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/FileOperations.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/Location.h"
#include "foundation/TemporaryFiles.h"

namespace {

// Custom files of the type tables live in the location "etc".
const char* const locationWord = "etc";

// The repository levels that keep custom files: project, configuration
// version, phase version, system version.
constexpr int firstCustomLevel = 2;
constexpr int lastCustomLevel = 5;

bool messagesPending() {
    return currentExceptionHandler().count() > 0;
}

PathName installationFile(const String& name, const String& type) {
    const K5Var* home = globalEnvironment().find(K5_home);
    const Location etc = Location(home ? home->value : String()) + Location("etc");
    return PathName(etc, name, type);
}

} // namespace

LangTable::~LangTable() = default;

void* LangTable::castTo(const std::type_info& type) {
    return RTTI::castThrough<LangTable, RTTI>(this, type);
}

void LangTable::load(const String& name, const String& type) {
    if (loaded)
        return;
    // Set first: a load that ends early still counts, and never runs again.
    loaded = 1;

    const PathName installed = installationFile(name, type);
    if (fileExists(installed.fullName()) != 0) {
        readFile(installed);
        if (messagesPending())
            return;
    }

    ClientContext* context = ClientContext::global();
    for (int level = firstCustomLevel; level <= lastCustomLevel; ++level) {
        if (context->currentLevel() < level ||
            !context->customFileExistsAt(level, name, type, locationWord))
            continue;
        const PathName copy = temporaryFileName();
        context->downLoadCustomFileAt(level, name, type, locationWord, copy);
        // The copy goes whether or not it is read: its name alone made it.
        if (messagesPending()) {
            removeFile(copy, 1);
            return;
        }
        readFile(copy);
        removeFile(copy, 1);
    }
}
