// Opening, attaching and closing the file beneath the record-file reader.
#include "foundation/CustomInputFile.h"

CustomInputFile::CustomInputFile() {
    initStream(&file);
    setstate(std::ios::badbit);
}

CustomInputFile::CustomInputFile(int descriptor) {
    initStream(&file);
    attach(descriptor);
}

CustomInputFile::CustomInputFile(const String& path, std::ios::openmode mode, int protection) {
    initStream(&file);
    open(path, mode, protection);
}

CustomInputFile::~CustomInputFile() {
    file.close();
}

void CustomInputFile::start() {
    clear();
    setParser(parser_ != nullptr && parserOwnership == callersParser ? parser_ : nullptr);
    checkFile();
}

void CustomInputFile::checkFile() {
    if (file.hasFailed()) {
        setstate(std::ios::badbit);
    }
}

void CustomInputFile::endRecord() {
    CustomInput::endRecord();
    checkFile();
}

namespace {

// The record files are the installation's and the customisation's; one this
// large is none of them, and reading it would only exhaust the memory.
constexpr std::size_t largestRecordFile = 64 * 1024 * 1024;

} // namespace

void CustomInputFile::open(const String& path, std::ios::openmode mode, int protection) {
    if ((mode & (std::ios::out | std::ios::app)) == 0) {
        attach(platform::openBoundedInput(path.chars(), largestRecordFile));
        return;
    }
    if (file.open(path.chars(), mode | std::ios::in, protection) == nullptr) {
        setstate(std::ios::badbit);
        return;
    }
    start();
}

void CustomInputFile::attach(int descriptor) {
    if (file.attach(descriptor) == nullptr) {
        setstate(std::ios::badbit);
        return;
    }
    start();
}

void CustomInputFile::close() {
    if (file.close() == nullptr) {
        setstate(std::ios::badbit);
    }
}
