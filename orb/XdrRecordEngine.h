// XdrRecordEngine: XDR with record marking over a byte transport.
//
// A record is sent as fragments, each behind a 4-byte big-endian header whose
// top bit marks the last fragment of the record and whose low 31 bits give the
// fragment's length. The engine collects encoded bytes in a send buffer and
// hands whole fragments to its transport; decoding pulls bytes from the
// transport into a receive buffer and never reads past the end of the record
// it is in. A buffer size below 100 becomes 4000 and every size is rounded up
// to a multiple of 4, the rule of the record streams the broker's peers use, so
// that the fragments are cut at the same places.
#pragma once

#include <memory>

#include "orb/XdrEngine.h"

class XdrRecordEngine : public XdrEngine {
public:
    // Where the fragments go and come from.
    class Transport {
    public:
        virtual ~Transport() = default;
        // Up to n bytes into the buffer: the count, or -1 when none can come.
        virtual int readFragment(void* buffer, int n) = 0;
        // All n bytes: n, or -1 on failure.
        virtual int writeFragment(const void* bytes, int n) = 0;
        // An upper bound on the bytes the transport can still deliver, or
        // unknownLength.
        virtual uint64_t pendingBytes() const { return unknownLength; }
        // A transport whose bytes lie in memory lends them instead of copying
        // them into the receive buffer: all the bytes it holds, consumed at
        // once, through `bytes`, and their count (-1 when there are none).
        // They must stay where they are until the engine is reset or told
        // of their move (relocate). The default lends nothing.
        virtual bool lendsBytes() const { return false; }
        virtual int lendBytes(const uint8_t*& bytes) {
            bytes = nullptr;
            return -1;
        }
    };

    static constexpr uint32_t lastFragment = 0x80000000u;

    // With `slotsPerWrite` above 1 the transport is handed up to that many
    // send buffers' worth of whole fragments in one write: the fragments and
    // their headers are those of one buffer at a time, but a long record
    // goes out in fewer writes.
    XdrRecordEngine(uint32_t sendSize, uint32_t recvSize, Transport& transport, Op op,
                    uint32_t slotsPerWrite = 1);

    // Switches direction and forgets every buffered byte and fragment state.
    void reset(Op op);

    // Encoding: ends the current record. With sendNow, or when a fragment of
    // the record already went out, or when the buffer is nearly full, the last
    // fragment is handed to the transport at once; otherwise the record ends in
    // the buffer and goes out with the next flush.
    bool endOfRecord(bool sendNow);

    // Decoding: skips what is left of the current record and moves to the
    // start of the next one. At the very start nothing is skipped.
    bool skipRecord();

    uint64_t bytesLeft() const override;

    // Decoding from lent bytes that the transport moved by `delta` bytes:
    // the window follows them.
    void relocate(std::ptrdiff_t delta);

protected:
    bool nextWindow() override;

private:
    static uint32_t fixSize(uint32_t size);
    bool flush(bool endOfRecord);
    bool fill();
    bool readRaw(uint8_t* to, uint32_t n);
    bool skipRaw(uint32_t n);
    bool nextFragment();

    Transport& transport_;
    uint32_t sendSize_;
    uint32_t recvSize_;

    uint32_t slotsPerWrite_;

    // Both buffers are made on first use: a stream that only decodes from
    // lent bytes never needs either. The send buffer holds the fragments not
    // yet written: slotsPerWrite_ slots of sendSize_ bytes, each cut into
    // fragments exactly as a buffer of one slot would be.
    std::unique_ptr<uint8_t[]> out_;
    uint8_t* fragHeader_ = nullptr; // where the current fragment's header goes
    bool fragSent_ = false;         // a fragment of this record is done already

    std::unique_ptr<uint8_t[]> in_;
    uint8_t* inEnd_ = nullptr; // end of the bytes received into in_
    uint32_t fragLeft_ = 0;    // bytes of the current fragment after the window
    bool lastFrag_ = true;     // the current fragment ends its record
    bool lent_ = false;        // the window lies in bytes the transport lent
};
