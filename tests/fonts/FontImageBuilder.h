#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Lays out the records of a firmware image's font area as bytes, for tests:
// directory slots, glyph table headers, character tables and glyph blocks, each
// placed at a file offset of an image that grows as things are put into it.
namespace orvane::test {

struct SlotSpec {
    QByteArray name; // up to 20 bytes, NUL-padded; longer is cut
    std::uint8_t mark1 = 1;
    std::uint8_t mark2 = 1;
    std::uint16_t dataSize = 0;
    std::array<std::uint32_t, 5> variants{};
    std::uint8_t unused20 = 0; // bytes the editor does not use, to see them survive
    std::uint8_t unused23 = 0;
};

struct HeaderSpec {
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::uint16_t lastCode = 0;
    std::uint32_t charTableOffset = 0;
    std::uint32_t bitmapOffset = 0;
    std::array<std::uint8_t, 3> unused0{}; // bytes 0-2
};

struct TableSpec {
    std::uint8_t present = 1;
    std::uint8_t width = 0;
    std::uint16_t offset = 0;
};

inline void putLe16(QByteArray& b, qsizetype at, std::uint16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

inline void putLe32(QByteArray& b, qsizetype at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// One 52-byte directory slot.
inline QByteArray slotBytes(const SlotSpec& s)
{
    QByteArray b(52, '\0');
    for (qsizetype i = 0; i < s.name.size() && i < 20; ++i)
        b[i] = s.name[i];
    b[20] = static_cast<char>(s.unused20);
    b[21] = static_cast<char>(s.mark1);
    b[22] = static_cast<char>(s.mark2);
    b[23] = static_cast<char>(s.unused23);
    putLe16(b, 24, s.dataSize);
    for (int n = 0; n < 5; ++n)
        putLe32(b, 32 + 4 * n, s.variants[static_cast<std::size_t>(n)]);
    return b;
}

// One 20-byte glyph table header.
inline QByteArray headerBytes(const HeaderSpec& h)
{
    QByteArray b(20, '\0');
    for (int i = 0; i < 3; ++i)
        b[i] = static_cast<char>(h.unused0[static_cast<std::size_t>(i)]);
    b[3] = static_cast<char>(h.width);
    b[4] = static_cast<char>(h.height);
    putLe16(b, 8, h.lastCode);
    putLe32(b, 12, h.charTableOffset);
    putLe32(b, 16, h.bitmapOffset);
    return b;
}

// A character table, 4 bytes per record.
inline QByteArray tableBytes(const std::vector<TableSpec>& records)
{
    QByteArray b(static_cast<qsizetype>(records.size()) * 4, '\0');
    for (std::size_t c = 0; c < records.size(); ++c) {
        const auto at = static_cast<qsizetype>(c) * 4;
        b[at] = static_cast<char>(records[c].present);
        b[at + 1] = static_cast<char>(records[c].width);
        putLe16(b, at + 2, records[c].offset);
    }
    return b;
}

// An image under construction. put() grows it with `fill` bytes as needed.
class FontImageBuilder {
public:
    explicit FontImageBuilder(qsizetype size = 0, char fill = '\0') : fill_(fill), bytes_(size, fill) {}

    FontImageBuilder& put(std::uint32_t offset, const QByteArray& data)
    {
        const auto end = static_cast<qsizetype>(offset) + data.size();
        if (end > bytes_.size())
            bytes_.append(QByteArray(end - bytes_.size(), fill_));
        for (qsizetype i = 0; i < data.size(); ++i)
            bytes_[static_cast<qsizetype>(offset) + i] = data[i];
        return *this;
    }

    // Slot n (0..19) of the directory at `directory`.
    FontImageBuilder& slot(std::uint32_t directory, int n, const SlotSpec& s)
    {
        return put(directory + 52u * static_cast<std::uint32_t>(n), slotBytes(s));
    }
    FontImageBuilder& rawSlot(std::uint32_t directory, int n, const QByteArray& bytes52)
    {
        return put(directory + 52u * static_cast<std::uint32_t>(n), bytes52);
    }
    // A whole directory of 20 slots, all zero, so that nothing of `fill` shows through.
    FontImageBuilder& emptyDirectory(std::uint32_t directory) { return put(directory, QByteArray(1040, '\0')); }
    FontImageBuilder& header(std::uint32_t at, const HeaderSpec& h) { return put(at, headerBytes(h)); }
    FontImageBuilder& table(std::uint32_t at, const std::vector<TableSpec>& records)
    {
        return put(at, tableBytes(records));
    }
    // Grows (never shrinks) the image to `size` bytes.
    FontImageBuilder& extendTo(qsizetype size)
    {
        if (size > bytes_.size())
            bytes_.append(QByteArray(size - bytes_.size(), fill_));
        return *this;
    }

    const QByteArray& bytes() const { return bytes_; }
    qsizetype size() const { return bytes_.size(); }

private:
    char fill_;
    QByteArray bytes_;
};

} // namespace orvane::test
