// The record-file reader over any file: records of typed fields read the way
// the installation's record files are read. The first input bytes choose the
// record layout (how many fields, their types, the number base, whether
// fields may be left out); the rest is the file. Every record is read until
// the reader reports the end or an error.
#include "tests/fuzz/FuzzSupport.h"

#include "foundation/CustomInputFile.h"

namespace {

enum FieldKind {
    textField,
    charField,
    unsignedCharField,
    shortField,
    unsignedShortField,
    intField,
    unsignedField,
    longField,
    unsignedLongField,
    floatField,
    doubleField,
    fieldKinds,
};

void readField(CustomInput& in, int kind) {
    switch (kind) {
    case textField: {
        String v;
        in >> v;
        break;
    }
    case charField: {
        char v = 0;
        in >> v;
        break;
    }
    case unsignedCharField: {
        unsigned char v = 0;
        in >> v;
        break;
    }
    case shortField: {
        short v = 0;
        in >> v;
        break;
    }
    case unsignedShortField: {
        unsigned short v = 0;
        in >> v;
        break;
    }
    case intField: {
        int v = 0;
        in >> v;
        break;
    }
    case unsignedField: {
        unsigned v = 0;
        in >> v;
        break;
    }
    case longField: {
        long v = 0;
        in >> v;
        break;
    }
    case unsignedLongField: {
        unsigned long v = 0;
        in >> v;
        break;
    }
    case floatField: {
        float v = 0;
        in >> v;
        break;
    }
    default: {
        double v = 0;
        in >> v;
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Choices choices(data, size);
    // Layout byte: bits 0-2 the field count less one, bits 3-4 the base
    // (automatic, decimal, octal, hexadecimal), bits 5-7 the first field from
    // which fields are optional (7: none are).
    const uint8_t layout = choices.byte();
    const int fields = (layout & 7) + 1;
    const int optionalFrom = layout >> 5;
    int kinds[8];
    for (int i = 0; i < fields; ++i)
        kinds[i] = choices.byte() % fieldKinds;
    const std::string path = fuzz::writeScratchFile("records", choices.rest(), choices.left());

    CustomInputFile in(String(path.c_str()));
    static const std::ios::fmtflags bases[] = {std::ios::fmtflags(0), std::ios::dec, std::ios::oct,
                                               std::ios::hex};
    in.setf(bases[(layout >> 3) & 3], std::ios::basefield);
    while (in.good()) {
        for (int i = 0; i < fields; ++i) {
            if (i == optionalFrom)
                in >> CustomInput::optionalFields;
            readField(in, kinds[i]);
        }
        in >> CustomInput::endRecord;
    }
    fuzz::endInput();
    return 0;
}
