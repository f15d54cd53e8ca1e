// `LangTable`, the base of the four type tables. A table is loaded once, at
// its first lookup, in layers: the installation's file, the same file of
// each selected module, then the custom file of each repository level of the
// client context's path from the project down to the system version. Every
// layer is read into the same dictionaries, so a later layer's entry replaces
// an earlier one of the same key and leaves the others.
#pragma once

#include "foundation/PathName.h"
#include "foundation/RTTI.h"
#include "foundation/String.h"

class LangTable : public virtual RTTI {
public:
    LangTable() = default;
    LangTable(const LangTable&) = delete;
    LangTable& operator=(const LangTable&) = delete;
    ~LangTable() override;
    void* castTo(const std::type_info& type) override;

    // Reads one layer's file into the table; a failure leaves its messages
    // and what was read before it.
    virtual void readFile(const PathName& path) = 0;

    // Loads the file (base name `name`, extension `type`) of every layer,
    // unless the table is loaded already. Nothing is answered: what went
    // wrong stays in the process-wide handler. The load ends after the first
    // file read while the handler holds any message (also one from before
    // the load), and at a level whose custom file cannot be copied.
    void load(const String& name, const String& type);

    // 1 from the moment the load begins, for the table's whole life.
    int loaded = 0;
};
