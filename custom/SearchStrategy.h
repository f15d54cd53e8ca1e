// `SearchStrategy` ("search"): decomposition flags and file types to search.
#pragma once

#include "custom/OpenStrategy.h"

// Adds two strings to a named open strategy and keeps them as given; nothing here parses or checks
// them.
class SearchStrategy : public OpenStrategy {
public:
    explicit SearchStrategy(const String& strategyName) : OpenStrategy(strategyName) {}
    // The order is flags, then types; both are strings, so swapped arguments would still compile.
    SearchStrategy(const String& strategyName, const String& flags, const String& types)
        : OpenStrategy(strategyName), decompFlags(flags), fileTypes(types) {}
    void* castTo(const std::type_info& type) override;

    String decompFlags;
    String fileTypes;
};
