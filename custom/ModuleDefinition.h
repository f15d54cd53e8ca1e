// `ModuleSpec`: one module, a directory that extends the installation: its
// name, whether it is switched on, its directory, and the properties it
// declares in <directory>/properties.properties, read at the first question
// that needs them. A bad properties file is reported at once as a
// background error and read again at the next question.
#pragma once

#include "custom/NativeHold.h"
#include "foundation/Dictionary.h"
#include "foundation/Location.h"
#include "foundation/RTTI.h"
#include "foundation/String.h"

#include <cstddef>
#include <vector>

class TclObject;

class ModuleSpec : public virtual RTTI, public NativeHold {
public:
    // Empty name, switched on, directory ".", no properties.
    ModuleSpec();
    ModuleSpec(const String& name, int selectState, const Location& path);
    ModuleSpec(const ModuleSpec&) = delete;
    ModuleSpec& operator=(const ModuleSpec&) = delete;
    ~ModuleSpec() override;
    void* castTo(const std::type_info& type) override;

    const String& name() const { return name_; }
    int selectState() const { return selectState_; }
    const Location& path() const { return path_; }
    void setName(const String& name) { name_ = name; }
    void setSelectState(int state) { selectState_ = state; }
    void setPath(const Location& path) { path_ = path; }

    // The value of the property, or null (also when the file is bad).
    const String* getProperty(const String& key);
    // Key and value of every property in turn; empty when the file is bad.
    std::vector<String> getProperties();

    // The property of that name, the empty text when absent.
    String version();
    String longName();
    String type();
    String requiredModules();
    String requiredModuleTypes();
    String conflictingModules();
    String conflictingModuleTypes();

    // The non-empty words of a word-list property.
    static std::vector<String> words(const String& text);

    // A new Tcl "ModuleSpec" object with this module's name, select state and
    // directory, made as "ModuleSpec new" makes one; null after 221009 when
    // the class does not exist, or after the constructor's messages.
    TclObject* makeTclSpec() const;

    // Where the module stands among the members of a set that a handler
    // is building: the handler's own bookkeeping.
    std::size_t setSlot = 0;

private:
    // Reads the properties unless they are loaded; false when the file was
    // bad (already reported).
    bool ensureProperties();
    // 0, or 1 after posting why the file is bad.
    int readProperties();

    int propertiesLoaded_ = 0;
    String name_;
    int selectState_ = 1;
    Location path_;
    Dictionary<String, String> properties_;
};
