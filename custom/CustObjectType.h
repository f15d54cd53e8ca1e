// `CustObjectSpec`, the settings of one repository object type and browser
// type as the tools read them: icons, default action, file-system
// extension and the rest. The system only stores them; scripts read and
// write them.
#pragma once

#include "custom/ObjectHolder.h"
#include "foundation/String.h"

class CustObjectSpec : public ObjectHolder {
public:
    // The name is the entry's; it is not kept.
    explicit CustObjectSpec(const String& name = String());
    ~CustObjectSpec() override;
    void* castTo(const std::type_info& type) override;

    int foldState = 1;
    String normalIcon;
    String activeIcon;
    String smallIcon;
    String largeIcon;
    String defaultAction;
    String fsExtension;
    int isAscii = 1;
    String makeType;
    String repositoryType;
    String browserType;
};
