// `TclDocStructure` and `TclDocComponent`: a document structure and its
// sections that are script objects of the classes "DocStructure" and
// "DocComponent". The structure's row factory makes every loaded row a
// script object; the structure owns them and destroys them with its content.
#pragma once

#include "print/DocStructure.h"
#include "script/TclObject.h"

class TclDocStructure : public DocStructure, public TclObject {
public:
    TclDocStructure(TclClass* cls, const char* objectName);
    // The script destructor and the command go first, then the content.
    ~TclDocStructure() override;

    FIRow* makeRow(const Row& handle, int copy) override;

    // The object of that name: null after 210036, or 210037 (name,
    // "DocStructure").
    static TclDocStructure* find(const char* objectName);

    static TclClass* tclClass;
};

class TclDocComponent : public DocComponent, public TclObject {
public:
    // A row of a load.
    TclDocComponent(TclClass* cls, const char* objectName, FIFileInfo* fileInfo, const Row& handle,
                    int copy);
    // A new local section.
    TclDocComponent(TclClass* cls, const char* objectName, FIFileInfo* fileInfo);
    // The script destructor and the command go first; the row then leaves
    // its matrix, so that an unload never meets it again.
    ~TclDocComponent() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    static TclDocComponent* find(const char* objectName);

    static TclClass* tclClass;
};
