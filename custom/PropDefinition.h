// `PropDefinition`, a property definition of the "prop" database: a long
// name, an interface class and options (texts the scripts interpret), and
// member definitions it does not own.
#pragma once

#include "custom/CustDefinition.h"
#include "foundation/CVList.h"

class PropDefinition : public CustDefinition {
public:
    PropDefinition() : CustDefinition(String()) {}
    PropDefinition(const String& definitionName, const String& longText, const String& cls,
                   const String& options, const CVList<PropDefinition>& members)
        : CustDefinition(definitionName), longName(longText), ifClass(cls), ifOptions(options),
          memberSet(members) {}
    void* castTo(const std::type_info& type) override;

    void removeMember(CustDefinition* member) override;

    String longName;
    String ifClass;
    String ifOptions;
    CVList<PropDefinition> memberSet;
};
