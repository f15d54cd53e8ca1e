// `K5SyntaxChecker`, the label syntax checks by syntax variable name
// ("K5_class_syntax", ...). The checker of a name is built on its first use
// from the variable's value in the process configuration and kept for the
// rest of the run, so a later change of the variable has no effect; the
// cache deletes its checkers at exit. Labels call these with the syntax
// name of their label fact.
#pragma once

#include "context/LabSyntaxChecker.h"
#include "foundation/RTTI.h"
#include "foundation/String.h"

// Only static operations: no object of the class is ever made.
class K5SyntaxChecker : public virtual RTTI {
public:
    // Deletes every cached checker.
    ~K5SyntaxChecker() override;
    void* castTo(const std::type_info& type) override;

    // The cached checker of `syntaxName`, built first when there is none:
    // from the variable's value, or "0:[][]" when the variable is missing
    // or empty, with the characters the name always excludes.
    static LabSyntaxChecker* checkerFor(const String& syntaxName);
    // The whole text as one word.
    static int checkText(const String& syntaxName, const String& text, bool enforceMaximum);
    // Each word between separators, the maximum enforced.
    static int checkSeparated(const String& syntaxName, const String& text, char separator);
    // One character, the maximum enforced.
    static int checkChar(const String& syntaxName, unsigned char c, int position);
    // Deletes every cached checker; the next use reads the variables again.
    static void clearCache();
    // -1 when `pattern` cannot be read, else 0.
    static int validateSpec(const String& pattern);
};
