// `MsTPrintDC`, the device context of a printer document: the printer
// context of the spooler's printer of that name (platform/PrinterContext.h).
#pragma once

#include "platform/PrinterContext.h"

class String;

class MsTPrintDC : public platform::PrinterContext {
public:
    // Reads the printer from the table; `isOpen` tells whether it is there.
    explicit MsTPrintDC(const String& printerName);
};

// Points the spooler at the installation's printer table ("printers" in
// etc/ under the installation roots), for the lookups that follow.
void useInstalledPrinters();
