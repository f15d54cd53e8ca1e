#include "print/DiagramPrintOuts.h"

#include "context/DiagramTypeFacts.h"

// Types whose collection is not built yet print nothing: their prepare
// answers 260003.

CADPrintOut::CADPrintOut() {
    registerCadFacts();
    registerCdmFacts();
}

// The collection looks its classes up through the two versions.
CADPrintOut::~CADPrintOut() {
    dropCollection();
}

void CADPrintOut::setConfigVersion(const ConfigVersion& version) {
    configVersion = version;
}

void CADPrintOut::setSystemVersion(const SystemVersion& version) {
    systemVersion = version;
}

CCDPrintOut::CCDPrintOut() {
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
    registerDfdFacts();
}

ETDPrintOut::~ETDPrintOut() {
    dropCollection();
}

ETDPrintOut::ETDPrintOut() : underlinedFont(underlinedFontOf(normalFont)) {
    registerEtdFacts();
}

MGDPrintOut::MGDPrintOut() {
    registerMgdFacts();
}

STDPrintOut::~STDPrintOut() {
    dropCollection();
}

STDPrintOut::STDPrintOut() {
    registerStdFacts();
}

UCDPrintOut::UCDPrintOut() {
    registerUcdFacts();
}
