// The text of a numbered message with its placeholders. A placeholder is
// "%" (the next in order), or "%" and a number (read as the C library reads
// a number in automatic base, so "%010" is placeholder 8); "%%" is a literal
// "%". Parameters fill the placeholders from the lowest number up, and every
// placeholder with the same number gets the same text.
#pragma once

#include "foundation/CVList.h"
#include "foundation/LocalText.h"
#include "foundation/Range.h"
#include "foundation/String.h"

#include <vector>

// One placeholder still to be filled: its characters in the text and its
// number.
class MessageField : public Range {
public:
    MessageField(int start, int length, int number) : Range(start, length), number(number) {}

    int number;
};

class MessageTemplate {
public:
    // Takes text and finds its placeholders.
    explicit MessageTemplate(const char* text);
    // Copies share the text and get fields of their own.
    MessageTemplate(const MessageTemplate& other);
    MessageTemplate& operator=(const MessageTemplate& other);
    ~MessageTemplate();

    // A template whose text was rendered already (a message that went out as
    // text and comes back): taken as it is, without placeholders, so that a
    // "%" in it stays a "%".
    static MessageTemplate rendered(const String& text);
    static MessageTemplate rendered(const LocalText& text);

    // The template of a message whose text is not installed at all: it
    // shows the parameters it is given, "(no text: a, b)", or "(no text)"
    // without any.
    static MessageTemplate parametersOnly();

    // Fills the lowest-numbered remaining placeholder, in all its places, with
    // value; the value itself is never searched for placeholders. Returns 1
    // when no placeholder was left (the value is then ignored), else 0.
    int substitute(const String& value);
    // The same with a value of the person's, whose runs stay the person's.
    int substitute(const LocalText& value);

    const String& text() const { return text_; }
    // The person's runs in the text, in order.
    const std::vector<LocalRun>& localRuns() const { return runs_; }
    // The text in order as its parts: `system(const String&)` for each
    // stretch of the system's text, `person(const LocalRun&)` for each run.
    template <class System, class Person>
    void forEachPart(System system, Person person) const {
        int at = 0;
        for (const LocalRun& run : runs_) {
            if (run.start > at)
                system(String(text_.chars() + at, run.start - at));
            person(run);
            at = run.start + run.length;
        }
        if (at < static_cast<int>(text_.length()))
            system(String(text_.chars() + at, static_cast<int>(text_.length()) - at));
    }
    // The number of places still to be filled.
    int openFields() const { return fields_.count(); }

private:
    struct RenderedTag {};
    MessageTemplate(const String& text, RenderedTag);
    struct ParametersTag {};
    explicit MessageTemplate(ParametersTag);

    void scanPlaceholders();
    void copyFields(const MessageTemplate& other);

    int fill(const String& value, const std::vector<LocalRun>* runs);

    String text_;
    // Ordered by start; never inside a field.
    std::vector<LocalRun> runs_;
    // Highest placeholder number first, so the next to fill is the last.
    CVList<MessageField> fields_;
    // For `parametersOnly`: how many parameters the text lists; -1 for a
    // template with placeholders.
    int listed_ = -1;
};
