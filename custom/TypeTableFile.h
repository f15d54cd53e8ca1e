// `readTypeTableFile`, the record loop every type table reads its files
// with: records are taken one by one until the end of the file or the first
// bad one, whose failure then posts ERROR 316001 with the table's file text
// (the same text whatever file was read). The records before a bad one stay
// stored; a record with too many fields is stored before its end shows that.
#pragma once

#include "foundation/CustomInputFile.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/PathName.h"

// storeRecord reads one record's fields from the stream and stores them; it
// answers false, storing nothing, when the stream failed on a field.
template <class StoreRecord>
void readTypeTableFile(const PathName& path, const char* fileText, StoreRecord storeRecord) {
    constexpr int badFile = 316001;
    CustomInputFile in(path.fullName());
    while (in.good()) {
        if (!storeRecord(in))
            break;
        in >> CustomInput::endRecord;
    }
    if (in.fail())
        currentExceptionHandler().add(ERROR, badFile) << fileText;
    in.close();
}
