// Metafile output, not offered yet.
#include "print/MsPrinter.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/Message.h"

int MsPrinter::printMetafile(PrintOut&, const String&, const PathName&, int) {
    postMessage(ERROR, 260013);
    return -1;
}
