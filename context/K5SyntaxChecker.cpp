// The syntax checker cache and the checks by syntax name.
#include "context/K5SyntaxChecker.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/Dictionary.h"
#include "foundation/K5UBEnvironment.h"

namespace {

constexpr int maximumLength = 80;
constexpr char defaultSpec[] = "0:[][]";
constexpr char defaultSpecials[] = ",/";

// Characters that have a meaning of their own in the texts of each syntax,
// so no pattern can allow them in a word.
const char* specialsOf(const String& syntaxName) {
    if (syntaxName == K5_class_syntax)
        return ",/$:=(){}";
    if (syntaxName == K5_data_syntax)
        return ",/$:=(){}[]*";
    if (syntaxName == K5_process_syntax)
        return ",/$:=(){}[]";
    return defaultSpecials;
}

// Owns its checkers: nothing destroyed later at exit holds one (labels
// check through the names, and a parser's checker is its own copy).
struct CheckerCache {
    Dictionary<String, LabSyntaxChecker> checkers{hashString, 2};
    ~CheckerCache() { checkers.clear(2); }
};

CheckerCache& cache() {
    static CheckerCache theCache;
    return theCache;
}

} // namespace

K5SyntaxChecker::~K5SyntaxChecker() {
    clearCache();
}

void* K5SyntaxChecker::castTo(const std::type_info& type) {
    return RTTI::castThrough<K5SyntaxChecker, RTTI>(this, type);
}

LabSyntaxChecker* K5SyntaxChecker::checkerFor(const String& syntaxName) {
    Dictionary<String, LabSyntaxChecker>& checkers = cache().checkers;
    if (LabSyntaxChecker* cached = checkers.find(syntaxName))
        return cached;
    String pattern = defaultSpec;
    if (const K5Var* variable = globalEnvironment().find(syntaxName))
        if (variable->value.length() > 0)
            pattern = variable->value;
    auto* checker = new LabSyntaxChecker(pattern, maximumLength, specialsOf(syntaxName));
    checkers.put(syntaxName, checker);
    return checker;
}

int K5SyntaxChecker::checkText(const String& syntaxName, const String& text, bool enforceMaximum) {
    return checkerFor(syntaxName)->check(text, enforceMaximum);
}

int K5SyntaxChecker::checkSeparated(const String& syntaxName, const String& text, char separator) {
    return checkerFor(syntaxName)->check(text, separator, true);
}

int K5SyntaxChecker::checkChar(const String& syntaxName, unsigned char c, int position) {
    return checkerFor(syntaxName)->checkChar(c, position, true);
}

void K5SyntaxChecker::clearCache() {
    cache().checkers.clear(2);
}

int K5SyntaxChecker::validateSpec(const String& pattern) {
    return LabSyntaxChecker(pattern, maximumLength, defaultSpecials).isBad() ? -1 : 0;
}
