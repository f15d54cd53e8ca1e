// `DbBinding`, the two texts "db_binding" gives for a key: a binding and a
// format, for the scripts that use them.
#pragma once

#include "foundation/RTTI.h"
#include "foundation/String.h"

class DbBinding : public virtual RTTI {
public:
    DbBinding() = default;
    DbBinding(const DbBinding&) = delete;
    DbBinding& operator=(const DbBinding&) = delete;
    ~DbBinding() override;
    void* castTo(const std::type_info& type) override;

    String binding;
    String format;
};
