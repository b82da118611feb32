/*
 * Computes a CRC-32 from lookup tables built at compile time, taking eight bytes a step and the
 * remainder one by one.
 */
#include "kept_bytes.h"

#include <array>

namespace worksheet {

namespace {

// Eight bytes a step through eight tables: the record of a worksheet full of ink is made on the
// window's thread.
constexpr std::array<std::array<std::uint32_t, 256>, 8> kCrcTables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        tables[0][i] = c;
    }
    // tables[t][i] is what byte i contributes once t zero bytes have followed it, so eight lookups
    // can be XORed into one step.
    for (std::size_t t = 1; t < 8; ++t) {
        for (std::size_t i = 0; i < 256; ++i) {
            const std::uint32_t c = tables[t - 1][i];
            tables[t][i] = tables[0][c & 0xFF] ^ (c >> 8);
        }
    }
    return tables;
}();

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    const auto& t = kCrcTables;
    std::uint32_t c = 0xFFFFFFFFu;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        const std::uint8_t* b = bytes.data() + i;
        // The running value mixes into the first four bytes only. The first byte uses t[7] because
        // seven more follow it.
        const std::uint32_t lo = c ^ (std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                                      std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24);
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
            t[3][b[4]] ^ t[2][b[5]] ^ t[1][b[6]] ^ t[0][b[7]];
    }
    // Of 13 bytes, eight go through the loop above and five through here; empty input yields 0.
    for (; i < bytes.size(); ++i) {
        c = t[0][(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

}  // namespace worksheet
