// The customization entry: see CustomizeObject.h.
#include "custom/CustomizeObject.h"

#include "context/ClientContext.h"
#include "context/LevelPath.h"
#include "custom/CustomizationLevels.h"
#include "custom/CustomizeHandler.h"
#include "custom/ObjectHolder.h"
#include "custom/SplitList.h"
#include "foundation/ExceptionHandler.h"
#include "repository/Config.h"
#include "repository/ConfigVersion.h"
#include "repository/Phase.h"
#include "repository/PhaseVersion.h"
#include "repository/Project.h"
#include "repository/System.h"
#include "repository/SystemVersion.h"
#include "script/TclClass.h"
#include "script/TclText.h"
#include "script/TclWords.h"

#include <cstdlib>
#include <cstring>

namespace {

// Holds one customization entry from reading to use. Keyword/value words fill its fields through
// setKeyword, scopeMatches compares its scope lists with the client context, and makeSpec builds
// the script object and applies the attribute values. Entry and script object can point at each
// other, and the owning handler lists the entry, so the destructor undoes both links.
constexpr int noClass = 221009;
constexpr int badObjSpec = 221007;
constexpr int scopeLevels = 4;

// The leading decimal digits of the text; none give 0.
int leadingNumber(const char* text) {
    // Flag values go through here, so "1" and "1x" switch a flag on, while "yes" reads as 0 and
    // leaves it off.
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

// The client context's word for a scope level: the project's name, the
// configuration's name, the phase's type, the system's type.
String contextWord(int scopeLevel) {
    // Each proxy is loaded before its fields are read. When nothing is current at the level the
    // result is an empty string, which a scope list admits only through "*" or an empty word of
    // its own.
    const ClientContext* context = ClientContext::global();
    switch (scopeLevel) {
    case 0:
        if (Project_proxy* project = context->currentProject().proxy()) {
            project->ensureLoaded();
            return project->name_;
        }
        break;
    case 1:
        if (ConfigVersion_proxy* version = context->currentConfig().proxy()) {
            version->ensureLoaded();
            if (Config_proxy* config = version->config.proxy()) {
                config->ensureLoaded();
                return config->name_;
            }
        }
        break;
    case 2:
        if (PhaseVersion_proxy* version = context->currentPhase().proxy()) {
            version->ensureLoaded();
            if (Phase_proxy* phase = version->phase.proxy()) {
                phase->ensureLoaded();
                return phase->type;
            }
        }
        break;
    case 3:
        if (SystemVersion_proxy* version = context->currentSystem().proxy()) {
            version->ensureLoaded();
            if (System_proxy* system = version->system.proxy()) {
                system->ensureLoaded();
                return system->type;
            }
        }
        break;
    }
    return String();
}

} // namespace

CustomizeObject::CustomizeObject() {
    // All five bits start set, in step with the initial visibleText of "1 1 1 1 1"; setVisible
    // only ever clears bits.
    for (unsigned bit = 0; bit < 5; ++bit)
        visible.set(bit);
}

CustomizeObject::~CustomizeObject() {
    // The script object must lose its pointer to this entry before the entry's memory goes.
    detachSpec();
    if (owner != nullptr)
        owner->forgetEntry(this);
}

void* CustomizeObject::castTo(const std::type_info& type) {
    return RTTI::castThrough<CustomizeObject, RTTI>(this, type);
}

void CustomizeObject::detachSpec() {
    // The back pointer is cleared only if it still names this entry, so a holder since given to
    // another entry keeps that link. The script object itself is not deleted here.
    if (auto* holder = dynamic_cast<ObjectHolder*>(specObject))
        if (holder->object() == this)
            holder->setObject(nullptr);
    specObject = nullptr;
}

int CustomizeObject::setKeyword(const char* keyword, const char* value) {
    if (std::strcmp(keyword, "name") == 0) {
        name = value;
    } else if (std::strcmp(keyword, "type") == 0) {
        type = value;
    } else if (std::strcmp(keyword, "objSpec") == 0) {
        objSpec = value;
    } else if (std::strcmp(keyword, "readOnly") == 0) {
        readOnly = leadingNumber(value);
    } else if (std::strcmp(keyword, "unregister") == 0) {
        unregister = leadingNumber(value);
    } else if (std::strcmp(keyword, "visible") == 0) {
        setVisible(value);
    } else if (std::strcmp(keyword, "scope") == 0) {
        // A value that is no list, or has an element that is none, or has
        // more elements than there are scope levels, adds nothing.
        const SplitList lists(value);
        // The limit is for one value: {{p1 p2} {*}} has two lists, the first for the project and
        // the second for the configuration. A further "scope" keyword appends its lists after
        // those already there.
        if (!lists.ok() || lists.count() > scopeLevels)
            return 1;
        // Lists are collected aside first, so a bad element late in the value leaves scope
        // untouched.
        std::vector<std::vector<String>> added;
        for (int i = 0; i < lists.count(); ++i) {
            const SplitList words(lists[i]);
            if (!words.ok())
                return 1;
            added.emplace_back();
            for (int w = 0; w < words.count(); ++w)
                added.back().emplace_back(words[w]);
        }
        for (auto& list : added)
            scope.push_back(std::move(list));
    } else {
        // 0 means the keyword is not known here, so the caller can treat it as its own; a known
        // keyword with a rejected value still gives 1.
        return 0;
    }
    return 1;
}

void CustomizeObject::setVisible(const char* text) {
    const SplitList flags(text);
    if (!flags.ok() || flags.count() != 5)
        return;
    // With "1 0 1 1 1" only bit 1 is cleared. Other flags leave their bits as they were, so a bit
    // cleared by an earlier value stays cleared.
    BitSet bits(visible);
    for (int i = 0; i < 5; ++i)
        if (flags[i][0] == '0')
            bits.clear(static_cast<unsigned>(i));
    visible = bits;
    visibleText = text;
}

int CustomizeObject::scopeMatches(const LevelPath& path) const {
    if (unrestricted)
        return 1;
    const int deepest = customLevelOf(path);
    if (deepest == noCustomLevel)
        return 0;
    // At a deepest level of 2 only the project and configuration lists are checked. Levels without
    // a list of their own do not restrict.
    for (int i = 0; i < deepest && i < static_cast<int>(scope.size()); ++i) {
        const std::vector<String>& words = scope[i];
        // The wildcard counts only as the first word; further on, "*" is compared like any other
        // name.
        if (words.empty() || words[0] == "*")
            continue;
        const String word = contextWord(i);
        bool found = false;
        for (const String& candidate : words)
            found = found || candidate == word;
        if (!found)
            return 0;
    }
    return 1;
}

TclObject* CustomizeObject::makeSpec() {
    TclClass* cls = TclClass::find(type.chars(), true);
    if (cls == nullptr) {
        currentExceptionHandler().add(ERROR, noClass) << type << name;
        return nullptr;
    }
    TclWords words(3);
    words.add(newTclString(type)).add("new").add(newTclString(name));
    TclObject* made = createSpec(cls, words.count(), words.words());
    if (made == nullptr)
        return nullptr;
    // Used on each failure after the object exists, so that no half-configured object is left
    // behind.
    const auto discard = [&] {
        specObject = nullptr;
        TclObject::destroy(made);
        return nullptr;
    };
    // The settings' methods are the script's: none may delete the object
    // the entry goes on with.
    const TclObject::InUse inUse(made);
    const SplitList pairs(objSpec.chars());
    // Values are applied in pairs, so an odd count is refused before any method is called.
    if (!pairs.ok() || pairs.count() % 2 != 0) {
        discard();
        currentExceptionHandler().add(ERROR, badObjSpec) << name;
        return nullptr;
    }
    for (int i = 0; i < pairs.count(); i += 2) {
        Tcl_Obj* value = newTclString(pairs[i + 1]);
        // The new value starts with no references; holding one across the call keeps it alive even
        // if the method takes and drops its own.
        Tcl_IncrRefCount(value);
        const int failed = made->objectClass()->callMethod(made, pairs[i], 1, &value, true);
        Tcl_DecrRefCount(value);
        if (failed != TCL_OK)
            return discard();
    }
    auto* holder = dynamic_cast<ObjectHolder*>(made);
    if (holder == nullptr)
        return discard();
    // Linked last, so an object discarded above was never pointed at this entry by this method.
    holder->setObject(this);
    return made;
}

void CustomizeObject::setOwner(CustomizeHandler* handler) {
    // The old owner's list is left before the new one is joined; passing null only leaves, and
    // passing the same owner moves the entry to the end.
    if (owner != nullptr)
        owner->removeActive(this);
    owner = handler;
    if (owner != nullptr)
        owner->appendActive(this);
}
