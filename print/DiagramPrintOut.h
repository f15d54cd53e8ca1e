// `DiagramPrintOut`, the print-out of one repository diagram: the diagram's
// handle, the drawing attributes, and the component collection that turns
// the loaded diagram into the picture the page layout prints. The eight
// diagram types differ only in their collection, the facts they register
// and a few extra attributes.
#pragma once

#include "graphics/Brush.h"
#include "graphics/FRectangle.h"
#include "graphics/FontColor.h"
#include "graphics/Pen.h"
#include "print/PrintOut.h"
#include "repository/ConfigVersion_handle.h"
#include "repository/Graph_handle.h"
#include "repository/SystemVersion_handle.h"

class CompCollection;

class DiagramPrintOut : public PrintOut {
public:
    DiagramPrintOut();
    // The collection goes first: it points at the attributes.
    ~DiagramPrintOut() override;

    const std::type_info& typeInfo() const override { return typeid(*this); }
    void* castTo(const std::type_info& type) override {
        return RTTI::castThrough<DiagramPrintOut, PrintOut>(this, type);
    }

    // Loads and lays out the diagram for the device: 0, or -1 with messages
    // that end with one naming the diagram (260048: not read whole; 260049:
    // a drawing that reaches farther than a page can show).
    int prepare(PrintDevice& device) override;
    void relayout() override;
    // The normal font, colours included.
    virtual void setFont(const FontColor& font);

    // Owned; also the print-out's picture.
    void setCollection(CompCollection* newCollection);
    // Deletes the collection; subclasses whose own attributes it points at
    // call it first thing in their destructors.
    void dropCollection();

    Brush brush1{0, Color(0, 0, 0)};
    Brush brush2{0, Color(255, 255, 255)};
    Brush brush3{0, Color(0, 0, 0)};
    Pen solidPen{0, 0, Color(0, 0, 0)};
    Pen dashedPen{1, 0, Color(0, 0, 0)};
    FontColor normalFont;
    FontColor boldFont;
    FontColor annotationFont;
    Graph graph;
    CompCollection* collection = nullptr;
    // The type of the diagrams it prints ("cad"), named where the file's own
    // type could not be read.
    const char* diagramType = "";

    // The diagram as the script knows it: its file version's name, else its
    // identifier, and its file's type where that image was read, else the
    // print-out's own; with mayAsk set, images not read yet are asked for.
    String shownName(bool mayAsk);

private:
    static constexpr int brokerModule = 120;
    static constexpr int unreadMessage = 260048;
    static constexpr int farMessage = 260049;

    // Whether a page can show the drawing's extent; 260049 when not.
    bool withinReach();
};

// The underlined form of a font, for the collections that show object names.
FontColor underlinedFontOf(const FontColor& font);
