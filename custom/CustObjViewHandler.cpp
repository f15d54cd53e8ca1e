// See CustObjViewHandler.h.
#include "custom/CustObjViewHandler.h"

#include "custom/CustomizeObject.h"
#include "custom/ObjectHolder.h"
#include "script/GarbageCollector.h"
#include "script/TclObject.h"

CustObjViewHandler::CustObjViewHandler(const String& name, ModuleHandler* modules)
    : CustomizeHandler(name, modules) {}

CustObjViewHandler::~CustObjViewHandler() = default;

void* CustObjViewHandler::castTo(const std::type_info& type) {
    return RTTI::castThrough<CustObjViewHandler, CustomizeHandler>(this, type);
}

int CustObjViewHandler::updateObjects() {
    // The objects made here are the handler's, which no script names yet: a
    // collection after every so many of them would walk all made before.
    const GarbageCollector::Hold hold;
    for (int i = 0; i < previousList.count(); ++i) {
        const String key = previousList[i]->key();
        if (!active.contains(key))
            unregisterObject(key);
    }
    int failed = 0;
    for (int i = 0; i < activeList.count(); ++i) {
        CustomizeObject* entry = activeList[i];
        const String key = entry->key();
        const CustomizeObject* previous = previousActive.find(key);
        const auto* holder = previous != nullptr ? dynamic_cast<ObjectHolder*>(previous->specObject)
                                                 : nullptr;
        if (holder != nullptr && holder->object() == entry)
            continue;
        if (registerObject(key, entry) != 0)
            failed = 1;
    }
    return failed;
}
