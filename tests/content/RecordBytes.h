// A value's wire bytes and a read of such bytes, for the record tests.
#pragma once

#include "tests/repository/RepositoryTestSupport.h"

template <class T> Bytes written(const T& value) {
    DatagramStream out(4096, XdrEngine::Encode);
    out << value;
    EXPECT_FALSE(out.failed());
    return out.written();
}

// Whether the read succeeded.
template <class T> bool readFrom(const Bytes& bytes, T& value) {
    DatagramStream in(bytes);
    in >> value;
    return !in.failed();
}
