// Addr: a network address as the broker's socket layer sees it, an address
// family and a size in bytes, with the bytes themselves in the derived
// classes.
#pragma once

class Addr {
public:
    Addr(int family, int size) : family_(family), size_(size) {}
    virtual ~Addr() = default;
    Addr(const Addr&) = default;
    Addr& operator=(const Addr&) = default;

    int family() const { return family_; }
    int size() const { return size_; }

    // The address bytes (size() of them); none in a bare Addr.
    virtual const void* addressBytes() const { return nullptr; }
    // Same family and size (a derived class compares its bytes too).
    virtual bool operator==(const Addr& other) const;
    virtual bool operator!=(const Addr& other) const { return !(*this == other); }

    // "No address": family 0 and size 0, recognised by identity.
    static const Addr anyAddress;

protected:
    int family_;
    int size_;
};
