// `CustomizeObject`, one entry of a customization file: a name, the script
// class of the object made from it, that object's attribute values, the
// scope lists that restrict where it is in force, and its flags. An entry is
// read from keyword/value words; what it means is left to derived kinds.
#pragma once

#include "foundation/BitSet.h"
#include "foundation/RTTI.h"
#include "foundation/String.h"

#include <tcl.h>

#include <vector>

class CustomizeHandler;
class LevelPath;
class ModuleSpec;
class TclClass;
class TclObject;

class CustomizeObject : public virtual RTTI {
public:
    CustomizeObject();
    CustomizeObject(const CustomizeObject&) = delete;
    CustomizeObject& operator=(const CustomizeObject&) = delete;
    // Leaves its owner's lists; the scope lists go with it.
    ~CustomizeObject() override;
    void* castTo(const std::type_info& type) override;

    // Whether the entry is in force at the path.
    virtual int appliesTo(const LevelPath& path) = 0;
    // Makes the entry's script object through the class from {class, "new",
    // name}; null, with the messages posted, when it cannot.
    virtual TclObject* createSpec(TclClass* cls, int objc, Tcl_Obj* const objv[]) = 0;
    // The text under which the entry competes with those of other levels.
    virtual String key() const = 0;

    // 1 when the keyword is one of the entry's own ("name", "type", "scope",
    // "visible", "objSpec", "readOnly", "unregister"), else 0.
    int setKeyword(const char* keyword, const char* value);
    // 1 when every scope list down to the path's level admits the client
    // context's project name, configuration name, phase type and system
    // type; an unrestricted entry passes everywhere.
    int scopeMatches(const LevelPath& path) const;
    // The entry's script object, made and given the attribute values of
    // `objSpec`; null after the messages saying why.
    TclObject* makeSpec();
    // Moves the entry into the new owner's active list.
    void setOwner(CustomizeHandler* handler);
    void setModule(ModuleSpec* record) { module = record; }
    // Five flags (a flag beginning with "0" clears its level's bit); any
    // other count, or a text that is no list, changes nothing.
    void setVisible(const char* text);
    // The made object no longer points back here.
    void detachSpec();

    String name, type, objSpec;
    BitSet visible{5};
    int level = 0;
    int readOnly = 0;
    int unrestricted = 1;
    String visibleText{"1 1 1 1 1"};
    int unregister = 0;
    ModuleSpec* module = nullptr;
    std::vector<std::vector<String>> scope;
    TclObject* specObject = nullptr;
    CustomizeHandler* owner = nullptr;
};
