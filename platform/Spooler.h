// The spooler: the printers this user can print on, their papers and
// document settings, and where their jobs go.
//
// Printing on Linux takes PostScript, so a printer here is a table entry,
// and a job a PostScript file (PrinterContext.h) that goes to a spool
// directory or, when the entry names a queue, to `lp`. The table is the file
// "printers" in the user's configuration directory (Registry.h) when there
// is one, else the installation's table (`setInstalledPrinterTable`). It is
// read at each call, so a change takes effect with the next job.
//
// One line per printer, fields separated by "|", blank lines and lines
// starting with "#" ignored:
//
//     name | papers | default paper | margin | resolution | destination [| default]
//
// papers: "number width height" triples separated by ",", the Windows
// paper numbers (1 Letter, 5 Legal, 8 A3, 9 A4, ...) with the portrait size
// in tenths of a millimetre; margin: the unprintable edge all round, in
// millimetres; resolution: pixels per inch; destination: "spool" (the
// user's spool directory), "spool DIRECTORY", or "lp QUEUE". The first
// entry that ends in "default" is the default printer.
//
// An entry whose paper list cannot be read stays in the table, so that its
// papers can be asked for and the answer be a failure; an entry with any
// other field unreadable is left out.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Portrait, in tenths of a millimetre.
struct PaperSize {
    int width = 0;
    int height = 0;
    bool operator==(const PaperSize&) const = default;
};

// The document settings of a printer: what a job is printed with.
struct PrinterSettings {
    // Which fields a merge takes from the caller.
    static constexpr unsigned paperField = 1;
    static constexpr unsigned orientationField = 2;
    static constexpr int portrait = 1;
    static constexpr int landscape = 2;

    unsigned fields = 0;
    int paper = 0;
    int orientation = portrait;
};

struct PrinterEntry {
    struct Paper {
        int number = 0;
        PaperSize size;
    };
    enum class Destination { spoolDirectory, queue };

    std::string name;
    // False when the paper list of the line could not be read.
    bool papersReadable = false;
    std::vector<Paper> papers;
    int defaultPaper = 0;
    double margin = 0;
    int resolution = 0;
    Destination destination = Destination::spoolDirectory;
    // The spool directory (empty for the user's), or the queue's name.
    std::string where;
    bool isDefault = false;

    // The paper of that number; null for none.
    const Paper* paper(int number) const;
    // Where the printer's files are written: its own spool directory, or
    // the user's for queues and for "spool" alone.
    std::string spoolDirectory() const;
};

// The table's location in the installation; empty when it has none. The
// program points it at its installation's file before it prints.
void setInstalledPrinterTable(const std::string& path);

// The printers of the table in effect, in its order: the user's table, else
// the installation's. A table that is there but cannot be read (not a
// regular file, or far too large for one) counts as none.
std::vector<PrinterEntry> printerTable();
// The table the last printerTable could not read and why: the errno value,
// or 0 when every table there was read.
int unreadablePrinterTable(std::string& path);
// Reads a table text; for tests and the loader above.
std::vector<PrinterEntry> readPrinterTable(const std::string& text);
// The entry of that name (names compare exactly); false for none.
bool findPrinter(const std::string& name, PrinterEntry& entry);

// "zidirid/spool" in the environment's XDG_STATE_HOME (when it is an
// absolute path), else in HOME's ".local/state"; empty when neither is set.
std::string userSpoolDirectory();

// The default printer and its settings (its default paper, portrait);
// false when the table has none.
bool defaultPrinter(std::string& name, PrinterSettings& settings);

// How many papers the printer has, and their sizes and numbers in the
// table's order: the count, or -1 for an unknown printer or one whose paper
// list cannot be read.
int paperCount(const std::string& printer);
int paperSizes(const std::string& printer, std::vector<PaperSize>& sizes);
int paperNumbers(const std::string& printer, std::vector<int>& numbers);

// An open printer: what its document settings are read and merged on.
class OpenPrinter {
public:
    explicit OpenPrinter(PrinterEntry entry) : entry_(std::move(entry)) {}
    const PrinterEntry& entry() const { return entry_; }

private:
    PrinterEntry entry_;
};

// Opens the printer; null, with ENOENT in errno, for an unknown printer.
// Closing is destroying.
std::unique_ptr<OpenPrinter> openPrinter(const std::string& name);

// Makes the printer's spool directory (mode 0700, parents included) where
// it is missing, as a document for the printer itself needs it and one
// written into a file does not: 0, or -1 with the cause in errno (ENOENT
// when no directory can be named, neither XDG_STATE_HOME nor HOME being
// set).
int makeSpoolDirectory(const PrinterEntry& printer);

// The size of a settings block in bytes, as a driver answers it.
int settingsSize(const OpenPrinter& printer);
// The printer's current settings (its default paper, portrait), all
// fields marked: 0, or -1.
int currentSettings(const OpenPrinter& printer, PrinterSettings& settings);
// Takes the marked fields of `settings` over the current ones and answers
// the whole result in `settings`, all fields marked: 0, or -1 with
// `settings` unchanged when a marked paper is not the printer's or a marked
// orientation is neither portrait nor landscape.
int mergeSettings(const OpenPrinter& printer, PrinterSettings& settings);

} // namespace platform
