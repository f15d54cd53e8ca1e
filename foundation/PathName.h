// PathName: a file path as its directory, its base name and its extension,
// with the full text built on demand and kept until a part changes.
#pragma once

#include "foundation/Location.h"
#include "foundation/String.h"

#include <cstddef>
#include <initializer_list>

class PathName {
public:
    // Directory ".", empty base name and extension.
    PathName();
    // Shares the three parts; the full text is rebuilt when asked for.
    PathName(const PathName& other);
    PathName(const Location& dir, const String& base, const String& ext);
    // Base name and extension in the directory ".".
    PathName(const String& base, const String& ext);
    // Splits a path text ("\" read as "/"): the directory is the text before
    // the last separator ("/" when that is the first character, "." when
    // there is none); of the rest, a text ending with "." is all base name,
    // otherwise the last dot divides base name and extension. The text
    // itself is kept as the full text.
    PathName(const char* text);
    // A list of texts: the last two are base name and extension, the first
    // of three or more is the directory and every text between is appended
    // to it as a location. Texts or Strings; a null ends the list early.
    template <typename... More>
    PathName(const char* first, const char* second, const More&... more)
        : PathName(ListTag{}, {first, second, partText(more)...}) {}
    ~PathName() = default;

    PathName& operator=(const PathName& other);

    const Location& dir() const { return dir_; }
    const String& base() const { return base_; }
    const String& ext() const { return ext_; }

    void setExtension(const String& ext);

    // Makes the directory absolute (Location::makeAbsolute); 0 or -1.
    int makeAbsolute();

    // The full path text: the directory, a separator (unless the directory
    // is empty or ends with "/" or ":"), the base name and "." with the
    // extension when there is one; the directory alone when base name and
    // extension are both empty. Valid until the path name changes.
    const char* fullName() const;

    // Base name, plus "." and the extension when there is one.
    String fileName() const;
    // Directory, plus a separator and the base name when there is one.
    String pathWithoutExtension() const;

private:
    struct ListTag {};
    static const char* partText(const char* text) { return text; }
    static const char* partText(const String& text) { return text.chars(); }
    static const char* partText(std::nullptr_t) { return nullptr; }
    PathName(ListTag, std::initializer_list<const char*> texts);

    Location dir_;
    String base_;
    String ext_;
    mutable String fullText_;
    mutable bool hasFullText_ = false;
};

// Hash of a path name that ignores case: the exclusive or of the string
// hashes of the lower-cased directory, base name and extension.
int hashPathName(const PathName& path);
