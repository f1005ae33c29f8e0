// Picture import on arbitrary file contents. Input: the row's height, a flag
// byte (bit 0: fixed-width variant) and the variant's width, then the file.
// Whatever the file holds, the import refuses it or gives a picture that fits
// the row (no higher than the row; for a fixed-width variant no wider than its
// width), and packing that picture stays inside the glyph's bytes.
#include "fonts/GlyphPacking.h"
#include "fonts/GlyphRendering.h"
#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <unistd.h>

using namespace orvane;

namespace {

QString picturePath()
{
    static const QString dir =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static const QString path = dir + QStringLiteral("/orvane-fuzz-picture-%1.bmp").arg(getpid());
    return path;
}

void checkFits(const ImportedPicture& r, int height, bool fixed, int width)
{
    if (r.outcome != ImportedPicture::Outcome::Loaded) {
        FUZZ_CHECK(r.picture.isNull());
        return;
    }
    FUZZ_CHECK(r.picture.height() <= height);
    if (fixed && width > 0)
        FUZZ_CHECK(r.picture.width() <= width);
    FUZZ_CHECK(r.picture.isNull() || r.picture.format() == QImage::Format_RGB32);

    // Pack it into exactly the bytes of one glyph of its width; the packer must
    // keep inside them (the guard bytes around stay untouched). Pictures wider
    // than any glyph the table's width byte can hold are left out: they are
    // refused when the font is written, and packing millions of pixels would
    // only slow the search down.
    const int w = r.picture.width();
    if (w > 1024)
        return;
    const std::size_t glyph = GlyphBytes(w, height);
    std::vector<std::uint8_t> block(glyph + 16, 0);
    PackGlyph(r.picture, w, MutableBytes(block.data() + 8, glyph), 0, height);
    for (int i = 0; i < 8; ++i)
        FUZZ_CHECK(block[static_cast<std::size_t>(i)] == 0 && block[glyph + 8 + static_cast<std::size_t>(i)] == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const int height = in.u8();
    const bool fixed = in.flag();
    const int width = in.u8();
    const QByteArray file = in.restBytes();

    for (const char* format : {"BMP", "PNG"}) {
        const QImage decoded = QImage::fromData(file, format);
        checkFits(fitPicture(decoded, height, fixed, width), height, fixed, width);
    }

    if (std::FILE* f = std::fopen(picturePath().toLocal8Bit().constData(), "wb")) {
        std::fwrite(file.constData(), 1, static_cast<std::size_t>(file.size()), f);
        std::fclose(f);
        checkFits(importPicture(picturePath(), height, fixed, width), height, fixed, width);
    }
    return 0;
}
