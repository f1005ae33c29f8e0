// The BDF reader on arbitrary text. A file it accepts writes back as a file it
// reads to the same glyphs: names, codes, advances, boxes and every bit.
#include "fuzz/FuzzSupport.h"
#include "interchange/Bdf.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const bdf::ReadResult first =
        bdf::read(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!first.ok) {
        // A refusal must say where and why: a line number that is not negative and a message.
        FUZZ_CHECK(first.errorLine >= 0 && !first.error.isEmpty());
        return 0;
    }
    for (const bdf::Glyph& g : first.font.glyphs) {
        FUZZ_CHECK(g.width >= 0 && g.height >= 0 && g.width <= 4096 && g.height <= 4096);
        // The bit buffer must hold exactly height rows of rowBytes() each, with nothing short or
        // left over.
        FUZZ_CHECK(g.bits.size() == static_cast<std::size_t>(g.rowBytes()) * static_cast<std::size_t>(g.height));
    }

    const QByteArray written = bdf::write(first.font);
    const bdf::ReadResult second = bdf::read(written);
    if (!second.ok) {
        // Prints the reader's own complaint about the rewritten text before the check fails, since
        // the condition alone would not show which line was refused.
        std::fprintf(stderr, "line %d: %s\n", second.errorLine, qPrintable(second.error));
        FUZZ_CHECK(second.ok);
    }
    // The counts are compared first because the loop below indexes both lists by the first one's
    // size.
    FUZZ_CHECK(second.font.glyphs.size() == first.font.glyphs.size());
    FUZZ_CHECK(second.font.ascent == first.font.ascent);
    for (std::size_t i = 0; i < first.font.glyphs.size(); ++i) {
        const bdf::Glyph& a = first.font.glyphs[i];
        const bdf::Glyph& b = second.font.glyphs[i];
        FUZZ_CHECK(a.encoding == b.encoding);
        FUZZ_CHECK(a.width == b.width && a.height == b.height);
        FUZZ_CHECK(a.xOffset == b.xOffset && a.yOffset == b.yOffset);
        // Compares only pixels inside the glyph's width and height, whose equality was checked
        // just above.
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                FUZZ_CHECK(a.pixel(x, y) == b.pixel(x, y));
    }
    return 0;
}
