// The replaceable fatal handler and the immediate stop behind it.
#include "foundation/FatalSeam.h"

#include "platform/FileReplacement.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Short texts of the default handler; the message files hold the real ones.
const char* defaultText(int number) {
    switch (number) {
    case 10000:
        return "Memory for strings is exhausted";
    case 11002:
        return "Index out of range of string:";
    case 11003:
        return "Range outside of string:";
    case 11004:
        return "Text assigned to a range of negative length:";
    default:
        return "Fatal error";
    }
}

void defaultHandler(int number, const char* parameter, const char* secondParameter) {
    std::fprintf(stderr, "FATAL [%d]: %s", number, defaultText(number));
    if (parameter)
        std::fprintf(stderr, " %s", parameter);
    if (secondParameter)
        std::fprintf(stderr, " '%s'", secondParameter);
    std::fputc('\n', stderr);
    stopImmediately();
}

FatalHandler installedHandler = defaultHandler;
bool handlerRunning = false;

} // namespace

FatalHandler setFatalHandler(FatalHandler handler) {
    FatalHandler previous = installedHandler;
    installedHandler = handler ? handler : defaultHandler;
    return previous;
}

void fatalError(int number, const char* parameter, const char* secondParameter) {
    FatalHandler handler = handlerRunning ? defaultHandler : installedHandler;
    handlerRunning = true;
    handler(number, parameter, secondParameter);
    stopImmediately();
}

void stopWithLine(const char* line) {
    std::fputs(line, stderr);
    std::fputc('\n', stderr);
    stopImmediately();
}

void stopImmediately() {
    // No output's temporary file may stay beside its target.
    platform::removePendingFiles();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}
