// `CustDefinition`, the base of the definitions of a knowledge database: a
// named object that may hold other definitions as members.
#pragma once

#include "foundation/RTTI.h"
#include "foundation/String.h"

class CustDefinition : public virtual RTTI {
public:
    explicit CustDefinition(const String& definitionName) : name(definitionName) {}
    CustDefinition(const CustDefinition&) = delete;
    CustDefinition& operator=(const CustDefinition&) = delete;
    ~CustDefinition() override;
    void* castTo(const std::type_info& type) override;

    // Takes the member out (its last occurrence); nothing here.
    virtual void removeMember(CustDefinition* member);

    String name;
};
