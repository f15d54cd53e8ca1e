/*
 * Builds the line ends, lines and labels that the diagram collections share, and reports types a
 * diagram does not accept. `syntaxLabel` picks class and fonts from label and owner type, then
 * announces the finished label to its owner.
 */
#include "diagram/CollectionFactories.h"

#include "foundation/ExceptionHandler.h"
#include "graphics/GrLineSymbol.h"
#include "graphics/GrNode.h"
#include "graphics/GrZigZagLine.h"

namespace collectionFactories {

GrLineSymbol* triangle(GrPicture* picture, float size, Pen* pen, Brush* brush) {
    auto* symbol = new GrTriangle(picture, size, size);
    symbol->setPen(pen);
    symbol->setBrush(brush);
    return symbol;
}

GrLabeledLine* lineWith(GrPicture* picture, Pen* pen, GrLineSymbol* start, GrLineSymbol* end) {
    return lineWith(new GrLabeledLine(picture), pen, start, end);
}

// A null symbol leaves that end of the line as it was.
GrLabeledLine* lineWith(GrLabeledLine* line, Pen* pen, GrLineSymbol* start, GrLineSymbol* end) {
    line->setPen(pen);
    if (start)
        line->setStartSymbol(start);
    if (end)
        line->setEndSymbol(end);
    return line;
}

template <class T> T* notOfDiagram(int number, const String& type, const char* code) {
    postMessage(ERROR, number) << type << code;
    return nullptr;
}

// The template body is visible only in this source file, so each result type used elsewhere needs
// an instantiation here or linking fails.
template GrNode* notOfDiagram<GrNode>(int, const String&, const char*);
template GrLabeledLine* notOfDiagram<GrLabeledLine>(int, const String&, const char*);

} // namespace collectionFactories

#include "diagram/SyntaxLabels.h"

namespace collectionFactories {

FILabel* syntaxLabel(CompCollection* c, const LabelSource& from, const String& labelType,
                     std::initializer_list<const char*> boldOwners) {
    const String ownerType = from.owner ? from.owner->type : String();
    FILabel* made;
    // Tested before the owner type, so a "note_text" label gets the annotation fonts even when its
    // owner is among `boldOwners`. A label without an owner has an empty owner type.
    if (labelType == "note_text")
        made = drawnLabel<EditorLabel>(from, c->annotationFont, c->annotationFocusFont);
    else if (oneOf(ownerType, boldOwners))
        made = drawnLabel<SyntaxLabel>(from, c->boldFont, c->boldFocusFont);
    else
        made = drawnLabel<SyntaxLabel>(from, c->normalFont, c->normalFocusFont);
    announce(made);
    return made;
}

} // namespace collectionFactories
