// `CrSysStrategy` ("createSystemAndFile"): a new file in a new system.
#pragma once

#include "custom/CrFileStrategy.h"

// Adds a system text to the three file texts kept by `CrFileStrategy`. The long constructor takes
// it second, and as all arguments are strings, a wrong order still compiles.
class CrSysStrategy : public CrFileStrategy {
public:
    explicit CrSysStrategy(const String& strategyName) : CrFileStrategy(strategyName) {}
    CrSysStrategy(const String& strategyName, const String& sysName, const String& qualItem,
                  const String& fileName, const String& fileType)
        : CrFileStrategy(strategyName, qualItem, fileName, fileType), sysNameSpec(sysName) {}
    void* castTo(const std::type_info& type) override;

    String sysNameSpec;
};
