/*
 * Maps a font specification to a PostScript font name, loads that font's AFM metrics and derives
 * the two scales by measuring one reference text in both the screen font and the metrics.
 * postScriptName() supplies the name that setFontSpec() tries first, and the scales are computed
 * only once some metrics are loaded.
 */
#include "print/CompPSFont.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/SubString.h"
#include "graphics/FontSpec.h"
#include "graphics/GrWDevice.h"
#include "print/RealSetting.h"

#include <cctype>

namespace {

// Mixed letters, a colon and parentheses: a line of code, as diagrams
// label their elements, so that the scale fits typical label text.
SubString referenceText() {
    static String text("get_node(): node_p");
    return SubString(text, Range(0, static_cast<int>(text.length())));
}

} // namespace

String CompPSFont::postScriptName(const FontSpec& fontSpec) {
    String family = fontSpec.family;
    family.toLower();
    if (family == "times") {
        static const char* const times[] = {"Times-Roman", "Times-Bold", "Times-Italic",
                                            "Times-BoldItalic"};
        return fontSpec.style >= 0 && fontSpec.style <= 3 ? String(times[fontSpec.style]) : family;
    }
    if (family.length() > 0)
        family[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(family[0])));
    static const char* const suffixes[] = {"", "-Bold", "-Oblique", "-BoldOblique"};
    // Style 3 of "helvetica" gives "Helvetica-BoldOblique"; style 0, or one outside the table,
    // adds no suffix.
    if (fontSpec.style >= 1 && fontSpec.style <= 3)
        family += suffixes[fontSpec.style];
    return family;
}

int CompPSFont::setFontSpec(const FontSpec& fontSpec) {
    ExceptionHandler& handler = currentExceptionHandler();
    const MessageMark mark;
    FontSpec working = fontSpec;
    if (afm.load(postScriptName(fontSpec)) != 0) {
        if (fontSpec.family == "helvetica") {
            handler.printMessages();
            return -1;
        }
        // The screen font changes family as well, so that the scales below compare Helvetica with
        // Helvetica.
        working.family = "helvetica";
        mark.discard();
        (warningMessage(260012) << "helvetica" << fontSpec.text()).print();
        if (afm.load("Helvetica") != 0)
            return -1;
    }
    double zoom = realSetting(K5_zoom, 1.0);
    if (zoom == 0)
        zoom = 1;
    GrWDevice screen;
    screen.setZoom(static_cast<float>(zoom));
    const SubString reference = referenceText();
    // A reference 90 units wide on the screen and 9000 in the metrics gives 90 / 9000 * 1000 = 10,
    // so charWidth() turns a 500-unit character into 5 drawing units.
    xScale = screen.textWidth(reference, working) / afm.textWidth(reference) * 1000;
    yScale = screen.fontHeight(working) / afm.height * 1000;
    return 0;
}
