// Helpers of the repository tests: the broker fixture of the broker tests,
// with every repository interface kept in the executable.
#pragma once

#include <algorithm>

#include "repository/RepositoryInterfaces.h"
#include "tests/orb/BrokerTestSupport.h"

class RepositoryTest : public BrokerTest {
protected:
    void SetUp() override {
        // The reference keeps every generated interface linked in, so that
        // its registration has run before the bindings are made.
        ASSERT_GT(RepositoryInterfaces(), 0);
        BrokerTest::SetUp();
    }
};

// Whether a D* can be had from a B* by static_cast: false exactly when B is a
// virtual base of D.
template <class B, class D>
concept downcastable = requires(B* b) { static_cast<D*>(b); };

inline bool endsWith(const Bytes& whole, const Bytes& tail) {
    return whole.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), whole.rbegin());
}

// The end of a call record: operation index, interface name, argument bytes.
inline Bytes callTail(uint32_t index, const char* interface, const Bytes& arguments) {
    return words({index}) + xdrString(interface) + xdrOpaque(record(arguments));
}

// The nil identifier on the wire: six zero words.
inline const Bytes nilId(24, 0);

// Whether the text holds each of the parts, in their order.
inline bool holdsInOrder(const std::string& text, const std::vector<std::string>& parts) {
    size_t at = 0;
    for (const std::string& part : parts) {
        at = text.find(part, at);
        if (at == std::string::npos)
            return false;
        at += part.size();
    }
    return true;
}
