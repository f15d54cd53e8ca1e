// `CompPSFont`, the PostScript font that prints a `FontSpec`: its AFM
// metrics and the two scales that make its text as wide and as high as
// the same font measured on the screen at the zoom "K5_zoom", so that a
// diagram laid out with screen metrics prints without overlaps.
#pragma once

#include "print/AfmInfo.h"

class FontSpec;

class CompPSFont {
public:
    // 0, or -1 when neither the font's metrics nor Helvetica's could be
    // loaded. A font without metrics falls back to plain Helvetica with a
    // printed warning, dropping only the messages its own load posted.
    int setFontSpec(const FontSpec& fontSpec);
    // The PostScript name of the font's family and style.
    static String postScriptName(const FontSpec& fontSpec);

    const String& name() const { return afm.name; }
    // In drawing units.
    float height() const { return afm.height * yScale * 0.001f; }
    float ascent() const { return afm.ascender * yScale * 0.001f; }
    float descent() const { return afm.descender * yScale * 0.001f; }
    float charWidth(unsigned char code) const { return afm.charWidth(code) * xScale * 0.001f; }
    float textWidth(const SubString& text) const { return afm.textWidth(text) * xScale * 0.001f; }

    AfmInfo afm;
    // Drawing units per em.
    float xScale = 0;
    float yScale = 0;
};
