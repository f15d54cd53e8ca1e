// Modules and their properties: see ModuleDefinition.h.
#include "custom/ModuleDefinition.h"

#include "custom/TextLine.h"
#include "foundation/CustomInputFile.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/PathName.h"
#include "script/BackgroundError.h"
#include "script/TclClass.h"
#include "script/TclCtor.h"
#include "script/TclErrorStack.h"

namespace {

// Reads a module's property file into a dictionary of heap-allocated texts when a question first
// needs it, and answers later questions from memory. The named getters go through propertyOf to
// getProperty, which, like getProperties, first passes ensureProperties; that one calls
// readProperties and sets propertiesLoaded_ only on success. The setters do not reset that flag,
// so name and directory must be in place before the first question. makeTclSpec turns a definition
// into a new Tcl object that reads the file for itself.
constexpr int noSuchClass = 221009;
constexpr int readerFailed = 221011;
constexpr int foreignName = 221013;
constexpr int refusedKey = 221014;

const char* const propertiesName = "properties";

String lowered(const String& text) {
    String copy = text;
    copy.toLower();
    return copy;
}

} // namespace

ModuleSpec::ModuleSpec() : properties_(hashString, 2) {}

ModuleSpec::ModuleSpec(const String& name, int selectState, const Location& path)
    : name_(name), selectState_(selectState), path_(path), properties_(hashString, 2) {}

ModuleSpec::~ModuleSpec() {
    properties_.clear(2);
}

void* ModuleSpec::castTo(const std::type_info& type) {
    return RTTI::castThrough<ModuleSpec, RTTI>(this, type);
}

int ModuleSpec::readProperties() {
    properties_.clear(2);
    const PathName file(path_, propertiesName, propertiesName);
    CustomInputFile in(String(file.fullName()));
    // A file that cannot be opened counts as a module without properties: ensureProperties takes
    // the 0 as loaded, so this object does not look for the file again.
    if (!in.good() && !in.eof())
        return 0;
    ExceptionHandler& handler = currentExceptionHandler();
    while (in.good()) {
        String key, value;
        in >> key >> CustomInput::optionalFields >> value;
        if (in.fail())
            break;
        const int line = in.position().line;
        // The file may repeat the module's name in any letter case but not claim another: for a
        // module Weld, "weld" passes and "Bolt" is refused.
        if (key == "name" && lowered(value) != lowered(name_)) {
            handler.add(ERROR, foreignName) << line << value;
            return 1;
        }
        if (key == "selectState" || key == "path") {
            handler.add(ERROR, refusedKey) << line << key;
            return 1;
        }
        in >> CustomInput::endRecord;
        if (in.fail())
            break;
        // The values are owned pointers, so the text of a repeated key is freed before put
        // replaces it; the later record counts.
        if (String* old = properties_.find(key))
            delete old;
        properties_.put(key, new String(value));
    }
    if (in.fail()) {
        handler.add(ERROR, readerFailed) << propertiesName << in.position().line;
        return 1;
    }
    return 0;
}

bool ModuleSpec::ensureProperties() {
    if (propertiesLoaded_ != 0)
        return true;
    if (readProperties() != 0) {
        // Records before the bad one are already stored; dropping them keeps a half-read file from
        // answering.
        properties_.clear(2);
        if (currentExceptionHandler().count() > 0) {
            reportMessagesToTcl();
            reportBackgroundError();
        }
        return false;
    }
    propertiesLoaded_ = 1;
    return true;
}

const String* ModuleSpec::getProperty(const String& key) {
    return ensureProperties() ? properties_.find(key) : nullptr;
}

std::vector<String> ModuleSpec::getProperties() {
    std::vector<String> pairs;
    if (!ensureProperties())
        return pairs;
    DictIter<String, String> walk(properties_);
    for (Assoc<String, String>* entry = walk.first(); entry != nullptr; entry = walk.next()) {
        // Keys and values alternate: two properties give four elements, the keys at 0 and 2, the
        // values at 1 and 3.
        pairs.push_back(entry->key);
        pairs.push_back(*entry->value);
    }
    return pairs;
}

namespace {
String propertyOf(ModuleSpec& module, const char* key) {
    const String* value = module.getProperty(key);
    return value != nullptr ? *value : String();
}
} // namespace

String ModuleSpec::version() {
    return propertyOf(*this, "version");
}
String ModuleSpec::longName() {
    return propertyOf(*this, "longName");
}
String ModuleSpec::type() {
    return propertyOf(*this, "type");
}
String ModuleSpec::requiredModules() {
    return propertyOf(*this, "requiredModules");
}
String ModuleSpec::requiredModuleTypes() {
    return propertyOf(*this, "requiredModuleTypes");
}
String ModuleSpec::conflictingModules() {
    return propertyOf(*this, "conflictingModules");
}
String ModuleSpec::conflictingModuleTypes() {
    return propertyOf(*this, "conflictingModuleTypes");
}

std::vector<String> ModuleSpec::words(const String& text) {
    std::vector<String> out;
    const TextLine line(text);
    for (int i = 0; i < line.fieldCount(); ++i) {
        const String word = line.field(i);
        // Empty fields are dropped, so an absent property, which arrives as the empty text, gives
        // no words.
        if (word.length() > 0)
            out.push_back(word);
    }
    return out;
}

TclObject* ModuleSpec::makeTclSpec() const {
    TclClass* cls = TclClass::find("ModuleSpec", true);
    if (cls == nullptr || cls->constructor() == nullptr) {
        currentExceptionHandler().add(ERROR, noSuchClass) << "ModuleSpec" << name_;
        return nullptr;
    }
    Tcl_Obj* words[2] = {Tcl_NewStringObj("ModuleSpec", -1), Tcl_NewStringObj("new", -1)};
    // New Tcl values start without a reference; these keep both words alive throughout create, and
    // the loop after it gives them back.
    for (Tcl_Obj* word : words)
        Tcl_IncrRefCount(word);
    TclObject* made = cls->constructor()->create(cls, 2, words);
    for (Tcl_Obj* word : words)
        Tcl_DecrRefCount(word);
    auto* module = dynamic_cast<ModuleSpec*>(made);
    if (module != nullptr) {
        module->setName(name_);
        module->setSelectState(selectState_);
        module->setPath(path_);
    }
    return made;
}
