#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Little-endian fields of the firmware image, put together and taken apart with
// shifts so that the result never depends on the host. Callers check the offset
// against the buffer first; these helpers only assert it.
namespace orvane {

using Bytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

inline std::uint8_t readU8(Bytes b, std::size_t at) { return b[at]; }

inline std::uint16_t readLe16(Bytes b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

inline std::uint32_t readLe32(Bytes b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

inline void writeLe16(MutableBytes b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void writeLe32(MutableBytes b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Whether [offset, offset + length) lies inside a buffer of `size` bytes,
// written so that no addition can overflow.
inline bool rangeInside(std::uint64_t offset, std::uint64_t length, std::uint64_t size)
{
    return offset <= size && length <= size - offset;
}

} // namespace orvane
