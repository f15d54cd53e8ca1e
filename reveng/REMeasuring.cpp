/*
 * Makes the measuring device and fonts together on first demand and hands out references to them.
 * Each accessor calls the maker first, so callers need no set-up order.
 */
#include "reveng/REMeasuring.h"

#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "graphics/FontSpec.h"
#include "graphics/GrWDevice.h"

namespace {
// Never destroyed: runs may be measured until the process ends.
GrWDevice* device = nullptr;
FontSpec* boldFont = nullptr;
FontSpec* normalFont = nullptr;

FontSpec* fontOf(const char* variable) {
    const K5Var* found = globalEnvironment().findForTool(variable, "ude");
    // A variable that is not found gives a font made from an empty text.
    return new FontSpec(found ? found->value : String());
}
} // namespace

void makeReverseEngineeringMeasuring() {
    // The device alone tells whether all three exist.
    if (device)
        return;
    device = new GrWDevice;
    device->resolution = 1.0f;
    boldFont = fontOf("K5_font_bold");
    normalFont = fontOf("K5_font");
}

GrWDevice& reDevice() {
    makeReverseEngineeringMeasuring();
    return *device;
}

const FontSpec& reBoldFont() {
    makeReverseEngineeringMeasuring();
    return *boldFont;
}

const FontSpec& reNormalFont() {
    makeReverseEngineeringMeasuring();
    return *normalFont;
}
