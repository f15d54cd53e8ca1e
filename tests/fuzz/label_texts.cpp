// Label texts from the repository through every reader of the print road
// and of editing: the first byte picks the marks setting, the rest is the
// text. Every token is tried at every position, the multiplicities are
// converted both ways, and the attribute and operation grammars read the
// text without a matrix and into a scratch class definition matrix, whose
// texts are read back again. Nothing may crash, read outside a text (the
// fatal string index errors stop the process) or loop for ever.
#include "tests/fuzz/FuzzSupport.h"

#include "context/DiagramTypeFacts.h"
#include "diagram/AssocConstrParser.h"
#include "diagram/ClassDefMatrix.h"
#include "diagram/LabToken.h"
#include "diagram/MatrixGrammars.h"
#include "foundation/K5UBEnvironment.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Each token at each position of the text.
void tokenize(const String& text) {
    std::vector<std::unique_ptr<LabToken>> tokens;
    for (int skip : {0, 1}) {
        tokens.push_back(std::make_unique<LabIdent>(skip));
        tokens.push_back(std::make_unique<LabIdent>(skip, String("\n")));
        tokens.push_back(std::make_unique<LabPunctuation>(skip, ','));
        tokens.push_back(std::make_unique<LabConstraint>(skip, String("abstract")));
        tokens.push_back(std::make_unique<CondToken>(skip));
        tokens.push_back(std::make_unique<SeqExprToken>(skip));
        tokens.push_back(std::make_unique<PredGuardToken>(skip));
        for (int multiLine : {0, 1}) {
            tokens.push_back(std::make_unique<EvActToken>(skip, multiLine));
            tokens.push_back(std::make_unique<ActionToken>(skip, multiLine));
            tokens.push_back(std::make_unique<SendToken>(skip, multiLine));
            tokens.push_back(std::make_unique<ActionListToken>(skip, multiLine));
        }
    }
    tokens.push_back(std::make_unique<LabNumber>());
    for (auto& token : tokens)
        for (unsigned start = 0; start <= text.length(); ++start) {
            unsigned position = start;
            if (token->parse(text, position) == 0) {
                if (position < start || position > text.length())
                    __builtin_trap();
                token->text(text);
                token->compactText(text);
            }
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initialize();
    registerCdmFacts();
    (void)argc;
    (void)argv;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Choices choices(data, size);
    globalEnvironment().set("K5_show_visibility", choices.byte() & 1 ? "1" : "0", K5_RW);
    const String text(reinterpret_cast<const char*>(choices.rest()), static_cast<int>(choices.left()));

    // Every position of a long text adds nothing but time.
    tokenize(text.length() > 512 ? String(text.chars(), 512) : text);

    const AssocConstrParser::Omt omt = AssocConstrParser::umlToOmt(text);
    AssocConstrParser::omtToUml(omt.range, omt.kind);
    for (const char* kind : {"one", "many", "optional", ""})
        AssocConstrParser::omtToUml(text, kind);
    String merged = text;
    AssocConstrParser::mergeMultiplicity(merged, text);

    MtxClassAttr attribute;
    MtxClassOper operation;
    ClassDefMatrix::parseText(attribute, text, nullptr);
    ClassDefMatrix::parseText(operation, text, nullptr);
    ClassDefMatrix matrix;
    matrix.fromTexts(text, text);
    String attributes, methods;
    matrix.toTexts(attributes, methods);
    // What the matrix shows reads back into the same matrix.
    matrix.fromTexts(attributes, methods);
    matrix.toTexts(attributes, methods);

    fuzz::endInput();
    return 0;
}
