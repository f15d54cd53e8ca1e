// `DbBindTab`, the table of database bindings ("db_binding"): for a key, a
// `DbBinding` with a binding and a format text. The bindings are script
// objects that outlive the table: destroying the table, or a later layer's
// binding of the same key, only lets go of them, and a script deletes them.
#pragma once

#include "custom/DbBinding.h"
#include "custom/LangTable.h"
#include "foundation/Dictionary.h"

class DbBindTab : public LangTable {
public:
    DbBindTab();
    // Lets go of every binding it holds.
    ~DbBindTab() override;
    void* castTo(const std::type_info& type) override;

    // The binding of the key, or null; loads the table first. The key is
    // taken as it is, not parsed.
    DbBinding* getBinding(const String& key);

    // Key, binding and format a record; a bad one posts the reader's
    // messages and ERROR 316001 ("db_binding.db_binding").
    void readFile(const PathName& path) override;

    Dictionary<String, DbBinding> bindings;
};
