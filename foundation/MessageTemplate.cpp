// Placeholder scanning and substitution of message texts.
#include "foundation/MessageTemplate.h"

#include "foundation/LocalText.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Equal numbers compare as 0, so after the sort the places that share a number stand next to each
// other, which fill() needs to handle them in one loop.
int byNumberHighestFirst(const MessageField* a, const MessageField* b) {
    return a->number > b->number ? -1 : a->number < b->number ? 1 : 0;
}
} // namespace

MessageTemplate::MessageTemplate(const char* text) : text_(text), fields_(0, -1) {
    scanPlaceholders();
}

MessageTemplate::MessageTemplate(const String& text, RenderedTag) : text_(text), fields_(0, -1) {}

MessageTemplate MessageTemplate::rendered(const String& text) {
    return MessageTemplate(text, RenderedTag{});
}

MessageTemplate MessageTemplate::rendered(const LocalText& text) {
    MessageTemplate result(text.shown, RenderedTag{});
    result.runs_ = text.runs;
    return result;
}

MessageTemplate::MessageTemplate(ParametersTag) : text_("(no text)"), fields_(0, -1), listed_(0) {}

MessageTemplate MessageTemplate::parametersOnly() {
    return MessageTemplate(ParametersTag{});
}

// The list holds pointers that the destructor deletes, so it starts empty here and copyFields()
// allocates separate fields; shared ones would be deleted twice.
MessageTemplate::MessageTemplate(const MessageTemplate& other)
    : text_(other.text_), runs_(other.runs_), fields_(0, -1), listed_(other.listed_) {
    copyFields(other);
}

MessageTemplate& MessageTemplate::operator=(const MessageTemplate& other) {
    // Without this test, assigning a template to itself would delete the very fields that
    // copyFields() is about to read.
    if (this != &other) {
        fields_.deleteAll();
        text_ = other.text_;
        runs_ = other.runs_;
        listed_ = other.listed_;
        copyFields(other);
    }
    return *this;
}

MessageTemplate::~MessageTemplate() {
    fields_.deleteAll();
}

void MessageTemplate::copyFields(const MessageTemplate& other) {
    for (int i = 0; i < other.fields_.count(); ++i) {
        const MessageField* field = other.fields_[i];
        fields_.append(new MessageField(*field));
    }
}

void MessageTemplate::scanPlaceholders() {
    // Counts only the placeholders without a number: "%2 % %" gets the numbers 2, 1 and 2, so its
    // first and last places take the same value.
    int counter = 1;
    unsigned from = 0;
    for (;;) {
        int at = text_.indexOf('%', from);
        if (at < 0) {
            break;
        }
        const char* after = text_.chars() + at + 1;
        if (*after == '%') {
            // The scan goes on behind the "%" that is kept, so it is not taken for a placeholder.
            // In "100%% of %1" the text shrinks first, and the field is then recorded at 8, its
            // position in the shortened text.
            text_(Range(at, 2)) = "%";
            from = static_cast<unsigned>(at + 1);
            continue;
        }
        char* end = nullptr;
        long number = std::strtol(after, &end, 0);
        int length = 1 + static_cast<int>(end - after);
        if (end == after) {
            number = counter++;
        }
        fields_.append(new MessageField(at, length, static_cast<int>(number)));
        from = static_cast<unsigned>(at + length);
    }
    fields_.sort(byNumberHighestFirst);
}

int MessageTemplate::substitute(const String& value) {
    return fill(value, nullptr);
}

int MessageTemplate::substitute(const LocalText& value) {
    return fill(value.shown, &value.runs);
}

int MessageTemplate::fill(const String& value, const std::vector<LocalRun>* runs) {
    // The value's runs placed at `start`, the runs behind it moved on.
    const auto place = [this, runs](int start, int shift) {
        // Existing runs move before the new ones are added, since the new ones already have their
        // final positions and must not be shifted.
        for (LocalRun& run : runs_)
            if (run.start > start)
                run.start += shift;
        if (runs == nullptr)
            return;
        for (const LocalRun& run : *runs)
            runs_.push_back({start + run.start, run.length, run.local});
        // Placeholders are filled by number, not by position, so a later value can land in front
        // of earlier runs.
        std::sort(runs_.begin(), runs_.end(),
                  [](const LocalRun& a, const LocalRun& b) { return a.start < b.start; });
    };
    if (listed_ >= 0) {
        // "(no text)" becomes "(no text: value)", then "(no text: a, value)".
        text_.truncate(text_.length() - 1);
        text_ += listed_++ == 0 ? ": " : ", ";
        place(static_cast<int>(text_.length()), 0);
        text_ += value;
        text_ += ")";
        return 0;
    }
    if (fields_.count() == 0) {
        return 1;
    }
    int number = fields_[fields_.count() - 1]->number;
    // For "%1 and %1" and the value "abc", the fields start at 0 and 7 with length 2. Filling the
    // one at 0 gives a shift of 1, so the other moves to 8 before it is filled.
    while (fields_.count() > 0 && fields_[fields_.count() - 1]->number == number) {
        MessageField* field = fields_[fields_.count() - 1];
        text_(*field) = value;
        int shift = static_cast<int>(value.length()) - field->length;
        int start = field->start;
        place(start, shift);
        fields_.deleteLast();
        // The fields left may have higher numbers yet stand anywhere in the text, so each start is
        // compared instead of relying on list order.
        for (int i = 0; i < fields_.count(); ++i) {
            if (fields_[i]->start > start) {
                fields_[i]->start += shift;
            }
        }
    }
    return 0;
}
