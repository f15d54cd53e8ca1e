// See CustObjHandler.h.
#include "custom/CustObjHandler.h"

#include "custom/CustObjObject.h"
#include "custom/NativeHold.h"
#include "custom/ObjectHolder.h"
#include "foundation/ExceptionHandler.h"
#include "script/TclClass.h"
#include "script/TclText.h"

#include <cstring>

namespace {

// Turns entries read as keyword and value words into script objects and finds those objects by
// type. `readEntry` builds the entry and passes it to `addObject`; `registerObject` has an entry
// make its object, sets its types by script calls and files it. `specList` and `specByKey` hold
// the same objects and must change together, as they do in `unregisterObject`.
constexpr int unknownWord = 210021;
const char* const objtypeWord = "objtype";

// The reference taken around the call keeps the word alive while the method runs.
void callWith(TclObject* object, const char* method, const String& value) {
    Tcl_Obj* word = newTclString(value);
    Tcl_IncrRefCount(word);
    object->objectClass()->callMethod(object, method, 1, &word, true);
    Tcl_DecrRefCount(word);
}

NativeHold* holdOf(TclObject* object) {
    return dynamic_cast<NativeHold*>(object);
}

} // namespace

CustObjHandler::CustObjHandler(ModuleHandler* modules)
    : CustObjViewHandler(objtypeWord, modules), specByKey(hashString) {
    kind = objtypeWord;
    load();
}

CustObjHandler::~CustObjHandler() {
    // Works on a copy with both members already emptied, so a lookup made while objects are being
    // destroyed finds none of them.
    const CVList<TclObject> registered = specList;
    specList.clear();
    specByKey.clear(1);
    for (int i = 0; i < registered.count(); ++i) {
        if (NativeHold* hold = holdOf(registered[i]))
            hold->release();
        TclObject::destroy(registered[i]);
    }
}

void* CustObjHandler::castTo(const std::type_info& type) {
    return RTTI::castThrough<CustObjHandler, CustObjViewHandler>(this, type);
}

int CustObjHandler::readEntry(const char** words, int count) {
    auto* entry = new CustObjObject;
    // Words are taken in pairs; with a count of 5 the last word has no value and is ignored.
    for (int i = 0; i + 1 < count; i += 2) {
        if (entry->setKeyword(words[i], words[i + 1]))
            continue;
        if (std::strcmp(words[i], "browserType") == 0) {
            entry->browserType = words[i + 1];
            continue;
        }
        currentExceptionHandler().add(ERROR, unknownWord) << words[i] << "CustObjObject";
        delete entry;
        return 1;
    }
    // A 0 from `addObject` becomes 1 here, the same failure result as for an unknown word.
    return addObject(entry) == 0 ? 1 : 0;
}

int CustObjHandler::registerObject(const String& key, CustomizeObject* entry) {
    auto* entryObject = dynamic_cast<CustObjObject*>(entry);
    TclObject* made = entry->makeSpec();
    entry->specObject = made;
    if (made == nullptr)
        return 1;
    {
        const TclObject::InUse inUse(made);
        if (entryObject != nullptr)
            callWith(made, "browserType", entryObject->browserType);
        callWith(made, "repositoryType", entry->name);
    }
    // The old object goes only after the new one is made, so a failed `makeSpec` leaves the
    // earlier registration under this key.
    unregisterObject(key);
    specList.append(made);
    specByKey.put(key, made);
    if (NativeHold* hold = holdOf(made))
        hold->hold();
    return 0;
}

void CustObjHandler::unregisterObject(const String& key) {
    TclObject* registered = specByKey.find(key);
    if (registered == nullptr)
        return;
    specByKey.remove(key);
    specList.remove(registered);
    if (NativeHold* hold = holdOf(registered))
        hold->release();
    // The object leaves its entry: only registered objects point back.
    if (auto* holder = dynamic_cast<ObjectHolder*>(registered)) {
        // When the same entry is registered again, it already points at its new object, and that
        // pointer must stay.
        if (CustomizeObject* entry = holder->object())
            if (entry->specObject == registered)
                entry->specObject = nullptr;
        holder->setObject(nullptr);
    }
}

TclObject* CustObjHandler::findObjectSpec(const String& repositoryType,
                                          const String& browserType) const {
    // For "cl" and "x" the key "cl:x" is tried first, then "cl:", the entry without a browser
    // type.
    if (TclObject* found = specByKey.find(repositoryType + ":" + browserType))
        return found;
    return specByKey.find(repositoryType + ":");
}
