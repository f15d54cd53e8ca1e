// The number types that the broker-service signatures name: an
// implementation id, (implementation number << 16) | version, and an
// operation index. Both travel as XDR unsigned long, which is 32 bits on the
// wire.
#pragma once

#include <cstdint>

using implemId_t = uint32_t;
using methId_t = uint32_t;
