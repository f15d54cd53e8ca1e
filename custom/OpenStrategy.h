// `OpenStrategy`, the base of the strategies of the "open" database: how a
// script is to find or create the file of an item at a place in a diagram.
// The program stores the strategies' texts and hands them out unchanged.
#pragma once

#include "custom/CustDefinition.h"
#include "foundation/CVList.h"

class OpenStrategy : public CustDefinition {
public:
    explicit OpenStrategy(const String& strategyName) : CustDefinition(strategyName) {}
    ~OpenStrategy() override;
    void* castTo(const std::type_info& type) override;

    // Appends the strategies this one stands for: itself.
    virtual void collectInto(CVList<OpenStrategy>& answer);
};
