// `FileContents`, the whole text of a file read at once, with a flag that
// says whether reading worked. Line ends are read as line feeds, as a file
// opened in text mode gives them.
#pragma once

#include "foundation/PathName.h"
#include "foundation/String.h"

class FileContents {
public:
    // Reads the file. A file that cannot be opened or whose size cannot be
    // read leaves the text empty and the flag 0; a failed read sets the flag
    // 0 too (the text then means nothing).
    explicit FileContents(const PathName& path);

    // 1 when the file was read.
    int wasRead() const { return read_; }
    const String& text() const { return text_; }
    const char* chars() const { return text_.chars(); }

private:
    String text_;
    int read_ = 0;
};
