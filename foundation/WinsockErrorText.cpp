// The 51 socket error texts, sorted by number.
#include "foundation/WinsockErrorText.h"

#include <algorithm>
#include <iterator>

namespace {

// Turns a socket error number into a fixed English text by a binary search over a constant table.
// The table's order is what the search rests on, so the two must be changed together. Each text is
// a string literal: the returned pointer stays valid for the whole run, and the caller must not
// free it.
struct ErrorText {
    int number;
    const char* text;
};

// Rows must stay in ascending order of number, without duplicates. A row put in the wrong place
// still compiles, but the search may then miss it or its neighbours.
constexpr ErrorText errorTexts[] = {
    {10004, "Interrupted system call"},
    {10009, "Bad file number"},
    {10013, "Permission denied"},
    {10014, "Network operation failed"},
    {10022, "Invalid argument"},
    {10024, "Too many file open files"},
    {10035, "Device temporarily unavailable"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on non-socket"},
    {10039, "Destination address required"},
    {10040, "Message too long"},
    {10041, "Protocol wrong type for socket"},
    {10042, "Protocol not available"},
    {10043, "Protocol not supported"},
    {10044, "Socket type not supported"},
    {10045, "Operation not supported on socket"},
    {10046, "Protocol family not supported"},
    {10047, "Address famaly not supported by protocol famaly"},
    {10048, "Address already in use"},
    {10049, "Can't assign requested address"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Network dropped connection because of reset"},
    {10053, "Software caused connection abort"},
    {10054, "Connection reset by peer"},
    {10055, "No buffer space available"},
    {10056, "Socket is already connected"},
    {10057, "Socket is not connected"},
    {10058, "Can't send after socket shutdown"},
    {10059, "Too many references: can't splice"},
    {10060, "Connection timed out"},
    {10061, "Connection refused"},
    {10062, "Symbolic link loop"},
    {10063, "Path name is too long"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {10066, "Directory not empty"},
    {10067, "Too many processes"},
    {10068, "Too many users"},
    {10069, "Disk quota exceeded"},
    {10070, "Stale NFS file handle"},
    {10071, "The object is remote"},
    {10091, "Network not ready"},
    {10092, "Requested version of winsock not supported"},
    {10093, "Winsock not initialized"},
    {10101, "Socket was disconnected"},
    {11001, "Host was not found"},
    {11002, "Recoverable server failure, try again"},
    {11003, "Unrecoverable winsock error"},
    {11004, "No data record of requested type"},
};

// Adding or dropping a row stops the build until this count is changed too. It checks the count
// only, not the order.
static_assert(std::size(errorTexts) == 51);

} // namespace

const char* winsockErrorText(int number) {
    // Finds the first row whose number is not below the one asked for, which need not be a match:
    // 10072 lands on the row of 10091.
    auto it = std::lower_bound(std::begin(errorTexts), std::end(errorTexts), number,
                               [](const ErrorText& e, int n) { return e.number < n; });
    // The end test must come first, since a number above 11004 leaves no row to read. The second
    // test turns away numbers that fall in a gap.
    if (it == std::end(errorTexts) || it->number != number)
        return nullptr;
    return it->text;
}
