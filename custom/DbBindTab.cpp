// The database bindings: see DbBindTab.h.
#include "custom/DbBindTab.h"

#include "custom/TclDbBinding.h"
#include "custom/TypeTableFile.h"

namespace {

// Keeps one binding for each key, filled by readFile and looked up by getBinding after loading.
// Whenever the table gives up a binding, on replacement or destruction, letGo decides between
// releasing a script object and deleting a plain one.
const char* const fileWord = "db_binding";

// A script's binding stays for the script; one without a script object
// (no class registered) is nobody else's.
void letGo(DbBinding* binding) {
    if (auto* script = dynamic_cast<TclDbBinding*>(binding))
        script->release();
    else
        delete binding;
}

} // namespace

DbBindTab::DbBindTab() : bindings(hashString, 2) {}

DbBindTab::~DbBindTab() {
    DictIter<String, DbBinding> entries(bindings);
    for (Assoc<String, DbBinding>* entry = entries.first(); entry; entry = entries.next())
        letGo(entry->value);
    bindings.clear(1);
}

void* DbBindTab::castTo(const std::type_info& type) {
    return RTTI::castThrough<DbBindTab, LangTable>(this, type);
}

DbBinding* DbBindTab::getBinding(const String& key) {
    load(fileWord, fileWord);
    return bindings.find(key);
}

void DbBindTab::readFile(const PathName& path) {
    readTypeTableFile(path, "db_binding.db_binding", [this](CustomInput& in) {
        String key, binding, format;
        in >> key >> binding >> format;
        // Checked before anything is made, so an incomplete record leaves an earlier binding of
        // its key in place.
        if (in.fail())
            return false;
        DbBinding* made = TclDbBinding::make();
        made->binding = binding;
        made->format = format;
        // The old binding is let go first, because put would leave no pointer to it.
        if (DbBinding* replaced = bindings.find(key))
            letGo(replaced);
        bindings.put(key, made);
        return true;
    });
}
