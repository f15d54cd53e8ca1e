// Reading and checking the dump-on-exception list.
#include "foundation/DumpOnException.h"

#include "foundation/ConfigurationNames.h"
#include "foundation/CustomInputFile.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "foundation/K5UBEnvironment.h"

#include <cstdlib>

namespace {
String& fileSetting() {
    static String* path = new String();
    return *path;
}

bool listLoaded = false;
// While the list is read, the messages its reader posts (a bad record) are
// its own and are discarded: an entry read before them must not stop the
// program for them.
bool listReading = false;
} // namespace

CVList<DumpOnException>& dumpOnExceptionList() {
    // Kept until the process ends, with the entries it holds.
    static CVList<DumpOnException>* list = new CVList<DumpOnException>(0, -1);
    return *list;
}

DumpOnException::DumpOnException(int number, const String& text) : number_(number), text_(text) {
    dumpOnExceptionList().append(this);
}

DumpOnException::~DumpOnException() {
    dumpOnExceptionList().remove(this);
}

bool DumpOnException::matches(const Message& message) const {
    if (text_.length() != 0 && !(text_ == message.text())) {
        return false;
    }
    return number_ == message.number();
}

void setDumpOnExceptionFile(const String& path) {
    fileSetting() = path;
    dumpOnExceptionList().deleteAll();
    listLoaded = false;
}

const String& dumpOnExceptionFile() {
    return fileSetting();
}

void loadDumpOnException() {
    if (listLoaded) {
        return;
    }
    // Marked first: the messages posted while the file is read come back here.
    listLoaded = true;
    // A MessageMark, not the handler's own mark: the caller's stays as it was.
    const MessageMark mark;
    String path = dumpOnExceptionFile();
    if (path.length() == 0) {
        if (const K5Var* named = globalEnvironment().find(K5_debug_dumponfile)) {
            path = named->value;
        }
    }
    if (path.length() != 0) {
        listReading = true;
        CustomInputFile in(path);
        while (in.good()) {
            int number = 0;
            String text;
            in >> number >> CustomInput::optionalFields >> text >> CustomInput::endRecord;
            if (in.fail()) {
                break;
            }
            new DumpOnException(number, text);
        }
        listReading = false;
    }
    mark.discard();
}

void checkDumpOnException(const Message& message) {
    loadDumpOnException();
    if (listReading) {
        return;
    }
    CVList<DumpOnException>& list = dumpOnExceptionList();
    for (int i = 0; i < list.count(); ++i) {
        if (list[i]->matches(message)) {
            std::abort();
        }
    }
}
