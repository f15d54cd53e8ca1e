// `TextAssembly`, a text put together from many pieces in one growing block
// and made a string once: a string's own block is grown for each piece
// appended to it. Each piece is taken as a string's append takes it (a
// string or a view by its length, characters up to their NUL), so the text
// is the one those appends would make.
#pragma once

#include "foundation/String.h"
#include "foundation/SubString.h"

#include <cstring>
#include <string>

class TextAssembly {
public:
    TextAssembly& operator+=(const String& piece) { return appendWhole(piece); }
    TextAssembly& operator+=(const SubString& piece) { return appendWhole(piece); }
    TextAssembly& operator+=(const char* piece) {
        if (spilled_)
            text_ += piece;
        else if (piece)
            bytes_ += piece;
        return *this;
    }

    String text() const { return spilled_ ? text_ : madeOfBytes(); }

private:
    template <class Piece> TextAssembly& appendWhole(const Piece& piece) {
        if (spilled_ || holdsNul(piece.chars(), piece.length()))
            spill() += piece;
        else
            bytes_.append(piece.chars(), piece.length());
        return *this;
    }
    static bool holdsNul(const char* chars, unsigned length) {
        return std::memchr(chars, '\0', length) != nullptr;
    }
    String madeOfBytes() const {
        return bytes_.empty() ? String() : String(bytes_.data(), static_cast<int>(bytes_.size()));
    }
    // A string made of characters ends at their first NUL, so a piece that
    // holds one is appended, with all after it, by the string's own appends.
    String& spill() {
        if (!spilled_) {
            text_ = madeOfBytes();
            spilled_ = true;
        }
        return text_;
    }

    std::string bytes_;
    String text_;
    bool spilled_ = false;
};
