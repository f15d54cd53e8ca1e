#include "print/DiagramPrintOuts.h"

#include "context/DiagramTypeFacts.h"
#include "diagram/ClassDiagramCollection.h"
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

// The collaboration diagram has no collection yet: its prepare answers
// 260003.

CADPrintOut::CADPrintOut() {
    setCollection(collectionOf<CADCompCollection>(*this));
    registerCadFacts();
    registerCdmFacts();
}

// The collection looks its classes up through the two versions.
CADPrintOut::~CADPrintOut() {
    dropCollection();
}

void CADPrintOut::setConfigVersion(const ConfigVersion& version) {
    configVersion = version;
    static_cast<CADCompCollection*>(collection)->setConfigVersion(version);
}

void CADPrintOut::setSystemVersion(const SystemVersion& version) {
    systemVersion = version;
    static_cast<CADCompCollection*>(collection)->setSystemVersion(version);
}

CCDPrintOut::CCDPrintOut() {
    setCollection(collectionOf<CCDCompCollection>(*this));
    registerCcdFacts();
}

CODPrintOut::~CODPrintOut() {
    dropCollection();
}

CODPrintOut::CODPrintOut() : underlinedFont(underlinedFontOf(normalFont)) {
    registerCodFacts();
}

void CODPrintOut::setFont(const FontColor& font) {
    underlinedFont = underlinedFontOf(font);
    DiagramPrintOut::setFont(font);
}

DFDPrintOut::DFDPrintOut() {
    setCollection(collectionOf<DFDCompCollection>(*this));
    registerDfdFacts();
}

ETDPrintOut::~ETDPrintOut() {
    dropCollection();
}

ETDPrintOut::ETDPrintOut() : underlinedFont(underlinedFontOf(normalFont)) {
    setCollection(collectionOf<ETDCompCollection>(*this, &underlinedFont, &underlinedFont, &widePen, &mediumPen));
    registerEtdFacts();
}

MGDPrintOut::MGDPrintOut() {
    setCollection(collectionOf<MGDCompCollection>(*this));
    registerMgdFacts();
}

STDPrintOut::~STDPrintOut() {
    dropCollection();
}

STDPrintOut::STDPrintOut() {
    setCollection(collectionOf<STDCompCollection>(*this, &widePen));
    registerStdFacts();
}

UCDPrintOut::UCDPrintOut() {
    setCollection(collectionOf<UCDCompCollection>(*this));
    registerUcdFacts();
}
