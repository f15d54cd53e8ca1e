// Opening, attaching and closing the file beneath the record-file writer.
#include "foundation/CustomOutputFile.h"

CustomOutputFile::CustomOutputFile() {
    initStream(&file);
    setstate(std::ios::badbit);
}

CustomOutputFile::CustomOutputFile(int descriptor) {
    initStream(&file);
    attach(descriptor);
}

CustomOutputFile::CustomOutputFile(const String& path, std::ios::openmode mode, int protection) {
    initStream(&file);
    open(path, mode, protection);
}

CustomOutputFile::~CustomOutputFile() {
    close();
    // The buffer dies before the base part, which must not write to it.
    rdbuf(nullptr);
}

void CustomOutputFile::open(const String& path, std::ios::openmode mode, int protection) {
    clear();
    if (file.open(path.chars(), mode | std::ios::out, protection) == nullptr) {
        setstate(std::ios::badbit);
    }
    startFile();
}

void CustomOutputFile::attach(int descriptor) {
    clear();
    if (file.attach(descriptor) == nullptr) {
        setstate(std::ios::badbit);
    }
    startFile();
}

void CustomOutputFile::close() {
    if (!file.isOpen()) {
        return;
    }
    finishRecord();
    if (file.close() == nullptr) {
        setstate(std::ios::badbit);
    }
}
