// Each byte is mixed with a byte of a built-in key text, taken at an offset
// that the two leading digits choose, and with a running byte made from a
// built-in number and the position. Both directions share key and number and
// are exact inverses, which is all that is asked of them.
#include "foundation/Scramble.h"

#include "foundation/Radix64.h"
#include "foundation/String.h"

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr char keyText[] = "Kd7!pQz0mW#r2Ls9vXe4Nb6Tj8Hy1Gc";
constexpr unsigned keyLength = sizeof keyText - 1;
constexpr unsigned keyNumber = 0x5A3C91E7u;

unsigned char mixByte(unsigned salt, unsigned position) {
    unsigned running = keyNumber + salt * 0x9E37u + position * 0x3B1u;
    running ^= running >> 13;
    return static_cast<unsigned char>(keyText[(salt + position * 7) % keyLength] ^ running);
}

// The two digits: any value from 00 to 99, different from call to call.
unsigned nextSalt() {
    static std::minstd_rand generator(std::random_device{}());
    return static_cast<unsigned>(generator() % 100);
}

} // namespace

String scramblePassword(const String& text) {
    const unsigned n = text.length();
    if (n == 0)
        return String();
    std::vector<unsigned char> bytes(n + 2);
    const unsigned salt = nextSalt();
    bytes[0] = static_cast<unsigned char>('0' + salt / 10);
    bytes[1] = static_cast<unsigned char>('0' + salt % 10);
    const char* plain = text.chars();
    for (unsigned i = 0; i < n; ++i)
        bytes[i + 2] = static_cast<unsigned char>(plain[i]) ^ mixByte(salt, i);
    return encodeRadix64(bytes.data(), static_cast<int>(bytes.size()));
}

String decipherScript(const String& scrambled) {
    int count = 0;
    if (scrambled.length() == 0 || decodeCount(scrambled.chars(), count) == nullptr || count < 2)
        return String();
    // The text form is longer than the bytes it holds, so a buffer of its
    // length takes any count that can decode.
    std::vector<unsigned char> bytes(scrambled.length());
    if (count > static_cast<int>(bytes.size()) ||
        decodeRadix64(scrambled, bytes.data(), static_cast<int>(bytes.size())) != 0)
        return String();
    if (bytes[0] < '0' || bytes[0] > '9' || bytes[1] < '0' || bytes[1] > '9')
        return String();
    const unsigned salt = (bytes[0] - '0') * 10u + (bytes[1] - '0');
    std::vector<char> plain(count - 2 + 1, '\0');
    for (int i = 0; i + 2 < count; ++i)
        plain[i] = static_cast<char>(bytes[i + 2] ^ mixByte(salt, static_cast<unsigned>(i)));
    // A NUL would end the text early; the scrambled side of a text has none.
    return String(plain.data(), count - 2);
}
