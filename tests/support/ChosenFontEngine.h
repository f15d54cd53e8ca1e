// The font engine in use for as long as one of these lives: the one given
// (null for the system's fonts), and the earlier choice back at the end,
// so that a test measuring with one engine leaves the next its own.
#pragma once

#include "platform/Fonts.h"

class ChosenFontEngine {
public:
    explicit ChosenFontEngine(platform::FontEngine* engine) : previous_(platform::setFontEngine(engine)) {}
    ~ChosenFontEngine() { platform::setFontEngine(previous_); }
    ChosenFontEngine(const ChosenFontEngine&) = delete;
    ChosenFontEngine& operator=(const ChosenFontEngine&) = delete;

private:
    platform::FontEngine* previous_;
};
