// The print-outs of the eight diagram types. Each makes its collection with
// the common attributes (normal, bold and annotation font twice each, the
// three brushes, the solid and the dashed pen) and its own extras after
// them, then registers its diagram type's component facts.
#pragma once

#include "print/DiagramPrintOut.h"

// Class diagram; the class symbols show their class definition matrices,
// looked up in the configuration and system version given.
class CADPrintOut : public DiagramPrintOut {
public:
    CADPrintOut();
    ~CADPrintOut() override;
    const std::type_info& typeInfo() const override { return typeid(*this); }
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<CADPrintOut, DiagramPrintOut>(this, type);
    }
    void setConfigVersion(const ConfigVersion& version);
    void setSystemVersion(const SystemVersion& version);

    ConfigVersion configVersion;
    SystemVersion systemVersion;
};

// Class communication diagram.
class CCDPrintOut : public DiagramPrintOut {
public:
    CCDPrintOut();
    const std::type_info& typeInfo() const override { return typeid(*this); }
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<CCDPrintOut, DiagramPrintOut>(this, type);
    }
};

// Collaboration diagram: object names are underlined.
class CODPrintOut : public DiagramPrintOut {
public:
    CODPrintOut();
    ~CODPrintOut() override;
    const std::type_info& typeInfo() const override { return typeid(*this); }
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<CODPrintOut, DiagramPrintOut>(this, type);
    }
    // The underlined font follows the normal one.
    void setFont(const FontColor& font) override;

    FontColor underlinedFont;
};

// Data flow diagram.
class DFDPrintOut : public DiagramPrintOut {
public:
    DFDPrintOut();
    const std::type_info& typeInfo() const override { return typeid(*this); }
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<DFDPrintOut, DiagramPrintOut>(this, type);
    }
};

// Sequence diagram: underlined object names, wide and medium lines.
class ETDPrintOut : public DiagramPrintOut {
public:
    ETDPrintOut();
    ~ETDPrintOut() override;
    const std::type_info& typeInfo() const override { return typeid(*this); }
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<ETDPrintOut, DiagramPrintOut>(this, type);
    }

    Pen widePen{0, 3, Color(0, 0, 0)};
    Pen mediumPen{0, 2, Color(0, 0, 0)};
    FontColor underlinedFont;
};

// Message generalization diagram.
class MGDPrintOut : public DiagramPrintOut {
public:
    MGDPrintOut();
    const std::type_info& typeInfo() const override { return typeid(*this); }
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<MGDPrintOut, DiagramPrintOut>(this, type);
    }
};

// State transition diagram: a wide line.
class STDPrintOut : public DiagramPrintOut {
public:
    STDPrintOut();
    ~STDPrintOut() override;
    const std::type_info& typeInfo() const override { return typeid(*this); }
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<STDPrintOut, DiagramPrintOut>(this, type);
    }

    Pen widePen{0, 3, Color(0, 0, 0)};
};

// Use case diagram.
class UCDPrintOut : public DiagramPrintOut {
public:
    UCDPrintOut();
    const std::type_info& typeInfo() const override { return typeid(*this); }
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<UCDPrintOut, DiagramPrintOut>(this, type);
    }
};
