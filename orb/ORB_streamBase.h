// ORB_streamBase and the broker stream classes ORB_istream, ORB_ostream and
// ORB_iostream.
//
// Every value a remote call carries is written to an ORB_ostream and read from
// an ORB_istream. The streams share one state: error flags, the XDR engine they
// work on, and whether object references on this stream carry packed images.
// A failure never throws: it sets a flag, and every later operation on the
// stream does nothing, so a request checks the flags once at the end.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/ValueSet.h"
#include "orb/OBID.h"
#include "orb/XdrEngine.h"

class ORB_streamBase {
public:
    // A value failed to encode or decode, or the stream was used in the wrong
    // direction.
    static constexpr int failbit = 2;
    // The stream's buffer could not grow.
    static constexpr int badbit = 4;

    virtual ~ORB_streamBase() = default;
    ORB_streamBase(const ORB_streamBase&) = delete;
    ORB_streamBase& operator=(const ORB_streamBase&) = delete;

    int errorFlags() const { return state_; }
    bool failed() const { return state_ != 0; }
    void setFail() { state_ |= failbit; }
    void setBad() { state_ |= badbit; }
    void clearFlags() { state_ = 0; }

    XdrEngine& engine() const { return *xdr_; }

    // Sets whether object references on this stream carry packed images; with
    // clear, the set of already packed objects is emptied too.
    void setPacking(int on, int clear);
    int packsImages() const { return packing_; }

    // True when the stream carries images and the object's image is not in
    // it yet.
    bool needsImage(const OBID& id) const { return packing_ && !(packed_ && packed_->contains(id)); }
    // Remembers that the object's image is in the stream.
    void notePacked(const OBID& id);

    // An upper bound on the bytes still to be read in the current record.
    uint64_t bytesLeft() const { return xdr_ ? xdr_->bytesLeft() : 0; }

protected:
    explicit ORB_streamBase(XdrEngine* engine = nullptr) : xdr_(engine) {}
    void setEngine(XdrEngine* engine) { xdr_ = engine; }

    // Whether the stream can be used in the given direction; a stream used the
    // wrong way gets the fail flag.
    bool goodFor(XdrEngine::Op op) {
        if (state_ == 0 && xdr_ && xdr_->op() == op)
            return true;
        state_ |= failbit;
        return false;
    }

private:
    int state_ = 0;
    XdrEngine* xdr_;
    int packing_ = 0;
    // Made by the first image packed: most streams never pack one.
    std::unique_ptr<ValueSet<OBID>> packed_;
};

class ORB_istream : public virtual ORB_streamBase {
public:
    // True when no error flag is set and the stream decodes.
    bool good() { return goodFor(XdrEngine::Decode); }

    // Opaque bytes of a known length (no length word on the wire).
    ORB_istream& readOpaque(void* buffer, uint32_t length);

    // A u_int length, then that many bytes. A length above maximum fails
    // before anything is read; a length of 0 reads nothing and leaves *buffer
    // as it was. When *buffer is null a buffer of the length is allocated with
    // allocate (std::malloc when none is given); when that fails FATAL 10000 is
    // posted and the stream fails.
    ORB_istream& readCountedBytes(char** buffer, uint32_t* length, uint32_t maximum,
                                  void* (*allocate)(size_t) = nullptr);

protected:
    ORB_istream() = default;
};

class ORB_ostream : public virtual ORB_streamBase {
public:
    // True when no error flag is set and the stream encodes.
    bool good() { return goodFor(XdrEngine::Encode); }

    // The u_int length, then (when that succeeded) the bytes.
    ORB_ostream& writeCountedBytes(const void* bytes, uint32_t length);

protected:
    ORB_ostream() = default;
};

class ORB_iostream : public ORB_istream, public ORB_ostream {
protected:
    ORB_iostream() = default;
};
