// The layered load of the type tables: see LangTable.h.
#include "custom/LangTable.h"

#include "context/ClientContext.h"
#include "custom/InstallationFile.h"
#include "custom/ModuleHandler.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/FileOperations.h"
#include "foundation/MessageMark.h"
#include "foundation/TemporaryFiles.h"

namespace {

// Custom files of the type tables live in the location "etc".
const char* const locationWord = "etc";

// The repository levels that keep custom files: project, configuration
// version, phase version, system version.
constexpr int firstCustomLevel = 2;
constexpr int lastCustomLevel = 5;

// The module layers, in the order of the module set of a module handler
// brought to the client context for this load only; false when the load
// ends.
bool readModuleLayers(LangTable& table, const String& name, const String& type) {
    ModuleHandler modules;
    modules.setCurrentContext();
    CVList<PathName> files = modules.getSelectedFiles(locationWord, name, type);
    bool going = true;
    for (int i = 0; i < files.count() && going; ++i) {
        table.readFile(*files[i]);
        going = !commandHasErrors();
    }
    files.deleteAll();
    return going;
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

    const PathName installed = installationEtcFile(name, type);
    if (fileExists(installed.fullName()) != 0) {
        readFile(installed);
        if (commandHasErrors())
            return;
    }
    if (!readModuleLayers(*this, name, type))
        return;

    ClientContext* context = ClientContext::global();
    for (int level = firstCustomLevel; level <= lastCustomLevel; ++level) {
        if (context->currentLevel() < level ||
            !context->customFileExistsAt(level, name, type, locationWord))
            continue;
        const PathName copy = temporaryFileName();
        context->downLoadCustomFileAt(level, name, type, locationWord, copy);
        // The copy goes whether or not it is read: its name alone made it.
        if (commandHasErrors()) {
            removeFile(copy, 1);
            return;
        }
        readFile(copy);
        removeFile(copy, 1);
    }
}
