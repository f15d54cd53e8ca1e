/*
 * Builds the print-out of each diagram type by giving the base class a matching component
 * collection, registering the type's facts and setting the type name. The collections receive
 * pointers to the print-out's own fonts, brushes and pens, so those attributes must outlive them.
 * Print-outs that add attributes of their own therefore drop the collection in their destructors,
 * before these members go.
 */
#include "print/DiagramPrintOuts.h"

#include "context/DiagramTypeFacts.h"
#include "diagram/ClassDiagramCollection.h"
#include "diagram/CODCompCollection.h"
#include "diagram/DFDCompCollection.h"
#include "diagram/ETDCompCollection.h"
#include "diagram/MGDCompCollection.h"
#include "diagram/STDCompCollection.h"
#include "diagram/UCDCompCollection.h"

namespace {

// The common attributes in the order every collection takes them.
template <class Collection, class... Extras> Collection* collectionOf(DiagramPrintOut& po, Extras*... extras) {
    return new Collection(&po.normalFont, &po.normalFont, &po.boldFont, &po.boldFont, &po.annotationFont,
                          &po.annotationFont, &po.brush1, &po.brush2, &po.brush3, &po.solidPen, &po.dashedPen,
                          extras...);
}

} // namespace

CADPrintOut::CADPrintOut() {
    setCollection(collectionOf<CADCompCollection>(*this));
    registerCadFacts();
    diagramType = "cad";
    registerCdmFacts();
}

// The collection looks its classes up through the two versions.
CADPrintOut::~CADPrintOut() {
    // The base destructor drops the collection again, which is harmless because the first call
    // left the pointer null.
    dropCollection();
}

void CADPrintOut::setConfigVersion(const ConfigVersion& version) {
    configVersion = version;
    // The cast relies on the collection the constructor installed: it must neither have been
    // replaced by another type nor dropped.
    static_cast<CADCompCollection*>(collection)->setConfigVersion(version);
}

void CADPrintOut::setSystemVersion(const SystemVersion& version) {
    systemVersion = version;
    static_cast<CADCompCollection*>(collection)->setSystemVersion(version);
}

CCDPrintOut::CCDPrintOut() {
    setCollection(collectionOf<CCDCompCollection>(*this));
    registerCcdFacts();
    diagramType = "ccd";
}

CODPrintOut::~CODPrintOut() {
    // The underlined font is destroyed before the base destructor runs, so leaving the deletion to
    // the base would be too late.
    dropCollection();
}

// The base constructor has already set the normal font, so the underlined one can be derived from
// it here.
CODPrintOut::CODPrintOut() : underlinedFont(underlinedFontOf(normalFont)) {
    setCollection(collectionOf<CODCompCollection>(*this, &underlinedFont, &underlinedFont));
    registerCodFacts();
    diagramType = "cod";
}

void CODPrintOut::setFont(const FontColor& font) {
    // Assigned in place: the collection holds this member's address, which must not change.
    underlinedFont = underlinedFontOf(font);
    DiagramPrintOut::setFont(font);
}

DFDPrintOut::DFDPrintOut() {
    setCollection(collectionOf<DFDCompCollection>(*this));
    registerDfdFacts();
    diagramType = "dfd";
}

ETDPrintOut::~ETDPrintOut() {
    dropCollection();
}

ETDPrintOut::ETDPrintOut() : underlinedFont(underlinedFontOf(normalFont)) {
    // The wide pen goes before the medium one; both are initialised before this body runs.
    setCollection(collectionOf<ETDCompCollection>(*this, &underlinedFont, &underlinedFont, &widePen, &mediumPen));
    registerEtdFacts();
    diagramType = "etd";
}

MGDPrintOut::MGDPrintOut() {
    setCollection(collectionOf<MGDCompCollection>(*this));
    registerMgdFacts();
    diagramType = "mgd";
}

STDPrintOut::~STDPrintOut() {
    dropCollection();
}

STDPrintOut::STDPrintOut() {
    setCollection(collectionOf<STDCompCollection>(*this, &widePen));
    registerStdFacts();
    diagramType = "std";
}

UCDPrintOut::UCDPrintOut() {
    setCollection(collectionOf<UCDCompCollection>(*this));
    registerUcdFacts();
    diagramType = "ucd";
}
