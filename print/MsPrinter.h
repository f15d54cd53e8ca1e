// `MsPrinter`, the print engine behind the Tcl class "Printer": it keeps the
// printer's name and page size, makes the device of each output kind, has a
// print-out prepare and print on it, and tears the device down again.
// Every operation answers 0, or -1 with its reason posted.
#pragma once

#include "foundation/PathName.h"
#include "foundation/RTTI.h"
#include "foundation/String.h"

#include <cstdio>

class PrintOut;
class WinPrintDevice;

class MsPrinter : public virtual RTTI {
public:
    enum EncapsulatedFormat { NONE = 0, EPSI = 1, TIFF = 2, WMF = 3, EMF = 4, ILEAF = 5, FMAKER = 6 };

    // Reads "K5_ps_printer", "K5_ps_page_w" and "K5_ps_page_h".
    MsPrinter();
    ~MsPrinter() override;
    MsPrinter(const MsPrinter&) = delete;
    MsPrinter& operator=(const MsPrinter&) = delete;

    const std::type_info& typeInfo() const override { return typeid(*this); }
    void* castTo(const std::type_info& type) override { return RTTI::castThrough<MsPrinter, RTTI>(this, type); }

    // A document on the printer `id` (the default printer when empty).
    int openPrinter(const String& title);
    // The same, its output going to `file`.
    int openFile(const String& title, const PathName& file);
    // Adds the pages of one print-out to the open document.
    int print(PrintOut& printOut);
    // Ends the open document.
    int close();
    // One print-out into a file of its own, in one call.
    int printEncapsulated(PrintOut& printOut, const String& title, const PathName& file,
                          EncapsulatedFormat format);
    // Fills `id`, `pageWidth` and `pageHeight` from the system's default
    // printer; `id` stays empty when there is none.
    void findDefaultPrinter();

    // The printer document sent to a file: openFile, print, close.
    int printToFile(PrintOut& printOut, const String& title, const PathName& file);
    // Encapsulated PostScript with a one-bit preview.
    int printEPSI(PrintOut& printOut, const String& title, const PathName& file);
    // An enhanced metafile, or a placeable Windows metafile when `enhanced`
    // is 0.
    int printMetafile(PrintOut& printOut, const String& title, const PathName& file, int enhanced);

    // Posts the system's message for `error`, then 10202 with the path, for a
    // file output that cannot be written; answers -1.
    static int reportUnwritable(int error, const PathName& file);

    // Whether text was measured or drawn with a stand-in face since it was
    // made (a font file or library could not be had): then `failed` posts
    // ERROR 260089 with the face name and the reason, and the print is not
    // put in place.
    class StandInWatch {
    public:
        StandInWatch();
        bool failed() const;

    private:
        unsigned before;
    };

    String id;
    // Inches.
    float pageWidth = 0;
    float pageHeight = 0;
    // The device of the open printer document, owned; null when none is open.
    WinPrintDevice* device = nullptr;
};
