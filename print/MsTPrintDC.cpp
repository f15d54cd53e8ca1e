// The printer document's device context and the installation's printers.
#include "print/MsTPrintDC.h"

#include "foundation/K5_PathName.h"
#include "foundation/String.h"
#include "platform/Spooler.h"

namespace {

// The base class reads the printer while it is being constructed, so the table is set here, as its
// argument is evaluated, and is in place before that constructor runs.
const char* installedName(const String& printerName) {
    useInstalledPrinters();
    return printerName.chars();
}

} // namespace

MsTPrintDC::MsTPrintDC(const String& printerName) : platform::PrinterContext(installedName(printerName)) {}

void useInstalledPrinters() {
    const K5_EtcName table("printers", "");
    platform::setInstalledPrinterTable(table.found ? std::string(table.fullName()) : std::string());
}
