// `TextSection`, a growing text that indents every line it is given. It
// keeps the line and column reached, the current indentation (a prefix plus
// a number of indentation units) and a stack of saved indentations, and it
// expands tabs when it counts columns. Generated code and reports are built
// in text sections; the template expansion writes into them character by
// character.
#pragma once

#include "foundation/CVList.h"
#include "foundation/String.h"
#include "script/CharBuffer.h"
#include "script/Indentation.h"

class TextSection {
public:
    // The unit every new section starts with: four blanks.
    static const String& defaultIndentUnit();

    TextSection();
    TextSection(const TextSection&) = delete;
    TextSection& operator=(const TextSection&) = delete;
    virtual ~TextSection();

    // Appends a text: each line that receives characters is indented first;
    // empty lines stay empty.
    void appendText(const char* text, int length);
    void appendText(const String& text) {
        appendText(text.chars(), static_cast<int>(text.length()));
    }
    void appendChar(char c);

    // The text so far, ended by a NUL that is not part of it; valid until
    // the next change.
    const char* text();
    int length() const { return buffer_.length(); }

    // The column where the next character goes (1-based); at the start of a
    // line, the column where text will begin after the indentation.
    int column() const;
    int lineNr() const { return lineNr_; }

    // Saves the current indentation and starts one of level 0 whose prefix
    // reaches exactly column col (made of indentation units, padded from the
    // unit's characters). -1 when col lies left of where the current prefix
    // alone reaches.
    int pushIndent(int col);
    // Brings back the last saved indentation; -1 when none is saved.
    int popIndent();

    int level() const { return current_->level; }
    void setLevel(int level) { current_->level = level; }
    const String& indentUnit() const { return indentUnit_; }
    // Callers refuse an empty unit: a prefix could never be made of it.
    void setIndentUnit(const String& unit) { indentUnit_ = unit; }
    int tabWidth() const { return tabWidth_; }
    void setTabWidth(int width) { tabWidth_ = width; }

    // The column after the n characters of text written from column c: a
    // tab moves to c + tabWidth - (c mod tabWidth) + 1, anything else one
    // on.
    int advanceColumn(const char* text, int n, int c) const;

private:
    void writeIndentation();
    void appendRun(const char* text, int n);
    void appendLineFeed();
    // The column the current prefix alone reaches from column 1.
    int prefixColumn() const;

    CharBuffer buffer_;
    int column_ = 0;
    int lineNr_ = 1;
    String indentUnit_;
    int tabWidth_ = 8;
    Indentation* current_;
    CVList<Indentation> saved_;
};
