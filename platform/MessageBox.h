// Message boxes: the program shows a box only where no script can be told of
// a failure (OLE failing at start-up, background errors nobody handles).
// Without a desktop the box is its caption and text on standard error.
#pragma once

namespace platform {

// Shows an error box with the given text and caption and waits for nothing.
// The text may hold several lines.
void showErrorBox(const char* text, const char* caption);

} // namespace platform
