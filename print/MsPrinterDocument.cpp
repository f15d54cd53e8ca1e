// The printer document, as long as the system offers no printer: nothing
// can be found or opened.
#include "print/MsPrinter.h"

#include "foundation/ExceptionHandler.h"
#include "foundation/Message.h"

MsPrinter::~MsPrinter() = default;

void MsPrinter::findDefaultPrinter() {
    id = String();
}

int MsPrinter::openPrinter(const String&) {
    if (id.length() == 0)
        findDefaultPrinter();
    if (id.length() == 0) {
        postMessage(ERROR, 260005);
        return -1;
    }
    postMessage(ERROR, 260006) << id << "K5_ps_printer";
    return -1;
}

int MsPrinter::openFile(const String& title, const PathName&) {
    return openPrinter(title);
}

int MsPrinter::print(PrintOut&) {
    postMessage(ERROR, 260010);
    return -1;
}

int MsPrinter::close() {
    postMessage(ERROR, 260010);
    return -1;
}

int MsPrinter::printToFile(PrintOut& printOut, const String& title, const PathName& file) {
    if (openFile(title, file) != 0)
        return -1;
    const int printed = print(printOut);
    const int closed = close();
    return printed != 0 ? -1 : closed;
}
