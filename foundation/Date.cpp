// Date: the clock and the text form.
#include "foundation/Date.h"

#include "platform/Clock.h"
#include "platform/EnvironmentVariables.h"

#include <string>

namespace {

// Formatted dates were always written into a 100-byte buffer; texts that
// grew beyond it are cut rather than lost.
constexpr std::size_t maximumDateText = 99;

} // namespace

std::time_t currentTime() {
    return platform::calendarTimeNow();
}

String dateFormat() {
    std::optional<std::string> layout = platform::environmentVariable("DATE_FORMAT");
    if (layout && !layout->empty())
        return String(layout->c_str());
    return String("%a %b %e %H:%M:%S %Y");
}

String Date::asString() const {
    std::string text = platform::formatLocalTime(time_, dateFormat().chars());
    if (text.size() > maximumDateText)
        text.resize(maximumDateText);
    return String(text.c_str());
}
