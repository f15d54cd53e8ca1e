// The drawing device and the two fonts every reverse-engineering run
// measures with, made once for the process from "K5_font_bold" and
// "K5_font" of the tool "ude"; later changes of those variables change
// nothing.
#pragma once

class FontSpec;
class GrWDevice;

// Makes the device and the fonts the first time; does nothing later.
void makeReverseEngineeringMeasuring();

// Each makes them first when that has not happened yet.
GrWDevice& reDevice();
const FontSpec& reBoldFont();
const FontSpec& reNormalFont();
