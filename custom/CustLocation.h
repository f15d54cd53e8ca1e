// `CustLocation`, a place in a diagram where a definition applies: phase,
// diagram, component and label types and a condition on the labelled
// element. An empty text, and condition 0, match anything.
#pragma once

#include "foundation/RTTI.h"
#include "foundation/String.h"

class CustLocation : public virtual RTTI {
public:
    CustLocation() = default;
    CustLocation(const CustLocation&) = delete;
    CustLocation& operator=(const CustLocation&) = delete;
    ~CustLocation() override;
    void* castTo(const std::type_info& type) override;

    // Called on the query with a stored location: 1 when every field agrees
    // ("cad" and "cdm" count as one diagram type), else 0.
    virtual int matches(const CustLocation* stored) const;

    String phaseType;
    String diagramType;
    String componentType;
    String labelType;
    int condition = 0;
};
