// `ObjectHolder`: the base of every script object class that customization
// entries are made into; it points back to the entry it was made from.
#pragma once

#include "foundation/RTTI.h"

class CustomizeObject;

class ObjectHolder : public virtual RTTI {
public:
    ObjectHolder() = default;
    ObjectHolder(const ObjectHolder&) = delete;
    ObjectHolder& operator=(const ObjectHolder&) = delete;
    ~ObjectHolder() override;
    void* castTo(const std::type_info& type) override;

    CustomizeObject* object() const { return object_; }
    void setObject(CustomizeObject* entry) { object_ = entry; }

private:
    CustomizeObject* object_ = nullptr;
};
