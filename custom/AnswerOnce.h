// `answerOnce`, the rule of every type-text lookup: a text is examined the
// first time it is asked, and from then on answers what it answered then
// (the same object, or null without a second look).
#pragma once

#include "foundation/Dictionary.h"
#include "foundation/String.h"

// examine(text) makes the answer (or null) that answers keeps under text.
template <class Answer, class Examine>
Answer* answerOnce(Dictionary<String, String>& asked, Dictionary<String, Answer>& answers,
                   const String& text, Examine examine) {
    if (asked.contains(text))
        return answers.find(text);
    asked.put(text, new String(text));
    Answer* answer = examine(text);
    if (answer)
        answers.put(text, answer);
    return answer;
}
