// Font metrics files: the input is the AFM file of the font of a text, read
// as the PostScript printer reads it when the text's font is set (the
// metrics, then the scales against the screen's font), and then the width
// of a text of every code and the font's height are taken from it.
#include "tests/fuzz/FuzzSupport.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/SubString.h"
#include "graphics/FontSpec.h"
#include "print/CompPSFont.h"

#include <filesystem>

namespace {

String& everyCode() {
    static String text;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    std::filesystem::create_directories(fuzz::scratchDirectory() + "/etc/ps");
    globalEnvironment().set(K5_home, fuzz::scratchDirectory().c_str(), K5_RW);
    for (int code = 1; code < 256; ++code)
        everyCode() += String(static_cast<char>(code), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // "fuzz" in plain style is the PostScript font "Fuzz".
    fuzz::writeScratchFile("etc/ps/Fuzz.afm", data, size);
    CompPSFont font;
    if (font.setFontSpec(FontSpec("fuzz", 0, 10, 0)) == 0) {
        const SubString text(everyCode(), Range(0, static_cast<int>(everyCode().length())));
        volatile float measures = font.textWidth(text) + font.charWidth(' ') + font.height();
        (void)measures;
    }
    fuzz::endInput();
    return 0;
}
