/*
 * Answers the printing calls without output; only beginPage acts, resetting landscape to 0.
 */
#include "print/EMFDevice.h"

int EMFDevice::beginDocument(const String&, std::FILE*, PreviewDevice*) {
    return 0;
}

void EMFDevice::endDocument(PreviewDevice*) {}

void EMFDevice::beginPage() {
    setLandscape(0);
}

void EMFDevice::endPage() {}
