// `MethodName`, a method word cut into its class part and method part. A
// word such as "Base::draw" is qualified: the class part is the text before
// its first "::" and the method part the rest. Dispatch uses it to call a
// superclass's version of a method, the "method" command to find the class
// whose declared method gets a body.
#pragma once

#include "foundation/String.h"

class MethodName {
public:
    // Cuts word: qualified when its first ":" is not at position 0, is
    // followed by a second ":", and at least one character follows the
    // "::". Otherwise both parts are empty.
    explicit MethodName(const char* word);
    MethodName(const String& classPart, const String& methodPart);

    // True when the word was not qualified (the class part is empty).
    bool isPlain() const { return classPart_.length() == 0; }
    const String& classPart() const { return classPart_; }
    const String& methodPart() const { return methodPart_; }
    // class part + "::" + method part.
    String text() const;

private:
    String classPart_;
    String methodPart_;
};
