#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "../worksheet/ink.h"

namespace worksheet {

// The bytes of a kept record: little-endian whole numbers, floating-point numbers by their
// bits, texts as a length and their bytes, so that every build writes and reads the same bytes.

// The bits of a number as another type of its size. (std::bit_cast is missing from the C++
// library of the page's compiler.)
template <typename To, typename From>
To bitsAs(From v) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &v, sizeof to);
    return to;
}

// The checksum of zlib and PNG (CRC-32, reflected polynomial 0xEDB88320).
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

class ByteWriter {
  public:
    std::vector<std::uint8_t> bytes;

    void u8(std::uint8_t v) { bytes.push_back(v); }
    void flag(bool v) { u8(v ? 1 : 0); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v) { u32(bitsAs<std::uint32_t>(v)); }
    void f64(double v) { little(bitsAs<std::uint64_t>(v), 8); }
    void text(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    // The points of a stroke, x then y of each, as f32() writes them one by one.
    void points(const std::vector<InkPoint>& points) {
        if constexpr (std::endian::native == std::endian::little && sizeof(InkPoint) == 8 &&
                      std::is_trivially_copyable_v<InkPoint>) {
            const std::size_t at = bytes.size();
            bytes.resize(at + points.size() * sizeof(InkPoint));
            std::memcpy(bytes.data() + at, points.data(), points.size() * sizeof(InkPoint));
        } else {
            for (const InkPoint p : points) {
                f32(p.x);
                f32(p.y);
            }
        }
    }

  private:
    void little(std::uint64_t v, int count) {
        for (int i = 0; i < count; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
};

// Reads in the writer's order; once anything is wrong (too few bytes, a flag that is neither 0
// nor 1, a number that is not finite) it stays wrong and reads zeros.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == bytes_.size(); }
    std::size_t left() const { return bytes_.size() - at_; }
    void fail() { ok_ = false; }

    std::uint8_t u8() { return static_cast<std::uint8_t>(little(1)); }
    bool flag() {
        const std::uint8_t v = u8();
        if (v > 1) {
            fail();
        }
        return v == 1;
    }
    std::uint16_t u16() { return static_cast<std::uint16_t>(little(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(little(4)); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32() { return finite(bitsAs<float>(u32())); }
    double f64() { return finite(bitsAs<double>(little(8))); }
    std::string text() {
        const std::uint32_t size = u32();
        if (!ok_ || size > left()) {
            fail();
            return {};
        }
        std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        at_ += size;
        return s;
    }
    // A whole number within [low, high].
    int within(std::int32_t v, int low, int high) {
        if (v < low || v > high) {
            fail();
            return low;
        }
        return v;
    }

  private:
    std::uint64_t little(int count) {
        if (!ok_ || left() < static_cast<std::size_t>(count)) {
            ok_ = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < count; ++i) {
            v |= std::uint64_t{bytes_[at_ + static_cast<std::size_t>(i)]} << (8 * i);
        }
        at_ += static_cast<std::size_t>(count);
        return v;
    }
    template <typename T>
    T finite(T v) {
        if (!std::isfinite(v)) {
            fail();
            return 0;
        }
        return v;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace worksheet
