// A font file read with FreeType directly, in design units, for checking
// what the font engine measures against the file itself.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <string>

class FontFile {
public:
    explicit FontFile(const std::string& path) {
        if (FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, path.c_str(), 0, &face_) != 0)
            face_ = nullptr;
    }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile() {
        if (face_ != nullptr)
            FT_Done_Face(face_);
        if (library_ != nullptr)
            FT_Done_FreeType(library_);
    }

    bool isOpen() const { return face_ != nullptr; }
    long unitsPerEm() const { return face_->units_per_EM; }
    // 0 when the file has no glyph for the character.
    unsigned glyphOf(char32_t c) const { return FT_Get_Char_Index(face_, c); }
    long advanceOfGlyph(unsigned glyph) const {
        FT_Fixed advance = 0;
        FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance);
        return advance;
    }
    long advanceOf(char32_t c) const { return advanceOfGlyph(glyphOf(c)); }
    // The control box of the character's outline; empty when it has none.
    FT_BBox boxOf(char32_t c) const {
        FT_BBox box{};
        if (FT_Load_Glyph(face_, glyphOf(c), FT_LOAD_NO_SCALE) == 0 && face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_Get_CBox(&face_->glyph->outline, &box);
        return box;
    }

    // The file's own tables; null where it has none.
    const TT_OS2* os2() const {
        const auto* table = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        return table != nullptr && table->version != 0xffff ? table : nullptr;
    }
    const TT_HoriHeader* horizontalHeader() const {
        return static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};
