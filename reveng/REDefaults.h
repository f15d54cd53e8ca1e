// `REDefaults`, a handle on the thirteen settings of the process that steer
// the layout of a run and the content of its import script. A handle holds
// nothing: every one sees the same values, and making or destroying one
// changes none. The size setters keep ScreenWidth >= MaxTreeWidth >=
// MaxClassWidth, and the same for the heights.
#pragma once

#include "foundation/RTTI.h"
#include "foundation/String.h"

class REDefaults : public virtual RTTI {
public:
    REDefaults() = default;
    ~REDefaults() override;

    const std::type_info& typeInfo() const override;
    void* castTo(const std::type_info& type) override;

    static void setScreenWidth(double v);
    static void setScreenHeight(double v);
    static void setMaxTreeWidth(double v);
    static void setMaxTreeHeight(double v);
    static void setMaxClassWidth(double v);
    static void setMaxClassHeight(double v);
    static void setXSpace(double v) { XSpace = v; }
    static void setYSpace(double v) { YSpace = v; }
    static void setNoCDM(int v) { NoCDM = v; }
    static void setNoCAD(int v) { NoCAD = v; }
    static void setRefCAD(int v) { RefCAD = v; }
    static void setClassesPerCAD(int v) { ClassesPerCAD = v; }
    static void setAlgo(const String& v) { Algo = v; }

    static inline double ScreenWidth = 2048;
    static inline double ScreenHeight = 2048;
    static inline double MaxTreeWidth = 2048;
    static inline double MaxTreeHeight = 2048;
    static inline double MaxClassWidth = 512;
    static inline double MaxClassHeight = 512;
    static inline double XSpace = 32;
    static inline double YSpace = 32;
    static inline int NoCDM = 0;
    static inline int NoCAD = 0;
    static inline int RefCAD = 0;
    static inline int ClassesPerCAD = 7;
    static inline String Algo = "Simple";
};
