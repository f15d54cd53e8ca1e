// The text of a PostScript document's structuring comment. A document that
// declares itself clean 7-bit keeps its comments so: a text with other
// bytes is written as a PostScript string, those bytes in octal, which is
// how the comment conventions let a text carry them.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// At most `longest` bytes long; a text cut short loses whole characters.
// Control characters become blanks, since a comment ends with its line.
std::string commentText(const std::string& text, std::size_t longest = std::string::npos);

// The line of the comment `keyword` ("%%Title:") with the text, no longer
// than the 255 characters a line of the comment conventions may take.
std::string commentLine(const std::string& keyword, const std::string& text);

// The document with the header's box made the union of its pages' boxes
// ("%%PageBoundingBox:" after "%%EndComments"); a document without page
// boxes stays as it is. The document is walked once.
std::string withDocumentBox(std::string document);

} // namespace platform
