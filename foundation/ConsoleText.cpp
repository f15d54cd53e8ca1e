/*
 * Produces console text through one conversion shared by the whole process: system text goes
 * through it, or stays unchanged while none is installed, and a message's local runs are appended
 * without it.
 */
#include "foundation/ConsoleText.h"

#include "foundation/LocalText.h"
#include "foundation/MessageTemplate.h"

namespace {
ConsoleConversion installed = nullptr;
} // namespace

void setConsoleConversion(ConsoleConversion conversion) {
    installed = conversion;
}

String consoleText(const char* text) {
    return installed != nullptr ? installed(text) : String(text);
}

String consoleText(const MessageTemplate& text) {
    String shown;
    text.forEachPart([&shown](const String& system) { shown += consoleText(system.chars()); },
                     [&shown](const LocalRun& run) { shown += run.local; });
    return shown;
}
