// `UserDefStrategy` ("userDefined"): a procedure of the scripts.
#pragma once

#include "custom/OpenStrategy.h"

class UserDefStrategy : public OpenStrategy {
public:
    // Leaves the procedure empty.
    explicit UserDefStrategy(const String& strategyName) : OpenStrategy(strategyName) {}
    UserDefStrategy(const String& strategyName, const String& body)
        : OpenStrategy(strategyName), procedure(body) {}
    void* castTo(const std::type_info& type) override;

    // The body as the second constructor got it. It is public and not const, so it can also be set
    // later.
    String procedure;
};
