// Word counts, method variants and usage listings of generated Tcl methods.
#include "orb/tcl/TclMethodArgs.h"

#include "foundation/ExceptionHandler.h"
#include "orb/InterfaceDescriptor.h"
#include "script/TclClass.h"
#include "script/TclHandlerSupport.h"
#include "script/TclText.h"

#include <cstring>
#include <string>

namespace {

const char* classNameOf(TclObject* object) {
    TclClass* cls = object->objectClass();
    return cls != nullptr ? cls->name() : "";
}

// Every non-overlapping occurrence of from, left to right, replaced by to;
// the inserted text is not searched again. The usage lines are made with
// these literal replacements only.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text is found at every position, so the loop below would not end.
    if (from.empty()) {
        return;
    }
    std::string::size_type at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Stepping past the inserted text is what ends the loop when to contains from, as when "("
        // becomes " -all (" in formatUsageLine.
        at += to.size();
    }
}

// The name a script calls an operation by: the declared name without a final
// "Stub" (the generated half of an operation completed by hand).
std::string methodNameOf(const std::string& declared) {
    const std::string suffix = "Stub";
    // The strict comparison leaves a name that is just "Stub" alone, as it would otherwise become
    // empty; "findStub" becomes "find".
    if (declared.size() > suffix.size() &&
        declared.compare(declared.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return declared.substr(0, declared.size() - suffix.size());
    }
    return declared;
}

// Needs the words as the handler received them, since objv[1] must still be the method word;
// callers therefore come here before they advance objv.
int postWrongArgs(TclObject* object, Tcl_Obj* const objv[], const InterfaceDescriptor* descriptor,
                  const TclMethodVariant* table, int defaultIndex) {
    const char* method = Tcl_GetString(objv[1]);
    if (descriptor != nullptr) {
        postUsageListing(*descriptor, method, table, defaultIndex);
    }
    wrongArgsError(classNameOf(object), method);
    return -1;
}

} // namespace

int checkMethodArgCount(TclObject* object, int& objc, Tcl_Obj* const*& objv, int least, int most,
                        const InterfaceDescriptor* descriptor) {
    // The object and method words don't count: "obj findClient host 12" has objc 4 and n 2.
    const int n = objc - 2;
    if (n < least || n > most) {
        return postWrongArgs(object, objv, descriptor, nullptr, 0);
    }
    objc = n;
    objv += 2;
    return 0;
}

int selectMethodVariant(TclObject* object, int& objc, Tcl_Obj* const*& objv,
                        const TclMethodVariant* table, int defaultIndex,
                        const InterfaceDescriptor* descriptor) {
    int index = defaultIndex;
    int consumed = 0;
    // An empty first argument has only the terminating NUL here, so it counts as an argument and
    // not as an option.
    if (objc > 2 && Tcl_GetString(objv[2])[0] == '-') {
        const char* option = Tcl_GetString(objv[2]) + 1;
        // Cleared so that an unknown option is an error and doesn't fall back to the default
        // variant.
        index = -1;
        for (int i = 0; table[i].name != nullptr; ++i) {
            if (std::strcmp(table[i].name, option) == 0) {
                index = i;
                break;
            }
        }
        if (index < 0) {
            currentExceptionHandler().add(ERROR, 113005)
                << tclToShown(classNameOf(object)) << tclToShown(objv[1]) << tclToShown(objv[2])
                << optionNameList(table);
            return -1;
        }
        consumed = 1;
    } else if (defaultIndex < 0) {
        currentExceptionHandler().add(ERROR, 113004)
            << tclToShown(classNameOf(object)) << tclToShown(objv[1]) << optionNameList(table);
        return -1;
    }
    // With "obj find -all x", objc is 4 and consumed is 1, which leaves one argument to hold
    // against the variant's range.
    const int n = objc - 2 - consumed;
    if (n < table[index].least || n > table[index].most) {
        return postWrongArgs(object, objv, descriptor, table, defaultIndex);
    }
    objc = n;
    objv += 2 + consumed;
    return index;
}

int selectMethodForm(TclObject* object, int& objc, Tcl_Obj* const*& objv,
                     const TclMethodVariant* forms, int formCount,
                     const InterfaceDescriptor* descriptor) {
    const int n = objc - 2;
    for (int i = 0; i < formCount; ++i) {
        // The first fitting entry wins, so order decides where ranges overlap: with 1 to 2 before
        // 2 to 3, two words give index 0.
        if (n >= forms[i].least && n <= forms[i].most) {
            objc = n;
            objv += 2;
            return i;
        }
    }
    return postWrongArgs(object, objv, descriptor, nullptr, 0);
}

String optionNameList(const TclMethodVariant* table) {
    String names;
    for (const TclMethodVariant* entry = table; entry->name != nullptr; ++entry) {
        if (entry != table) {
            names += ", ";
        }
        names += "-";
        names += entry->name;
    }
    return names;
}

void postUsageListing(const InterfaceDescriptor& descriptor, const char* methodWord,
                      const TclMethodVariant* table, int defaultIndex) {
    const std::string word = tclToShown(methodWord).chars();
    String listing("\n");
    int k = 0;
    bool variantsLeft = table != nullptr;
    bool matched = false;
    for (int position = 0; position < descriptor.operationCount; ++position) {
        const std::string signature = descriptor.operations[position].signature;
        // For a signature without "(" find gives npos, and substr then takes the whole text as the
        // name.
        const std::string declared = signature.substr(0, signature.find('('));
        const std::string method = methodNameOf(declared);
        if (method != word) {
            continue;
        }
        matched = true;
        String option;
        // A table shorter than the overloads leaves the rest without option.
        if (variantsLeft && table[k].name == nullptr) {
            variantsLeft = false;
        }
        if (variantsLeft) {
            option = String("-") + table[k].name;
            if (k == defaultIndex) {
                option = String("[") + option + "]";
            }
            // k counts matching operations and not positions, so the second overload of the method
            // takes table entry 1 wherever it stands in the descriptor.
            ++k;
        }
        listing += "  ";
        listing += formatUsageLine(declared.c_str(), method.c_str(), signature.c_str(), option);
        listing += "\n";
    }
    if (matched) {
        currentExceptionHandler().add(MESSAGE, 113006) << listing;
    }
}

String formatUsageLine(const String& declaredName, const String& methodName,
                       const String& signature, const String& optionText) {
    std::string line = signature.chars();
    replaceAll(line, declaredName.chars(), methodName.chars());
    // This must run before the bare "& " goes: "String const & host" becomes "String host", while
    // the other order would leave "String const host".
    replaceAll(line, "const & ", "");
    replaceAll(line, "& ", "");
    replaceAll(line, "ORB_Sequence", "Sequence");
    std::string::size_type w = 0;
    if (optionText.length() > 0) {
        const std::string opening = std::string(" ") + optionText.chars() + " (";
        replaceAll(line, "(", opening);
        // The width the option adds before the "(", which is counted apart below: " -all (" has 7
        // characters, so w is 6.
        w = opening.size() - 1;
    }
    // Parameters line up under the first: the 3 covers the two spaces postUsageListing puts in
    // front and the "(". For findClient without an option that makes 13 spaces, with "-all" 19.
    const std::string continuation = ",\n" + std::string(3 + w + methodName.length(), ' ');
    replaceAll(line, ", ", continuation);
    return String(line.c_str());
}
