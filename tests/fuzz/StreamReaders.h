// The readers of the broker streams, driven by choices: the targets over
// memory record streams and over record marking both hand their stream to
// `readValues`, which reads one value after another as the choice bytes say,
// so that the fuzzer finds its own layouts of the types a reply may carry:
// the base types, strings, sequences, identifiers, the foundation's values,
// packed images, and the records of the broker and its services.
// Reading stops at the first failure, as every real reader does.
#pragma once

#include "tests/fuzz/FuzzSupport.h"

#include "foundation/Date.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/Location.h"
#include "foundation/PathName.h"
#include "foundation/VersionNumber.h"
#include "orb/AddrDescriptor.h"
#include "orb/FoundationStreams.h"
#include "orb/ImpDescriptor.h"
#include "orb/MessageList.h"
#include "orb/OBID.h"
#include "orb/ORBProcessInfo.h"
#include "orb/ORB_Sequence.h"
#include "orb/ObjectDelta.h"
#include "orb/PackedObject.h"
#include "orb/Policy.h"
#include "orb/ReplyHeader.h"
#include "orb/ServerRecord.h"
#include "orb/ServerStatistics.h"

#include <cstdlib>
#include <functional>

namespace fuzz {

// Reads values from `in` while choices last and the stream is good.
// `nextRecord` moves the stream to its next record (0, or -1 on failure).
// A packed image read from the stream is read on in turn with the choices
// that follow, one level deeper, up to `depth` levels.
inline void readValues(ORB_istream& in, Choices& choices, const std::function<int()>& nextRecord,
                       int depth = 4) {
    while (choices.left() > 0 && !in.failed()) {
        switch (choices.byte() % 34) {
        case 0: {
            int v;
            in >> v;
            break;
        }
        case 1: {
            unsigned v;
            in >> v;
            break;
        }
        case 2: {
            short v;
            in >> v;
            break;
        }
        case 3: {
            unsigned short v;
            in >> v;
            break;
        }
        case 4: {
            char v;
            in >> v;
            break;
        }
        case 5: {
            unsigned char v;
            in >> v;
            break;
        }
        case 6: {
            float v;
            in >> v;
            break;
        }
        case 7: {
            double v;
            in >> v;
            break;
        }
        case 8: {
            String v;
            in >> v;
            break;
        }
        case 9: {
            // Counted bytes up to a maximum the choices give.
            char* bytes = nullptr;
            uint32_t length = 0;
            in.readCountedBytes(&bytes, &length, choices.word());
            std::free(bytes);
            break;
        }
        case 10: {
            char fixed[64];
            in.readOpaque(fixed, choices.byte() % sizeof fixed);
            break;
        }
        case 11: {
            ORB_Sequence<int> v;
            in >> v;
            break;
        }
        case 12: {
            ORB_Sequence<String> v;
            in >> v;
            break;
        }
        case 13: {
            ORB_Sequence<OBID> v;
            in >> v;
            break;
        }
        case 14: {
            ORB_Sequence<ORB_Sequence<double>> v;
            in >> v;
            break;
        }
        case 15: {
            OBID v;
            in >> v;
            break;
        }
        case 16: {
            Date v;
            in >> v;
            break;
        }
        case 17: {
            Location v;
            in >> v;
            break;
        }
        case 18: {
            PathName v;
            in >> v;
            break;
        }
        case 19: {
            VersionNumber v;
            in >> v;
            break;
        }
        case 20:
            if (nextRecord() != 0)
                return;
            break;
        case 21: {
            // A packed image, its sections read in turn.
            PackedObject image(1);
            in >> image;
            if (!in.failed() && depth > 0 && image.beginRecord() == 0)
                readValues(
                    image, choices, [&image] { return image.beginRecord(); }, depth - 1);
            break;
        }
        case 22: {
            // An image request's result: the bytes taken over whole.
            MemRecStream results(1);
            if (results.appendOpaque(in) == 0 && depth > 0 && results.beginRecord() == 0)
                readValues(
                    results, choices, [&results] { return results.beginRecord(); }, depth - 1);
            break;
        }
        case 24: {
            AddrDescriptor v;
            in >> v;
            break;
        }
        case 25: {
            ImpDescriptor v;
            in >> v;
            break;
        }
        case 26: {
            ORBProcessInfo v;
            in >> v;
            break;
        }
        case 27: {
            Policy v;
            in >> v;
            break;
        }
        case 28: {
            ORB_Sequence<ServerRecord> v;
            in >> v;
            break;
        }
        case 29: {
            ServerStatistics v;
            in >> v;
            break;
        }
        case 30: {
            ORB_Sequence<ObjectDelta> v;
            in >> v;
            break;
        }
        case 31: {
            ReplyHeader v;
            in >> v;
            break;
        }
        case 32: {
            // A message list, into a handler of its own.
            ExceptionHandler list;
            in >> list;
            break;
        }
        case 33: {
            ORB_Sequence<ImpDescriptor> v;
            in >> v;
            break;
        }
        default:
            // 23: back to the enclosing stream.
            if (depth < 4)
                return;
            break;
        }
    }
}

} // namespace fuzz
