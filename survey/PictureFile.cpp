#include "survey/PictureFile.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace orvane {

namespace {

void appendBe32(QByteArray& out, std::uint32_t v)
{
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

// Length, type, data and the CRC over type and data.
void appendChunk(QByteArray& out, const char type[4], const QByteArray& data)
{
    appendBe32(out, static_cast<std::uint32_t>(data.size()));
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    out.append(data);
    appendBe32(out, static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(out.constData() + typeAt),
                                                       static_cast<uInt>(data.size() + 4))));
}

// The image's colours, up to 256, in the order first met, and the index of a
// colour among them; `fits` is false when the image has more.
class Palette {
public:
    explicit Palette(const QImage& image)
    {
        keys_.fill(0);
        values_.fill(-1);
        const int w = image.width();
        const std::size_t lineBytes = sizeof(QRgb) * static_cast<std::size_t>(w);
        for (int y = 0; y < image.height() && fits; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            // A row like the one above has no colour of its own.
            if (y > 0 && std::memcmp(line, image.constScanLine(y - 1), lineBytes) == 0)
                continue;
            for (int x = 0; x < w; ++x) {
                if (indexOf(line[x] | 0xFF000000u) < 0) {
                    fits = false;
                    break;
                }
            }
        }
    }

    // The colour's index, made when it is new and there is room; -1 when not.
    int indexOf(QRgb c)
    {
        if (haveLast_ && c == last_)
            return lastIndex_;
        std::size_t slot = ((c * 2654435761u) >> 22) & (kSlots - 1);
        while (values_[slot] >= 0 && keys_[slot] != c)
            slot = (slot + 1) & (kSlots - 1);
        if (values_[slot] < 0) {
            if (colours.size() == 256)
                return -1;
            keys_[slot] = c;
            values_[slot] = static_cast<std::int16_t>(colours.size());
            colours.push_back(c);
        }
        last_ = c;
        lastIndex_ = values_[slot];
        haveLast_ = true;
        return lastIndex_;
    }

    std::vector<QRgb> colours;
    bool fits = true;

private:
    // Open addressing over colours; runs of one colour hit the last one found.
    static constexpr std::size_t kSlots = 1024;
    std::array<QRgb, kSlots> keys_;
    std::array<std::int16_t, kSlots> values_;
    QRgb last_ = 0;
    int lastIndex_ = 0;
    bool haveLast_ = false;
};

// How many units from `a` on equal those from `b`, at most `most`; two at a
// time while they match.
std::size_t sameUnits(const std::uint32_t* a, const std::uint32_t* b, std::size_t most)
{
    std::size_t n = 0;
    while (n + 2 <= most) {
        std::uint64_t x = 0, y = 0;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y)
            break;
        n += 2;
    }
    while (n < most && a[n] == b[n])
        ++n;
    return n;
}

// The Adler-32 of one row alone: its filter byte (0), then each unit's bytes
// (red, green and blue of a pixel 0xAARRGGBB, or a palette index). A block of
// n bytes adds its sum S to the first sum and n*A plus the sum of each byte
// times the bytes from it to the block's end to the second; the sums of a
// block are independent of each other, so no step waits for the one before.
uLong rowAdler(const std::uint32_t* units, std::size_t count, bool rgb)
{
    constexpr std::uint64_t kBase = 65521;
    constexpr std::size_t kBlock = 1024; // units: far from overflowing 64 bits
    std::uint64_t a = 1, b = 1;
    for (std::size_t from = 0; from < count; from += kBlock) {
        const std::size_t n = std::min(count, from + kBlock) - from;
        const std::uint32_t* u = units + from;
        std::uint64_t sum = 0, weighted = 0;
        if (rgb) {
            // Pixel i of n: red weighs 3(n-i), green 3(n-i)-1, blue 3(n-i)-2.
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint64_t red = (u[i] >> 16) & 0xFF, green = (u[i] >> 8) & 0xFF, blue = u[i] & 0xFF;
                const std::uint64_t weight = 3 * (n - i);
                sum += red + green + blue;
                weighted += weight * (red + green + blue) - green - 2 * blue;
            }
            b += 3 * n * a + weighted;
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                sum += u[i];
                weighted += (n - i) * u[i];
            }
            b += n * a + weighted;
        }
        a += sum;
        a %= kBase;
        b %= kBase;
    }
    return static_cast<uLong>((b << 16) | a);
}

// A deflate stream of one block with the fixed Huffman codes, written bit by
// bit from the least significant bit up.
class FixedDeflate {
public:
    struct Code {
        std::uint32_t bits = 0;
        int count = 0;
    };

    explicit FixedDeflate(QByteArray& out) : out_(out)
    {
        for (int byte = 0; byte < 256; ++byte)
            literals_[static_cast<std::size_t>(byte)] = literalCode(byte);
        for (int length = 3; length <= 258; ++length) {
            int code = 0;
            while (code + 1 < 29 && kLengthBase[code + 1] <= length)
                ++code;
            const Code symbol = literalCode(257 + code);
            lengths_[static_cast<std::size_t>(length)] = {
                symbol.bits | (static_cast<std::uint32_t>(length - kLengthBase[code]) << symbol.count),
                symbol.count + kLengthExtra[code]};
        }
        put(1, 1); // the last block
        put(1, 2); // fixed codes
    }

    void literal(std::uint8_t byte) { put(literals_[byte].bits, literals_[byte].count); }
    // The three bytes of a pixel, red first.
    void literalPixel(std::uint32_t rgb)
    {
        const Code& r = literals_[(rgb >> 16) & 0xFF];
        const Code& g = literals_[(rgb >> 8) & 0xFF];
        const Code& b = literals_[rgb & 0xFF];
        put(r.bits | (g.bits << r.count) | (b.bits << (r.count + g.count)), r.count + g.count + b.count);
    }

    // A copy of `length` (3 to 258) bytes from the place `distance` back
    // (its code from distanceCode).
    void copy(std::size_t length, const Code& distance)
    {
        const Code& l = lengths_[length];
        put(l.bits, l.count);
        put(distance.bits, distance.count);
    }

    void finish()
    {
        put(0, 7); // end of block
        while (count_ > 0) {
            pending_[pendingSize_++] = static_cast<char>(bits_);
            bits_ >>= 8;
            count_ = count_ > 8 ? count_ - 8 : 0;
        }
        flush();
    }

    static Code distanceCode(std::size_t distance)
    {
        int code = 0;
        while (code + 1 < 30 && kDistanceBase[code + 1] <= static_cast<int>(distance))
            ++code;
        const std::uint32_t symbol = reversed(static_cast<std::uint32_t>(code), 5);
        return {symbol | (static_cast<std::uint32_t>(static_cast<int>(distance) - kDistanceBase[code]) << 5),
                5 + kDistanceExtra[code]};
    }

private:
    static constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                              33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                              1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                               6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

    // Huffman codes go out from their most significant bit.
    static std::uint32_t reversed(std::uint32_t code, int count)
    {
        std::uint32_t r = 0;
        for (int i = 0; i < count; ++i)
            r |= ((code >> i) & 1u) << (count - 1 - i);
        return r;
    }

    static Code literalCode(int symbol)
    {
        if (symbol < 144)
            return {reversed(0x30u + static_cast<std::uint32_t>(symbol), 8), 8};
        if (symbol < 256)
            return {reversed(0x190u + static_cast<std::uint32_t>(symbol - 144), 9), 9};
        if (symbol < 280)
            return {reversed(static_cast<std::uint32_t>(symbol - 256), 7), 7};
        return {reversed(0xC0u + static_cast<std::uint32_t>(symbol - 280), 8), 8};
    }

    // At most 32 bits at a time.
    void put(std::uint32_t bits, int count)
    {
        bits_ |= static_cast<std::uint64_t>(bits) << count_;
        count_ += count;
        if (count_ >= 32) {
            char* to = pending_.data() + pendingSize_;
            to[0] = static_cast<char>(bits_);
            to[1] = static_cast<char>(bits_ >> 8);
            to[2] = static_cast<char>(bits_ >> 16);
            to[3] = static_cast<char>(bits_ >> 24);
            pendingSize_ += 4;
            bits_ >>= 32;
            count_ -= 32;
            if (pendingSize_ + 8 > pending_.size())
                flush();
        }
    }

    // The bytes go to the file a few kilobytes at a time.
    void flush()
    {
        out_.append(pending_.data(), static_cast<qsizetype>(pendingSize_));
        pendingSize_ = 0;
    }

    QByteArray& out_;
    std::array<char, 4096> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t bits_ = 0;
    int count_ = 0;
    std::array<Code, 256> literals_{};
    std::array<Code, 259> lengths_{};
};

// The IDAT chunk of the rows given one at a time, unfiltered, each behind its
// filter byte (none). The deflate data says each run of pixels as a copy of
// the pixel to its left or of the row above, which is what the survey's
// pictures are made of (bars of one colour, many rows alike), and every other
// pixel as its bytes: one pass, no search, no thread, and the file about as
// small as zlib's run-length strategy makes it. Rows are compared as units
// (pixels 0xAARRGGBB, or palette indices), never as bytes, so that copies are
// whole pixels; units that differ in alpha alone are only less packed.
class RowEncoder {
public:
    RowEncoder(QByteArray& png, int width, bool rgb)
        : png_(png), rgb_(rgb), unitBytes_(rgb ? 3 : 1), units_(static_cast<std::size_t>(width)),
          rowBytes_(1 + unitBytes_ * units_), mostUnits_(258 / unitBytes_), leastUnits_(rgb ? 1 : 3),
          above_(rowBytes_ <= 32768), idatAt_(png.size()), deflate_((startChunk(png), png)),
          fromAbove_(FixedDeflate::distanceCode(rowBytes_)), fromLeft_(FixedDeflate::distanceCode(unitBytes_))
    {
    }

    // The next row's units; `previous` the last row's, null for the first.
    void add(const std::uint32_t* row, const std::uint32_t* previous)
    {
        const bool useAbove = above_ && previous;
        ++rows_;
        if (useAbove && rowBytes_ >= 3 && std::memcmp(row, previous, sizeof(std::uint32_t) * units_) == 0) {
            // The row above again, filter byte and all; no piece under 3 bytes.
            for (std::size_t left = rowBytes_; left > 0;) {
                std::size_t n = std::min<std::size_t>(258, left);
                if (left - n > 0 && left - n < 3)
                    n = left - 3;
                deflate_.copy(n, fromAbove_);
                left -= n;
            }
            adler_ = adler32_combine(adler_, previousAdler_, static_cast<z_off_t>(rowBytes_));
            return;
        }
        std::size_t x = 0;
        // The filter byte, alone or at the head of a copy from above.
        const std::size_t headUnits = useAbove ? sameUnits(row, previous, std::min(units_, 257 / unitBytes_)) : 0;
        if (1 + headUnits * unitBytes_ >= 3) {
            deflate_.copy(1 + headUnits * unitBytes_, fromAbove_);
            x = headUnits;
        } else {
            deflate_.literal(0);
        }
        while (x < units_) {
            const std::size_t most = std::min(mostUnits_, units_ - x);
            const std::size_t up = useAbove ? sameUnits(row + x, previous + x, most) : 0;
            if (up == most) { // as long as a copy goes: no need to look left
                deflate_.copy(up * unitBytes_, fromAbove_);
                x += up;
                continue;
            }
            const std::size_t left = x > 0 ? sameUnits(row + x, row + x - 1, most) : 0;
            if (std::max(up, left) < leastUnits_) {
                if (rgb_)
                    deflate_.literalPixel(row[x]);
                else
                    deflate_.literal(static_cast<std::uint8_t>(row[x]));
                ++x;
            } else if (up >= left) {
                deflate_.copy(up * unitBytes_, fromAbove_);
                x += up;
            } else {
                deflate_.copy(left * unitBytes_, fromLeft_);
                x += left;
            }
        }
        previousAdler_ = rowAdler(row, units_, rgb_);
        adler_ = adler32_combine(adler_, previousAdler_, static_cast<z_off_t>(rowBytes_));
    }

    int rows() const { return rows_; }

    // Ends the data and the chunk.
    void finish()
    {
        deflate_.finish();
        appendBe32(png_, static_cast<std::uint32_t>(adler_));
        const auto length = static_cast<std::uint32_t>(png_.size() - idatAt_ - 8);
        for (int i = 0; i < 4; ++i)
            png_[idatAt_ + i] = static_cast<char>(length >> (24 - 8 * i));
        appendBe32(png_, static_cast<std::uint32_t>(
                             ::crc32(0, reinterpret_cast<const Bytef*>(png_.constData() + idatAt_ + 4), length + 4)));
    }

private:
    // The chunk's length (set by finish()) and type, and the zlib header:
    // deflate, 32 KiB window, fastest level.
    static void startChunk(QByteArray& png) { png.append("\0\0\0\0IDAT\x78\x01", 10); }

    QByteArray& png_;
    bool rgb_;
    std::size_t unitBytes_;
    std::size_t units_;
    std::size_t rowBytes_;
    std::size_t mostUnits_;
    std::size_t leastUnits_; // a copy is 3 bytes or more
    // A row only refers to the one above when it lies inside deflate's window.
    bool above_;
    qsizetype idatAt_;
    FixedDeflate deflate_;
    FixedDeflate::Code fromAbove_;
    FixedDeflate::Code fromLeft_;
    uLong adler_ = adler32(0, nullptr, 0);
    uLong previousAdler_ = 0;
    int rows_ = 0;
};

// The file's signature, header and palette, with room for what the survey's
// pictures usually take (about a thirtieth of their pixels' bytes), so that
// the file is not copied from one buffer to a larger one as it grows.
QByteArray pngHead(int width, int height, const Palette* palette)
{
    QByteArray header;
    appendBe32(header, static_cast<std::uint32_t>(width));
    appendBe32(header, static_cast<std::uint32_t>(height));
    header.append(char(8));                                 // bit depth
    header.append(char(palette ? 3 : 2));                   // indexed colour, or RGB
    header.append(char(0)).append(char(0)).append(char(0)); // deflate, adaptive filtering, no interlace
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    const std::int64_t pixelBytes = std::int64_t{std::max(width, 0)} * std::max(height, 0) * (palette ? 1 : 3);
    png.reserve(static_cast<qsizetype>(std::min<std::int64_t>(pixelBytes / 30 + 4096, 64 << 20)));
    appendChunk(png, "IHDR", header);
    if (palette) {
        QByteArray plte;
        for (const QRgb c : palette->colours)
            plte.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
        appendChunk(png, "PLTE", plte);
    }
    return png;
}

const std::uint32_t* unitsOf(const QImage& image, int y)
{
    return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
}

// A picture in another format, as RGB32; these two are read as they are.
QImage readable(const QImage& picture)
{
    return picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
               ? picture
               : picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QByteArray fastPng(const QImage& picture)
{
    if (picture.isNull())
        return {};
    const QImage image = readable(picture);
    const int w = image.width();
    Palette palette(image);
    QByteArray png = pngHead(w, image.height(), palette.fits ? &palette : nullptr);
    {
        RowEncoder rows(png, w, !palette.fits);
        // The palette's indices, this row's and the last.
        std::vector<std::uint32_t> indices(palette.fits ? 2 * static_cast<std::size_t>(w) : 0);
        for (int y = 0; y < image.height(); ++y) {
            if (!palette.fits) {
                rows.add(unitsOf(image, y), y > 0 ? unitsOf(image, y - 1) : nullptr);
                continue;
            }
            std::uint32_t* row = indices.data() + (y % 2) * static_cast<std::size_t>(w);
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                row[x] = static_cast<std::uint32_t>(palette.indexOf(line[x] | 0xFF000000u));
            rows.add(row, y > 0 ? indices.data() + ((y + 1) % 2) * static_cast<std::size_t>(w) : nullptr);
        }
        rows.finish();
    }
    appendChunk(png, "IEND", {});
    return png;
}

struct PngRows::Encoder {
    Encoder(int width, int height)
        : png(pngHead(width, height, nullptr)), rows(png, width, true), last(static_cast<std::size_t>(width))
    {
    }
    QByteArray png;
    RowEncoder rows;
    std::vector<std::uint32_t> last; // the last row given, for the first of the next band
};

PngRows::PngRows(int width, int height)
    : width_(width), height_(height), encoder_(std::make_unique<Encoder>(std::max(width, 0), height))
{
}

PngRows::~PngRows() = default;

void PngRows::add(const QImage& band, int rows)
{
    const QImage image = readable(band);
    if (image.width() != width_ || width_ <= 0)
        return;
    const int count = std::min({rows, image.height(), height_ - encoder_->rows.rows()});
    for (int y = 0; y < count; ++y) {
        const std::uint32_t* previous = y > 0                       ? unitsOf(image, y - 1)
                                        : encoder_->rows.rows() > 0 ? encoder_->last.data()
                                                                    : nullptr;
        encoder_->rows.add(unitsOf(image, y), previous);
    }
    if (count > 0)
        std::memcpy(encoder_->last.data(), unitsOf(image, count - 1), sizeof(std::uint32_t) * encoder_->last.size());
}

QByteArray PngRows::finish()
{
    if (width_ <= 0 || encoder_->rows.rows() != height_)
        return {};
    encoder_->rows.finish();
    appendChunk(encoder_->png, "IEND", {});
    return std::move(encoder_->png);
}

} // namespace orvane
