// Label texts from the repository through every reader of the print road
// and of editing: the first byte picks the marks setting and the diagram
// look, the rest is the text. Every token is tried at every position, the
// multiplicities are converted both ways, and the attribute and operation
// grammars read the text without a matrix and into a scratch class
// definition matrix, whose texts are read back again. Then the text goes
// to every label and every component of small class, collaboration, state
// and sequence diagrams made interactively: the syntax checks, the
// instance-name, message, event, action, send, transition, activity and
// state-compartment grammars, with their references and properties built,
// and the texts composed back. Nothing may crash, read outside a text (the
// fatal string index errors stop the process) or loop for ever.
#include "tests/fuzz/FuzzSupport.h"

#include "content/FIConnectedNode.h"
#include "content/FIConnector.h"
#include "content/FINode.h"
#include "content/FISegment.h"
#include "context/DiagramTypeFacts.h"
#include "diagram/ActivityParser.h"
#include "diagram/AssocConstrParser.h"
#include "diagram/CODCompCollection.h"
#include "diagram/ClassDefMatrix.h"
#include "diagram/ClassDiagramCollection.h"
#include "diagram/ETDCompCollection.h"
#include "diagram/EdNonosNode.h"
#include "diagram/EvActLabel.h"
#include "diagram/LabToken.h"
#include "diagram/MatrixGrammars.h"
#include "diagram/NameTypeNode.h"
#include "diagram/STDCompCollection.h"
#include "diagram/SyntaxLabels.h"
#include "diagram/TransitParser.h"
#include "foundation/K5UBEnvironment.h"
#include "graphics/Brush.h"
#include "graphics/FontColor.h"
#include "graphics/Pen.h"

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

// The drawing attributes every collection is made with.
struct Attributes {
    FontColor font{FontSpec(), Color(0, 0, 0), Color(255, 255, 255)};
    Brush fill{0, Color(0, 0, 0)};
    Brush hollow{0, Color(255, 255, 255)};
    Pen solid{0, 0, Color(0, 0, 0)};
    Pen dashed{1, 0, Color(0, 0, 0)};
};

Attributes& attributes() {
    static Attributes a;
    return a;
}

template <class C, class... More> std::unique_ptr<C> collection(More... more) {
    Attributes& a = attributes();
    return std::make_unique<C>(&a.font, &a.font, &a.font, &a.font, &a.font, &a.font, &a.fill,
                               &a.hollow, &a.fill, &a.solid, &a.dashed, more...);
}

// The first segment of a connector, the owner of the labels and connected
// nodes along it; null without one.
FIGraphComponent* firstSegment(FIConnector* connector) {
    return connector && !connector->segments.isEmpty() ? connector->segments[0] : nullptr;
}

// The text into a label by each of its readers.
void readIntoLabel(FILabel* label, const String& text) {
    if (auto* syntax = dynamic_cast<SyntaxLabel*>(label))
        syntax->checkSyntax(text);
    if (auto* constraint = dynamic_cast<ConstrLabel*>(label))
        constraint->checkSyntax(text);
    if (auto* verified = dynamic_cast<ExtVerifiedLabel*>(label))
        verified->verify(text);
    if (auto* events = dynamic_cast<EvActLabel*>(label)) {
        events->setText(text, QualSpec());
        if (label->value != text)
            __builtin_trap();
    } else if (auto* hidden = dynamic_cast<HiddenLabel*>(label)) {
        hidden->setText(text);
    }
    // As typed: shown, committed to the model and shown again from it.
    if (EditorLabel* shown = EditorComponent::drawable(label)) {
        shown->setText(text);
        shown->commitText();
        shown->refreshText();
    }
}

// An activity line from each position the grammar reaches.
void readActivities(ActivityParser& parser, const String& text) {
    unsigned position = 0;
    while (position < text.length()) {
        const unsigned start = position;
        if (parser.parse(text, position, 1) != 0)
            break;
        if (position < start || position > text.length())
            __builtin_trap();
        if (position == start)
            break;
    }
}

// The text through the grammars of a component and of each of its labels,
// then the labels' texts composed back from what was stored.
void readIntoComponent(FIComponent* component, const String& text) {
    if (!component)
        return;
    for (int i = 0; i < component->labels.count(); ++i)
        readIntoLabel(component->labels[i], text);
    if (auto* instance = dynamic_cast<NameTypeNode*>(component))
        instance->check(text, 1);
    if (auto* message = dynamic_cast<EdMessage*>(component))
        message->check(text, 1);
    if (auto* transition = dynamic_cast<TransitParser*>(component)) {
        checkTransition(*transition, text, 1);
        String composed;
        TransitParser::composeText(composed, component);
    }
    if (auto* activities = dynamic_cast<ActivityParser*>(component)) {
        readActivities(*activities, text);
        String composed;
        activities->composeText(composed, component);
    }
    if (auto* compartment = dynamic_cast<EdNonosNode*>(component))
        compartment->verifyText(text, 1);
    if (auto* editor = dynamic_cast<EditorComponent*>(component)) {
        editor->commitLabelTexts();
        editor->refreshLabelTexts();
    }
}

// Every component of a collection, the connectors' segments included.
void readIntoCollection(CompCollection& c, const String& text) {
    for (int i = 0; i < c.nodes.count(); ++i)
        readIntoComponent(c.nodes[i], text);
    for (int i = 0; i < c.connectors.count(); ++i) {
        readIntoComponent(c.connectors[i], text);
        for (int j = 0; j < c.connectors[i]->segments.count(); ++j)
            readIntoComponent(c.connectors[i]->segments[j], text);
    }
    for (int i = 0; i < c.connectedNodes.count(); ++i)
        readIntoComponent(c.connectedNodes[i], text);
}

// Two nodes of the type and the connectors of each type between them.
void connected(CompCollection& c, const char* nodeType,
               std::initializer_list<const char*> connectorTypes,
               std::vector<FIConnector*>* made = nullptr) {
    FINode* from = c.createNode(nodeType, FPoint(40, 40));
    FINode* to = c.createNode(nodeType, FPoint(300, 40));
    float y = 60;
    for (const char* type : connectorTypes) {
        FIConnector* connector = c.createConnector(type, FPoint(300, y), from, to);
        if (made)
            made->push_back(connector);
        y += 10;
    }
}

void diagramGrammars(const String& text) {
    auto cad = collection<CADCompCollection>();
    connected(*cad, "cad_class", {"association", "aggregation", "constraint"});
    readIntoCollection(*cad, text);

    Attributes& a = attributes();
    auto cod = collection<CODCompCollection>(&a.font, &a.font);
    std::vector<FIConnector*> links;
    connected(*cod, "instance", {"link", "aggr_link", "qualif_link"}, &links);
    cod->createNode("cod_actor", FPoint(40, 200));
    cod->createConnectedNode("cod_message", FPoint(200, 50), firstSegment(links[0]));
    readIntoCollection(*cod, text);

    auto states = collection<STDCompCollection>(&a.solid);
    connected(*states, "state", {"transition", "event_msg"});
    states->createNode("ver_compl_trans", FPoint(200, 200));
    readIntoCollection(*states, text);

    auto etd = collection<ETDCompCollection>(&a.font, &a.font, &a.solid, &a.solid);
    FINode* initiator = etd->createNode("etd_initiator", FPoint(100, 100));
    FINode* object = etd->createNode("etd_object", FPoint(300, 100));
    etd->createConnector("etd_event", FPoint(301.5f, 150), initiator, object);
    readIntoCollection(*etd, text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initialize();
    registerCdmFacts();
    registerCadFacts();
    registerCodFacts();
    registerStdFacts();
    registerEtdFacts();
    (void)argc;
    (void)argv;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Choices choices(data, size);
    const uint8_t settings = choices.byte();
    globalEnvironment().set("K5_show_visibility", settings & 1 ? "1" : "0", K5_RW);
    globalEnvironment().set("K5_diagram_look", settings & 2 ? "OMT" : "UML", K5_RW);
    const String text(reinterpret_cast<const char*>(choices.rest()),
                      static_cast<int>(choices.left()));

    // Every position of a long text adds nothing but time, and so do the
    // many lines of a long state compartment, each a node of its own.
    const String head = text.length() > 512 ? String(text.chars(), 512) : text;
    tokenize(head);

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

    diagramGrammars(head);

    fuzz::endInput();
    return 0;
}
