// SpecString: a text seen as a record of fields, as the lines of
// customization files are. Fields are divided by a separator character;
// separators between a pair of quote characters do not count. Separator
// and quote are process-wide settings shared by every SpecString.
#pragma once

#include "foundation/String.h"

class SpecString : public String {
public:
    // Empty text, one field.
    SpecString();
    // The text, with its fields counted under the current settings.
    SpecString(const String& text);
    SpecString(const SpecString&) = default;
    virtual ~SpecString() = default;

    SpecString& operator=(const SpecString&) = default;

    // The number of fields as counted when the text was given. Replacing a
    // field keeps it, so that it acts as the record's declared width.
    int fieldCount() const { return fieldCount_; }

    // Set the process-wide separator (initially "|"; a blank lets a tab
    // separate too) or quote character (initially a blank: no quoting), and
    // count this record's fields again.
    void setSeparator(char separator);
    void setQuote(char quote);
    static char separator();
    static char quote();

    // The position of the nearest separator at or after `position`
    // (forward) or at or before it (backward) that is not inside quotes;
    // -1 when there is none.
    int findSeparator(bool forward, int position) const;
    int nextSeparator(int position) const { return findSeparator(true, position); }
    int previousSeparator(int position) const { return findSeparator(false, position); }

    // The positions of the separators around field n: start is -1 for the
    // first field and end the text length for the last. False when there
    // are no fields, when the text holds fewer separators than the count
    // needs, or when n is not below the count.
    bool locateField(int n, int& start, int& end) const;

    // The text of field n, or the empty text when it cannot be located.
    String field(int n) const;
    // Field n read as a decimal number up to its first character that is
    // not part of one, or 0 when it cannot be located.
    int fieldAsInt(int n) const;

    // Replace field n by the value, appending separators first when the
    // text holds too few for the declared count. Returns 0, or -1 (and
    // changes nothing) when n is not below the field count.
    int setField(int n, const String& value);
    int setField(int n, int value);

    // Equal field counts and equal texts.
    bool operator==(const SpecString& other) const;

private:
    // Counts the fields under the current settings.
    void countFields();
    // The number of separators in the text, at most `limit`.
    int separatorCount(int limit) const;

    int fieldCount_ = 1;
};
