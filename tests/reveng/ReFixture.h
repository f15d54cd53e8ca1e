// What the reverse-engineering tests share: the fixed-metrics font engine,
// so that every size is an exact number, the measuring device made, and
// the layout settings put back after each test.
#pragma once

#include "foundation/ExceptionHandler.h"
#include "graphics/FontSpec.h"
#include "graphics/GrWDevice.h"
#include "platform/Fonts.h"
#include "reveng/REDefaults.h"
#include "reveng/REMeasuring.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// A test that derives from this class runs wholly between the constructor and destructor below, so
// it may change any setting held in Settings and still leave the next test unaffected.
class ReFixture : public ::testing::Test {
protected:
    // Members are initialized in the order they are declared, so the fixed engine exists before
    // its address is installed, and the settings are taken before the test can change them. The
    // measuring device is made after that, with the fixed engine already in place.
    ReFixture() : previousEngine(platform::setFontEngine(&engine)), saved(Settings::now()) {
        makeReverseEngineeringMeasuring();
        currentExceptionHandler().clear();
    }
    // The body runs before the members are destroyed, so the platform has its former engine back
    // before this one goes.
    ~ReFixture() override {
        saved.restore();
        platform::setFontEngine(previousEngine);
        currentExceptionHandler().clear();
    }

    // The device's own answers.
    static float fontHeight(const FontSpec& f) { return reDevice().fontHeight(f); }
    // Leading is the ascent with it less the ascent without it; a negative difference counts as 0.
    static float lead(const FontSpec& f) {
        const float v = reDevice().fontAscent(f) - reDevice().fontAscentNoLeading(f);
        return v < 0 ? 0 : v;
    }
    static float desc(const FontSpec& f) {
        const float v = reDevice().fontMaxDescent(f) - reDevice().fontDescent(f);
        return v < 0 ? 0 : v;
    }
    static float maxChar(const FontSpec& f) { return reDevice().maxCharWidth(f); }
    static float textWidth(const char* text, const FontSpec& f) {
        String s = text;
        return reDevice().textWidth(SubString(s, Range(0, static_cast<int>(s.length()))), f);
    }
    static const FontSpec& bold() { return reBoldFont(); }
    static const FontSpec& normal() { return reNormalFont(); }

private:
    struct Settings {
        double sw, sh, tw, th, cw, ch, xs, ys;
        int noCdm, noCad, refCad, perCad;
        String algo;
        static Settings now() {
            using D = REDefaults;
            // Values are matched to the fields by position, so this list must keep the order of
            // the declarations above. Two swapped doubles would still compile.
            return {D::ScreenWidth,   D::ScreenHeight,   D::MaxTreeWidth, D::MaxTreeHeight,
                    D::MaxClassWidth, D::MaxClassHeight, D::XSpace,       D::YSpace,
                    D::NoCDM,         D::NoCAD,          D::RefCAD,       D::ClassesPerCAD,
                    D::Algo};
        }
        // A setting added to the struct needs a line here as well as in now().
        void restore() const {
            using D = REDefaults;
            D::ScreenWidth = sw;
            D::ScreenHeight = sh;
            D::MaxTreeWidth = tw;
            D::MaxTreeHeight = th;
            D::MaxClassWidth = cw;
            D::MaxClassHeight = ch;
            D::XSpace = xs;
            D::YSpace = ys;
            D::NoCDM = noCdm;
            D::NoCAD = noCad;
            D::RefCAD = refCad;
            D::ClassesPerCAD = perCad;
            D::Algo = algo;
        }
    };

    platform::FixedFontEngine engine;
    platform::FontEngine* previousEngine;
    Settings saved;
};
