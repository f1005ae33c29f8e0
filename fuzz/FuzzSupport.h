#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

// Small helpers shared by the fuzz targets: a cursor that takes numbers off the
// front of the input (so one input can steer several parameters and still hand
// the rest to the parser), and a check that stops the run with a message when a
// property the format code promises does not hold.
namespace orvane::fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t u8()
    {
        if (pos_ >= size_)
            return 0;
        return data_[pos_++];
    }
    std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(u16()) | (static_cast<std::uint32_t>(u16()) << 16); }
    bool flag() { return (u8() & 1) != 0; }

    // The bytes not taken yet.
    std::span<const std::uint8_t> rest() const { return {data_ + pos_, size_ - pos_}; }
    QByteArray restBytes() const
    {
        return QByteArray(reinterpret_cast<const char*>(data_ + pos_), static_cast<qsizetype>(size_ - pos_));
    }
    // Up to `n` bytes of the rest, taken off the front.
    QByteArray take(std::size_t n)
    {
        const std::size_t k = n < size_ - pos_ ? n : size_ - pos_;
        QByteArray out(reinterpret_cast<const char*>(data_ + pos_), static_cast<qsizetype>(k));
        pos_ += k;
        return out;
    }
    std::size_t remaining() const { return size_ - pos_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

inline QByteArray wholeInput(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

[[noreturn]] inline void propertyFailed(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, what);
    std::abort();
}

} // namespace orvane::fuzz

#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ::orvane::fuzz::propertyFailed(#cond, __FILE__, __LINE__);                                                 \
    } while (0)
