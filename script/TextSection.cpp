// Text sections: see TextSection.h.
#include "script/TextSection.h"

#include <climits>

const String& TextSection::defaultIndentUnit() {
    static const String* unit = new String("    ");
    return *unit;
}

TextSection::TextSection()
    : indentUnit_(defaultIndentUnit()), current_(new Indentation), saved_(0, -1) {}

TextSection::~TextSection() {
    delete current_;
    saved_.deleteAll();
}

int TextSection::advanceColumn(const char* text, int n, int c) const {
    for (int i = 0; i < n; ++i) {
        if (text[i] == '\t' && tabWidth_ > 0) {
            // A script may set any positive width; a stop past the largest
            // column is counted as that column.
            long long next = static_cast<long long>(c) + tabWidth_ - c % tabWidth_ + 1;
            c = next > INT_MAX ? INT_MAX : static_cast<int>(next);
        } else if (c < INT_MAX) {
            ++c;
        }
    }
    return c;
}

int TextSection::prefixColumn() const {
    const String& prefix = current_->prefix;
    return advanceColumn(prefix.chars(), static_cast<int>(prefix.length()), 1);
}

int TextSection::column() const {
    if (column_ != 0) {
        return column_;
    }
    int c = prefixColumn();
    for (int i = 0; i < current_->level; ++i) {
        c = advanceColumn(indentUnit_.chars(), static_cast<int>(indentUnit_.length()), c);
    }
    return c;
}

void TextSection::writeIndentation() {
    const String& prefix = current_->prefix;
    buffer_.append(prefix.chars(), static_cast<int>(prefix.length()));
    for (int i = 0; i < current_->level; ++i) {
        buffer_.append(indentUnit_.chars(), static_cast<int>(indentUnit_.length()));
    }
    column_ = column();
}

void TextSection::appendRun(const char* text, int n) {
    if (column_ == 0) {
        writeIndentation();
    }
    buffer_.append(text, n);
    column_ = advanceColumn(text, n, column_);
}

void TextSection::appendLineFeed() {
    buffer_.append('\n');
    ++lineNr_;
    column_ = 0;
}

void TextSection::appendText(const char* text, int length) {
    int start = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] != '\n') {
            continue;
        }
        if (i > start) {
            appendRun(text + start, i - start);
        }
        appendLineFeed();
        start = i + 1;
    }
    if (length > start) {
        appendRun(text + start, length - start);
    }
}

void TextSection::appendChar(char c) {
    if (c == '\n') {
        appendLineFeed();
    } else {
        appendRun(&c, 1);
    }
}

const char* TextSection::text() {
    buffer_.reserve(1);
    *buffer_.fill() = '\0';
    return buffer_.start();
}

int TextSection::pushIndent(int col) {
    if (col < prefixColumn()) {
        return -1;
    }
    saved_.append(current_);
    current_ = new Indentation;
    const char* unit = indentUnit_.chars();
    int unitLength = static_cast<int>(indentUnit_.length());
    int b = 1;
    // Whole units while they fit. An empty unit adds nothing and would never
    // end this loop; the padding below then makes the whole prefix.
    if (unitLength > 0) {
        // A unit that no longer moves the column (past the largest one)
        // ends the loop too.
        for (int next = advanceColumn(unit, unitLength, b); next <= col && next > b;
             next = advanceColumn(unit, unitLength, b)) {
            current_->append(indentUnit_);
            b = next;
        }
    }
    // The rest from the unit's characters, from its first: a tab only where
    // it does not pass col, blanks in its place otherwise.
    for (int i = 0; b < col; ++i) {
        char c = unitLength > 0 ? unit[i % unitLength] : ' ';
        if (c == '\t') {
            int next = advanceColumn(&c, 1, b);
            if (next <= col) {
                current_->append('\t');
                b = next;
                continue;
            }
            while (b < col) {
                current_->append(' ');
                ++b;
            }
            break;
        }
        current_->append(c);
        ++b;
    }
    return 0;
}

int TextSection::popIndent() {
    if (saved_.count() == 0) {
        return -1;
    }
    delete current_;
    current_ = saved_.last();
    saved_.removeLast();
    return 0;
}
