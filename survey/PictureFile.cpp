#include "survey/PictureFile.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <thread>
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

// The image's colours, up to 256, in the order first met; an empty table when
// it has more.
struct Palette {
    std::vector<QRgb> colours;
    std::vector<std::uint8_t> indices; // one per pixel, row by row
    bool fits = true;
};

Palette paletteOf(const QImage& image)
{
    Palette p;
    const int w = image.width();
    const int h = image.height();
    p.indices.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Open addressing over colours; runs of one colour hit the last one found.
    constexpr std::size_t kSlots = 1024;
    std::array<QRgb, kSlots> keys{};
    std::array<std::int16_t, kSlots> values{};
    values.fill(-1);
    QRgb last = 0;
    std::uint8_t lastIndex = 0;
    bool haveLast = false;
    std::uint8_t* out = p.indices.data();
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            if (!haveLast || c != last) {
                std::size_t slot = ((c * 2654435761u) >> 22) & (kSlots - 1);
                while (values[slot] >= 0 && keys[slot] != c)
                    slot = (slot + 1) & (kSlots - 1);
                if (values[slot] < 0) {
                    if (p.colours.size() == 256) {
                        p.fits = false;
                        return p;
                    }
                    keys[slot] = c;
                    values[slot] = static_cast<std::int16_t>(p.colours.size());
                    p.colours.push_back(c);
                }
                last = c;
                lastIndex = static_cast<std::uint8_t>(values[slot]);
                haveLast = true;
            }
            *out++ = lastIndex;
        }
    }
    return p;
}

// One strip of rows as raw deflate data, made row by row: each row behind its
// filter byte, Sub (1), which turns a run of one colour into zero bytes, so
// that zlib's run-length strategy at its fastest level packs the runs the
// survey's pictures are made of. A strip ends on a byte boundary (a sync
// flush) unless it is the last, which ends the data, so that the strips put
// one after the other are one deflate stream.
class StripDeflater {
public:
    StripDeflater()
    {
        ok_ = deflateInit2(&z_, 1, Z_DEFLATED, -15, 8, Z_RLE) == Z_OK;
        chunk_.resize(1 << 16);
    }
    StripDeflater(const StripDeflater&) = delete;
    StripDeflater& operator=(const StripDeflater&) = delete;
    ~StripDeflater() { deflateEnd(&z_); }

    bool ok() const { return ok_; }
    // One filtered row (its filter byte first); `end` ends the strip, `last`
    // the whole data.
    void add(const std::uint8_t* row, std::size_t size, bool end, bool last)
    {
        adler_ = adler32(adler_, row, static_cast<uInt>(size));
        bytesIn_ += size;
        z_.next_in = const_cast<Bytef*>(row);
        z_.avail_in = static_cast<uInt>(size);
        const int flush = last ? Z_FINISH : end ? Z_SYNC_FLUSH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            z_.next_out = reinterpret_cast<Bytef*>(chunk_.data());
            z_.avail_out = static_cast<uInt>(chunk_.size());
            result = deflate(&z_, flush);
            if (result == Z_STREAM_ERROR) {
                ok_ = false;
                return;
            }
            out_.append(chunk_.data(), static_cast<qsizetype>(chunk_.size() - z_.avail_out));
        } while (z_.avail_out == 0 || (last && result != Z_STREAM_END));
    }
    const QByteArray& data() const { return out_; }
    uLong adler() const { return adler_; }
    std::size_t bytesIn() const { return bytesIn_; }

private:
    z_stream z_{};
    bool ok_ = false;
    std::vector<char> chunk_;
    QByteArray out_;
    uLong adler_ = adler32(0, nullptr, 0);
    std::size_t bytesIn_ = 0;
};

} // namespace

QByteArray fastPng(const QImage& picture)
{
    if (picture.isNull())
        return {};
    const QImage image = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                             ? picture
                             : picture.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    const Palette palette = paletteOf(image);

    QByteArray header;
    appendBe32(header, static_cast<std::uint32_t>(w));
    appendBe32(header, static_cast<std::uint32_t>(h));
    header.append(char(8));                                 // bit depth
    header.append(char(palette.fits ? 3 : 2));              // indexed colour, or RGB
    header.append(char(0)).append(char(0)).append(char(0)); // deflate, adaptive filtering, no interlace

    // The rows in strips deflated side by side, then put together as one
    // zlib stream: its header (deflate, 32 KiB window, fastest level), the
    // strips, and the Adler-32 of all the rows.
    const std::size_t pixelBytes = palette.fits ? 1 : 3;
    constexpr int kRowsPerStrip = 128;
    const int strips = std::clamp((h + kRowsPerStrip - 1) / kRowsPerStrip, 1,
                                  std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8));
    std::vector<StripDeflater> deflaters(static_cast<std::size_t>(strips));
    const auto deflateStrip = [&](int strip) {
        StripDeflater& deflater = deflaters[static_cast<std::size_t>(strip)];
        if (!deflater.ok())
            return;
        const int first = static_cast<int>(std::int64_t{h} * strip / strips);
        const int end = static_cast<int>(std::int64_t{h} * (strip + 1) / strips);
        std::vector<std::uint8_t> pixels(pixelBytes * static_cast<std::size_t>(w));
        std::vector<std::uint8_t> filtered(1 + pixels.size());
        filtered[0] = 1; // Sub: each byte less the byte one pixel to its left
        for (int y = first; y < end; ++y) {
            if (palette.fits) {
                const std::uint8_t* from =
                    palette.indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
                std::copy(from, from + w, pixels.begin());
            } else {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                std::uint8_t* out = pixels.data();
                for (int x = 0; x < w; ++x) {
                    *out++ = static_cast<std::uint8_t>(qRed(line[x]));
                    *out++ = static_cast<std::uint8_t>(qGreen(line[x]));
                    *out++ = static_cast<std::uint8_t>(qBlue(line[x]));
                }
            }
            for (std::size_t i = 0; i < pixels.size(); ++i)
                filtered[1 + i] = static_cast<std::uint8_t>(pixels[i] - (i >= pixelBytes ? pixels[i - pixelBytes] : 0));
            deflater.add(filtered.data(), filtered.size(), y + 1 == end, y + 1 == h);
            if (!deflater.ok())
                return;
        }
    };
    {
        std::vector<std::thread> helpers;
        for (int strip = 1; strip < strips; ++strip)
            helpers.emplace_back(deflateStrip, strip);
        deflateStrip(0);
        for (std::thread& t : helpers)
            t.join();
    }
    QByteArray zlib("\x78\x01", 2);
    uLong adler = adler32(0, nullptr, 0);
    for (const StripDeflater& d : deflaters) {
        if (!d.ok())
            return {};
        zlib.append(d.data());
        adler = adler32_combine(adler, d.adler(), static_cast<z_off_t>(d.bytesIn()));
    }
    appendBe32(zlib, static_cast<std::uint32_t>(adler));

    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    appendChunk(png, "IHDR", header);
    if (palette.fits) {
        QByteArray plte;
        for (const QRgb c : palette.colours)
            plte.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
        appendChunk(png, "PLTE", plte);
    }
    appendChunk(png, "IDAT", zlib);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace orvane
