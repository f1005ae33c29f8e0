#pragma once

#include "base/ByteOrder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The records of the image's font area. Each keeps its raw bytes whole, so that
// the bytes the editor does not use survive a round trip; the accessors decode
// the fields from little-endian bytes.
namespace orvane {

// One 52-byte slot of the 20-slot font directory.
struct FontEntry {
    static constexpr std::size_t kSize = 52;
    static constexpr std::size_t kNameSize = 20;
    static constexpr int kVariantCount = 5;
    std::array<std::uint8_t, kSize> raw{};

    static FontEntry fromBytes(Bytes b) // b.size() >= kSize
    {
        FontEntry e;
        for (std::size_t i = 0; i < kSize; ++i)
            e.raw[i] = b[i];
        return e;
    }
    Bytes bytes() const { return Bytes(raw); }

    std::uint8_t nameByte(std::size_t i) const { return raw[i]; }
    std::uint8_t Mark1() const { return raw[21]; }
    std::uint8_t Mark2() const { return raw[22]; }
    std::uint16_t DataSize() const { return readLe16(bytes(), 24); }
    void setDataSize(std::uint16_t v) { writeLe16(MutableBytes(raw), 24, v); }
    std::uint32_t VariantOffset(int n) const { return readLe32(bytes(), 32 + 4 * static_cast<std::size_t>(n)); }
};

// The 20-byte header at a variant's offset.
struct GlyphTableHeader {
    static constexpr std::size_t kSize = 20;
    std::array<std::uint8_t, kSize> raw{};

    static GlyphTableHeader fromBytes(Bytes b) // b.size() >= kSize
    {
        GlyphTableHeader h;
        for (std::size_t i = 0; i < kSize; ++i)
            h.raw[i] = b[i];
        return h;
    }
    Bytes bytes() const { return Bytes(raw); }

    std::uint8_t Width() const { return raw[3]; }
    std::uint8_t Height() const { return raw[4]; }
    std::uint16_t LastCode() const { return readLe16(bytes(), 8); }
    std::uint32_t CharTableOffset() const { return readLe32(bytes(), 12); }
    std::uint32_t BitmapOffset() const { return readLe32(bytes(), 16); }
    bool isFixed() const { return CharTableOffset() == 0; }
    std::uint32_t CharCount() const { return static_cast<std::uint32_t>(LastCode()) + 1; }
};

// One 4-byte record of a proportional variant's character table.
struct CharTableEntry {
    static constexpr std::size_t kSize = 4;
    std::uint8_t Present = 0;
    std::uint8_t Width = 0;
    std::uint16_t Offset = 0;

    static CharTableEntry fromBytes(Bytes b, std::size_t at) // at + kSize <= b.size()
    {
        return CharTableEntry{b[at], b[at + 1], readLe16(b, at + 2)};
    }
    void toBytes(MutableBytes b, std::size_t at) const
    {
        b[at] = Present;
        b[at + 1] = Width;
        writeLe16(b, at + 2, Offset);
    }
};

} // namespace orvane
