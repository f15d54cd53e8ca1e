// Communication start-up and shut-down.
#include "orb/CommunicationStartup.h"

#include <cstdlib>
#include <cstring>

#include "foundation/CommandLineOptions.h"
#include "foundation/K5Environment.h"
#include "foundation/K5UBEnvironment.h"
#include "foundation/PathName.h"
#include "orb/ORB_admin.h"
#include "orb/OrbLog.h"

namespace {

// Opens and closes the process's broker communication and keeps a private copy of its command
// line. orbOpen saves the words, applies the options, opens the log and binds, and sets isOpen
// only when binding succeeds, so a failed call can be repeated. orbArguments hands out the saved
// array itself, so its pointers end with orbClose or with the next orbOpen that finds
// communication closed.
bool isOpen = false;
int savedCount = 0;
char** savedWords = nullptr;
// The log's program name and key live for the run: the log keeps pointers.
String logProgram;
String logKey;
bool logKeyKnown = false;

void freeSavedWords() {
    if (savedWords != nullptr)
        for (int i = 0; i < savedCount; ++i)
            std::free(savedWords[i]);
    std::free(savedWords);
    savedWords = nullptr;
    savedCount = 0;
}

void saveWords(int count, char** words) {
    freeSavedWords();
    // The extra zeroed slot is the terminating null: three words take four slots.
    savedWords = static_cast<char**>(std::calloc(static_cast<size_t>(count) + 1, sizeof(char*)));
    for (int i = 0; i < count; ++i)
        savedWords[i] = strdup(words[i] ? words[i] : "");
    savedCount = count;
}

} // namespace

int orbOpen(int& count, char** words) {
    if (isOpen)
        return 0;
    // The copy must come first, because the next call removes the options it applies from count
    // and words.
    saveWords(count, words);
    applyConfigurationOptions(&count, words);
    if (count > 0 && words[0] != nullptr) {
        PathName program(words[0]);
        logProgram = program.base();
        // The directory is left out, so /opt/bin/broker.bin is logged as broker.bin.
        if (program.ext().length() > 0) {
            logProgram += ".";
            logProgram += program.ext();
        }
    }
    // The value ends as 6 when the key is found now, 5 when it is not set, and stays 4 on a later
    // open that already has the key.
    int options = 4;
    if (!logKeyKnown) {
        if (const K5Var* key = globalEnvironment().find("K5_logger_key")) {
            logKey = key->value;
            logKeyKnown = true;
            options += 2;
        } else {
            options += 1;
        }
    }
    OrbLog::instance().open(logProgram.chars(), options, logKeyKnown ? logKey.chars() : nullptr);
    if (ORB_admin::instance().bindAll() == -1)
        return -1;
    isOpen = true;
    return 0;
}

void orbClose() {
    ORB_admin::destroyInstance();
    freeSavedWords();
    // logKey and logKeyKnown are kept, so a later orbOpen uses the same key without looking it up
    // again.
    isOpen = false;
}

bool orbIsOpen() {
    return isOpen;
}

int orbArgumentCount() {
    return savedCount;
}

char** orbArguments() {
    return savedWords;
}

String commandLineText(int count, char* const* words) {
    String text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        const char* word = words[i] ? words[i] : "";
        if (std::strchr(word, ' ') != nullptr) {
            text += '"';
            text += word;
            text += '"';
        } else {
            text += word;
        }
    }
    return text;
}
