// The printer table and the settings of its printers.
#include "platform/Spooler.h"

#include "platform/EnvironmentVariables.h"
#include "platform/FileDescriptor.h"
#include "platform/Registry.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace platform {

namespace {

// Reads a text table of printers and answers questions about them: their papers, their default
// settings and where their files go. The lookups by name go through findPrinter to printerTable,
// which loads the file anew, and readPrinterTable turns its lines into entries. An OpenPrinter
// keeps its own entry, so settings are read and merged on it without touching the file again. The
// path held here must be set before the installation's table can be found, and the two unreadable
// variables below carry the last load's failure to unreadablePrinterTable.
std::string installedTable;

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Gives at least one part, and empty parts stay in place, so the field count is the number of
// separators plus one: "a||b" gives "a", "" and "b".
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        parts.push_back(trimmed(text.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// Whole words only: "600dpi" is no number.
bool readNumber(const std::string& text, double& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // errno catches numbers out of double's range, which strtod reports with ERANGE; the end test
    // refuses trailing text.
    return errno == 0 && *end == '\0';
}

bool readInteger(const std::string& text, int& value, int least, int most) {
    double number = 0;
    // The range comes first: "1e12" or "nan" has no int to compare with.
    if (!readNumber(text, number) || !(number >= least && number <= most) ||
        number != std::trunc(number))
        return false;
    value = static_cast<int>(number);
    return true;
}

// Sizes above a metre and a half are no paper a printer takes.
constexpr int largestPaper = 15000;

// For "9 2100 2970, 1 2159 2794" it adds two papers. A missing number leaves its string empty,
// which readInteger refuses. On failure the papers read so far remain in the vector, and readEntry
// clears them.
bool readPapers(const std::string& text, std::vector<PrinterEntry::Paper>& papers) {
    for (const std::string& triple : split(text, ',')) {
        std::istringstream in(triple);
        std::string number, width, height, rest;
        in >> number >> width >> height;
        PrinterEntry::Paper paper;
        if (in >> rest || !readInteger(number, paper.number, 1, 0x7fff) ||
            !readInteger(width, paper.size.width, 1, largestPaper) ||
            !readInteger(height, paper.size.height, 1, largestPaper))
            return false;
        papers.push_back(paper);
    }
    return !papers.empty();
}

bool readDestination(const std::string& text, PrinterEntry& entry) {
    std::istringstream in(text);
    std::string kind, where, rest;
    in >> kind >> where;
    if (in >> rest)
        return false;
    if (kind == "spool") {
        entry.destination = PrinterEntry::Destination::spoolDirectory;
        entry.where = where;
        // The bare word stands for the user's directory; a directory of its own must be absolute
        // and, since the words are split at blanks, free of spaces.
        return where.empty() || where.front() == '/';
    }
    // A queue name starting with a dash would look like an option on a command line.
    if (kind == "lp" && !where.empty() && where.front() != '-') {
        entry.destination = PrinterEntry::Destination::queue;
        entry.where = where;
        return true;
    }
    return false;
}

bool readEntry(const std::string& line, PrinterEntry& entry) {
    const std::vector<std::string> fields = split(line, '|');
    if (fields.size() != 6 && fields.size() != 7)
        return false;
    if (fields.size() == 7 && fields[6] != "default")
        return false;
    entry.name = fields[0];
    // An unreadable paper list is only noted here; it does not make the line fail as the fields
    // below do.
    entry.papersReadable = readPapers(fields[1], entry.papers);
    if (!entry.papersReadable)
        entry.papers.clear();
    entry.isDefault = fields.size() == 7;
    // The comparisons on the margin also refuse "nan", which strtod accepts, because a comparison
    // with it is false.
    return !entry.name.empty() && readInteger(fields[2], entry.defaultPaper, 1, 0x7fff) &&
           readNumber(fields[3], entry.margin) && entry.margin >= 0 && entry.margin < 500 &&
           readInteger(fields[4], entry.resolution, 1, 10000) && readDestination(fields[5], entry);
}

// A printers table is a line per printer; one this large is not one.
constexpr std::size_t largestPrinterTable = 1024 * 1024;

std::string unreadableTable;
int unreadableCause = 0;

bool readFile(const std::string& path, std::string& text) {
    const int cause = readWholeFile(path, text, largestPrinterTable);
    // A missing file is the normal case and is not recorded. The first real failure is kept, so an
    // unreadable user table is still reported after the installed one was read in its place.
    if (cause != 0 && cause != ENOENT && unreadableCause == 0) {
        unreadableTable = path;
        unreadableCause = cause;
    }
    return cause == 0;
}

std::string absoluteOrHome(const char* variable, const char* underHome) {
    std::optional<std::string> base = environmentVariable(variable);
    // A relative value counts as unset, and the directory under HOME is used instead.
    if (!base || base->empty() || base->front() != '/') {
        std::optional<std::string> home = environmentVariable("HOME");
        if (!home || home->empty())
            return std::string();
        base = *home + underHome;
    }
    return *base;
}

// Every missing directory along the path, each with mode 0700.
int makeDirectories(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return 0;
        errno = ENOTDIR;
        return -1;
    }
    if (errno != ENOENT)
        return -1;
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && makeDirectories(path.substr(0, slash)) != 0)
        return -1;
    // EEXIST counts as success, since another process may have made the directory after the stat
    // above.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    return 0;
}

PrinterSettings defaultSettings(const PrinterEntry& entry) {
    PrinterSettings settings;
    settings.fields = PrinterSettings::paperField | PrinterSettings::orientationField;
    settings.paper = entry.defaultPaper;
    settings.orientation = PrinterSettings::portrait;
    return settings;
}

} // namespace

// The first paper wins when a number is listed twice. The pointer leads into this entry's own
// vector and is good only while that stays unchanged.
const PrinterEntry::Paper* PrinterEntry::paper(int number) const {
    for (const Paper& p : papers)
        if (p.number == number)
            return &p;
    return nullptr;
}

std::string PrinterEntry::spoolDirectory() const {
    if (destination == Destination::spoolDirectory && !where.empty())
        return where;
    return userSpoolDirectory();
}

void setInstalledPrinterTable(const std::string& path) {
    installedTable = path;
}

std::vector<PrinterEntry> readPrinterTable(const std::string& text) {
    std::vector<PrinterEntry> table;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Trimming also removes the carriage return of files with CRLF line ends.
        line = trimmed(line);
        if (line.empty() || line.front() == '#')
            continue;
        PrinterEntry entry;
        if (readEntry(line, entry))
            table.push_back(std::move(entry));
    }
    return table;
}

// Lookups such as findPrinter load the table too and so replace this answer; ask right after the
// call it is meant for.
int unreadablePrinterTable(std::string& path) {
    path = unreadableTable;
    return unreadableCause;
}

std::vector<PrinterEntry> printerTable() {
    unreadableCause = 0;
    unreadableTable.clear();
    std::string text;
    const std::string user = userConfigurationDirectory();
    // A user table that can be read ends the search even when it holds no printer; the two files
    // are never merged.
    if ((!user.empty() && readFile(user + "/printers", text)) ||
        (!installedTable.empty() && readFile(installedTable, text)))
        return readPrinterTable(text);
    return {};
}

bool findPrinter(const std::string& name, PrinterEntry& entry) {
    // The list is this call's own, so the match can be moved out of it. Of two entries with the
    // same name the first is found.
    for (PrinterEntry& candidate : printerTable()) {
        if (candidate.name == name) {
            entry = std::move(candidate);
            return true;
        }
    }
    return false;
}

std::string userSpoolDirectory() {
    const std::string base = absoluteOrHome("XDG_STATE_HOME", "/.local/state");
    // An empty base stays empty, so that no path is built from the root by mistake.
    return base.empty() ? base : base + "/zidirid/spool";
}

bool defaultPrinter(std::string& name, PrinterSettings& settings) {
    for (const PrinterEntry& entry : printerTable()) {
        if (entry.isDefault) {
            name = entry.name;
            settings = defaultSettings(entry);
            return true;
        }
    }
    return false;
}

int paperCount(const std::string& printer) {
    std::vector<int> numbers;
    return paperNumbers(printer, numbers);
}

int paperSizes(const std::string& printer, std::vector<PaperSize>& sizes) {
    PrinterEntry entry;
    // The failure return comes before the clear, so the caller's vector is untouched on -1.
    if (!findPrinter(printer, entry) || !entry.papersReadable)
        return -1;
    sizes.clear();
    for (const PrinterEntry::Paper& paper : entry.papers)
        sizes.push_back(paper.size);
    return static_cast<int>(sizes.size());
}

int paperNumbers(const std::string& printer, std::vector<int>& numbers) {
    PrinterEntry entry;
    if (!findPrinter(printer, entry) || !entry.papersReadable)
        return -1;
    numbers.clear();
    for (const PrinterEntry::Paper& paper : entry.papers)
        numbers.push_back(paper.number);
    return static_cast<int>(numbers.size());
}

std::unique_ptr<OpenPrinter> openPrinter(const std::string& name) {
    PrinterEntry entry;
    // Set explicitly, because errno may hold anything after the table was read.
    if (!findPrinter(name, entry)) {
        errno = ENOENT;
        return nullptr;
    }
    return std::make_unique<OpenPrinter>(std::move(entry));
}

int makeSpoolDirectory(const PrinterEntry& printer) {
    // For a queue this is the user's directory, so jobs bound for lp have a place for their file
    // as well.
    const std::string spool = printer.spoolDirectory();
    if (spool.empty()) {
        errno = ENOENT;
        return -1;
    }
    return makeDirectories(spool);
}

int settingsSize(const OpenPrinter&) {
    return static_cast<int>(sizeof(PrinterSettings));
}

int currentSettings(const OpenPrinter& printer, PrinterSettings& settings) {
    settings = defaultSettings(printer.entry());
    return 0;
}

int mergeSettings(const OpenPrinter& printer, PrinterSettings& settings) {
    // The result is built apart and copied back at the end, which leaves the caller's block
    // unchanged on failure. With only orientationField marked and landscape given, the answer is
    // the default paper in landscape with both fields marked.
    PrinterSettings merged = defaultSettings(printer.entry());
    if (settings.fields & PrinterSettings::paperField) {
        if (printer.entry().paper(settings.paper) == nullptr)
            return -1;
        merged.paper = settings.paper;
    }
    if (settings.fields & PrinterSettings::orientationField) {
        if (settings.orientation != PrinterSettings::portrait && settings.orientation != PrinterSettings::landscape)
            return -1;
        merged.orientation = settings.orientation;
    }
    settings = merged;
    return 0;
}

} // namespace platform
