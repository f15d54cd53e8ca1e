// `CrFileStrategy` ("createFile"): how to name and type a new file.
#pragma once

#include "custom/OpenStrategy.h"

// Carries three texts besides the strategy name: the short constructor leaves them empty, to be
// set through the public fields, and the long one copies them from its arguments.
class CrFileStrategy : public OpenStrategy {
public:
    explicit CrFileStrategy(const String& strategyName) : OpenStrategy(strategyName) {}
    CrFileStrategy(const String& strategyName, const String& qualItem, const String& fileName,
                   const String& fileType)
        : OpenStrategy(strategyName), qualItemSpec(qualItem), fileNameSpec(fileName),
          fileTypeSpec(fileType) {}
    void* castTo(const std::type_info& type) override;

    String qualItemSpec;
    String fileNameSpec;
    String fileTypeSpec;
};
