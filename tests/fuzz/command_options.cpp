// Configuration options on the command line: the input is the program's
// words, separated by NUL bytes, taken out of the word list into a process
// configuration of the input's own. The words kept must be the words that
// are no options, in order, with a null after the last.
#include "tests/fuzz/FuzzSupport.h"

#include "foundation/CommandLineOptions.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/ProcessEnvironment.h"

#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> texts{"zidirid"};
    texts.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            texts.emplace_back();
        else
            texts.back() += static_cast<char>(data[i]);
    }
    std::vector<char*> words;
    for (std::string& text : texts)
        words.push_back(text.data());
    words.push_back(nullptr);

    // The words that must stay: word 0, the words before "--" that are no
    // option, "--" and everything after it.
    std::vector<char*> expected{words[0]};
    bool afterDashes = false;
    for (size_t i = 1; i < texts.size(); ++i) {
        afterDashes = afterDashes || texts[i] == "--";
        if (afterDashes ||
            (texts[i].compare(0, 4, "+K5_") != 0 && texts[i].compare(0, 4, "-K5_") != 0))
            expected.push_back(words[i]);
    }

    K5UBEnvironment* store = new K5UBEnvironment();
    K5Environment* previous = setGlobalEnvironment(store);
    int count = static_cast<int>(texts.size());
    applyConfigurationOptions(&count, words.data());
    if (count != static_cast<int>(expected.size()) || words[count] != nullptr)
        __builtin_trap();
    for (int i = 0; i < count; ++i)
        if (words[i] != expected[i])
            __builtin_trap();

    // The options also reached the process environment; they leave it
    // again so that inputs do not pile variables up there.
    K5EnvIter it(*store);
    for (K5Var* var = it.first(); var; var = it.next())
        unsetProcessEnvironment(var->name.chars());
    setGlobalEnvironment(previous);
    delete store;
    fuzz::endInput();
    return 0;
}
