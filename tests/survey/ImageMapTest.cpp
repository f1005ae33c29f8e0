/*
 * Checks the map of a firmware image's fonts and strings, the picture and PNG drawn from it, and
 * the comparison of two images, mostly on one generated sample. Tests that need a change patch or
 * cut a copy of the sample, write it to a temporary directory and look at what the map or the diff
 * reports. Many expected offsets are read back from the image's own directory and headers, so they
 * follow the sample's layout. The diff tests share a fixture whose second image differs in one
 * glyph and one string.
 */
#include "survey/ImageMap.h"
#include "base/ByteOrder.h"
#include "image/FirmwareImage.h"
#include "sample/SampleFiles.h"
#include "strings/TranslationTable.h"
#include "support/EnglishTexts.h"
#include "support/TempDir.h"
#include "survey/ImageDiff.h"
#include "survey/MapPicture.h"
#include "survey/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

// Recasts plain chars as the unsigned bytes the little-endian readers take. A QByteArray's size is
// never negative, so the cast to size_t keeps its value.
Bytes view(const QByteArray& a)
{
    return Bytes(reinterpret_cast<const std::uint8_t*>(a.constData()), static_cast<std::size_t>(a.size()));
}

// The sample is drawn once; every test changes its own copy.
const QByteArray& sample()
{
    // Built on the first call only. A QByteArray copy shares these bytes until it is written to
    // and then detaches, so a test that patches its copy leaves this one whole for the next.
    static const QByteArray image = makeSampleImage();
    return image;
}

// `at` counts from the start of the file, as do the pointers stored in the image, so a value read
// here can be passed straight back as the next `at`.
std::uint32_t le32(const QByteArray& image, std::uint64_t at) { return readLe32(view(image), at); }

// Follows the directory to a variant's header: entries are 52 bytes, with the 4-byte header
// pointers from byte 32 on. Slot 2, variant 1 is read at 104 + 32 + 4 = 140 bytes past the
// directory's start.
std::uint32_t variantOffset(const QByteArray& image, int slot, int n)
{
    return le32(image, kSampleFontDirectory + 52u * slot + 32u + 4u * n);
}

// Tells the mapper where the directory and the strings lie. `table` and `sizes` keep their
// defaults here: the diff fixture sets the first, and one test turns the second off.
MapOptions sampleOptions()
{
    MapOptions o;
    o.directoryOffset = kSampleFontDirectory;
    o.stringStart = kSampleStringStart;
    o.stringEnd = kSampleStringEnd;
    return o;
}

// Maps the image through a real file. A failed build fails the test but still returns an empty
// map, so callers check sizes with ASSERT before they index. A second call with the same directory
// overwrites image.bin.
ImageMap mapOf(const QTemporaryDir& dir, const QByteArray& image)
{
    const QString path = test::writeFile(dir, QStringLiteral("image.bin"), image);
    std::optional<ImageMap> map = buildImageMap(path, sampleOptions());
    EXPECT_TRUE(map.has_value());
    return map.value_or(ImageMap{});
}

// Walks the known fonts in slot order and counts the ranges they should give, so that an extra
// range in the map fails as surely as a missing one.
TEST(ImageMap, SampleListsEveryFontVariantAndTheStringAreaWithTheirRanges)
{
    QTemporaryDir dir;
    const QByteArray& image = sample();
    const ImageMap map = mapOf(dir, image);
    struct Expected {
        int slot;
        const char* name;
        std::vector<int> variants;
        bool fixed;
    };
    // Slot, name, variant numbers and whether the glyphs are fixed width. Variant numbers may have
    // gaps, as in Menu12 with 0 and 2, so the position in `variants` is not the number.
    const Expected fonts[] = {{0, "System8", {0}, true},
                              {2, "Fixed16", {0, 1}, true},
                              {4, "Menu12", {0, 2}, false},
                              {6, "Large16", {0}, false},
                              {8, "Small10", {1}, false}};
    ASSERT_EQ(map.fonts.size(), std::size(fonts));
    // Fixed variants add two ranges, header and glyph block; proportional ones add a character
    // table as well. Three fixed and four proportional variants give 1 + 6 + 12 = 19, and the
    // string area checked at the end makes 20.
    std::size_t ranges = 1; // the directory
    for (std::size_t i = 0; i < std::size(fonts); ++i) {
        const Expected& e = fonts[i];
        const FontMap& f = map.fonts[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(f.name, QLatin1String(e.name));
        EXPECT_EQ(f.slot, e.slot);
        ASSERT_EQ(f.variants.size(), e.variants.size());
        for (std::size_t k = 0; k < e.variants.size(); ++k) {
            const VariantMap& v = f.variants[k];
            const std::uint32_t header = variantOffset(image, e.slot, e.variants[k]);
            EXPECT_EQ(v.number, e.variants[k]);
            EXPECT_EQ(v.fixed, e.fixed);
            EXPECT_EQ(v.codes, 256u);
            EXPECT_EQ(v.present, 256u);
            // Variants refer to their ranges by index into `map.ranges`. `at` throws on a bad
            // index such as -1 cast to size_t, where plain indexing would read out of bounds.
            const MapRange& h = map.ranges.at(static_cast<std::size_t>(v.headerRange));
            EXPECT_EQ(h.offset, header);
            EXPECT_EQ(h.length, 20u);
            EXPECT_EQ(h.font, static_cast<int>(i));
            EXPECT_EQ(h.variant, e.variants[k]);
            const MapRange& block = map.ranges.at(static_cast<std::size_t>(v.blockRange));
            // The 20-byte header holds the character table's pointer at byte 12 and the glyph
            // block's at byte 16, both absolute offsets in the image.
            EXPECT_EQ(block.offset, le32(image, header + 16));
            if (e.fixed) {
                // A fixed variant has no character table, and -1 stands for that, so this index
                // must not be used before `fixed` is known. The block's length comes from the
                // 16-bit field at byte 24 of the font's directory entry.
                EXPECT_EQ(v.tableRange, -1);
                EXPECT_EQ(block.length, readLe16(view(image), kSampleFontDirectory + 52u * e.slot + 24));
                // The sample's fixed blocks hold exactly the 256 glyphs.
                EXPECT_EQ(v.used, v.room);
                EXPECT_EQ(v.used, static_cast<std::int64_t>(block.length));
                ranges += 2;
            } else {
                const MapRange& table = map.ranges.at(static_cast<std::size_t>(v.tableRange));
                EXPECT_EQ(table.offset, le32(image, header + 12));
                // 256 codes of 4 bytes each.
                EXPECT_EQ(table.length, 1024u);
                // Glyphs laid from 8 without gaps, the last code at the largest
                // offset: A is the block's end and T leaves out its first 8 bytes.
                EXPECT_EQ(v.room, static_cast<std::int64_t>(block.length));
                EXPECT_EQ(v.used + 8, v.room);
                ranges += 3;
            }
        }
    }
    ASSERT_TRUE(map.strings.present);
    const MapRange& area = map.ranges.at(static_cast<std::size_t>(map.strings.range));
    EXPECT_EQ(area.kind, RangeKind::StringArea);
    EXPECT_EQ(area.offset, kSampleStringStart);
    EXPECT_EQ(area.length, kSampleStringEnd - kSampleStringStart);
    // A lower bound, so strings can be added to the sample without a change here.
    EXPECT_GT(map.strings.slotCount, 50);
    // The slots must have at least one byte apiece beyond their text, which is where a terminator
    // goes.
    EXPECT_LE(map.strings.textBytes + map.strings.slotCount, map.strings.slotBytes);
    ASSERT_FALSE(map.strings.longest.empty());
    // Compares only the two ends of the list, which is enough to catch one sorted from short to
    // long.
    EXPECT_GE(map.strings.longest.front().textBytes, map.strings.longest.back().textBytes);
    EXPECT_EQ(map.ranges.size(), ranges + 1);
    EXPECT_EQ(map.flagCount, 0);
    // The windows' Russian; the tool's English is the words it has always
    // printed, each range named as the JSON names it.
    EXPECT_TRUE(imageMapText(map).contains(QStringLiteral("пересечений нет")));
    // Set up only after the Russian check above, because from here on the same map is expected to
    // print in English. The labels compared below are English too, so this object has to outlive
    // the loop.
    const test::EnglishTexts english;
    ASSERT_TRUE(english.installed());
    EXPECT_TRUE(imageMapText(map).contains(QStringLiteral("no overlaps")));
    for (const MapRange& r : map.ranges)
        EXPECT_EQ(rangeLabelText(r), r.label);
}

// Turning `sizes` off may drop only the used and room figures of proportional variants. Ranges,
// labels, presence and block sizes must stay the same, so that code needing only the ranges can
// use the shorter form.
TEST(ImageMap, RangesWithoutSizesAreTheRangesWithThem)
{
    QTemporaryDir dir;
    FirmwareImage file(test::writeFile(dir, QStringLiteral("image.bin"), sample()));
    ASSERT_TRUE(file.open().ok());
    // Both maps come from one opened image and differ in a single option, so a difference between
    // them can come only from that option.
    MapOptions options = sampleOptions();
    const ImageMap sized = mapImageRanges(file, options);
    options.sizes = false;
    const ImageMap bare = mapImageRanges(file, options);
    ASSERT_EQ(bare.ranges.size(), sized.ranges.size());
    for (std::size_t i = 0; i < sized.ranges.size(); ++i) {
        SCOPED_TRACE(sized.ranges[i].label.toStdString());
        EXPECT_EQ(bare.ranges[i].kind, sized.ranges[i].kind);
        EXPECT_EQ(bare.ranges[i].offset, sized.ranges[i].offset);
        EXPECT_EQ(bare.ranges[i].length, sized.ranges[i].length);
        EXPECT_EQ(bare.ranges[i].label, sized.ranges[i].label);
    }
    ASSERT_EQ(bare.fonts.size(), sized.fonts.size());
    // Counts the variants that reach the zero checks, since the loop would also pass if it skipped
    // them all. The four are Menu12/0, Menu12/2, Large16/0 and Small10/1.
    int proportional = 0;
    for (std::size_t f = 0; f < sized.fonts.size(); ++f)
        for (std::size_t k = 0; k < sized.fonts[f].variants.size(); ++k) {
            const VariantMap& a = sized.fonts[f].variants[k];
            const VariantMap& b = bare.fonts[f].variants[k];
            EXPECT_EQ(b.present, a.present);
            EXPECT_EQ(b.blockSize, a.blockSize);
            if (a.fixed)
                continue;
            ++proportional;
            // The sized map must have a real figure here, or the zeros expected of the bare map
            // would prove nothing.
            EXPECT_GT(a.room, 0);
            EXPECT_EQ(b.used, 0);
            EXPECT_EQ(b.room, 0);
        }
    EXPECT_EQ(proportional, 4);
}

// Each case breaks the sample in one place and expects exactly one flag, so a change that also
// touched a neighbouring range would fail the count.
TEST(ImageMap, OverlapsAndRangesPastTheEndAreFlagged)
{
    struct Case {
        const char* what;
        MapFlag::Kind kind;
        std::function<void(QByteArray&)> craft;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"two variants share one glyph block", MapFlag::Kind::Overlap,
         [](QByteArray& image) {
             // Both pointers are read before the write. Variant 1's block pointer, at byte 16 of
             // its header, then takes variant 0's value, so the two blocks cover the same bytes
             // while the headers stay apart.
             const std::uint32_t h0 = variantOffset(image, 2, 0), h1 = variantOffset(image, 2, 1);
             writeLe32(MutableBytes(reinterpret_cast<std::uint8_t*>(image.data()), image.size()), h1 + 16,
                       le32(image, h0 + 16));
         },
         "Fixed16/0 glyphs", "Fixed16/1 glyphs"},
        {"a character table laid over the string area", MapFlag::Kind::Overlap,
         [](QByteArray& image) {
             // The table now starts 16 bytes before the end of the strings, so only its first 16
             // of 1024 bytes overlap them. It is still expected as the flag's first range although
             // the strings begin earlier: the pair is not in order of offset.
             writeLe32(MutableBytes(reinterpret_cast<std::uint8_t*>(image.data()), image.size()),
                       variantOffset(image, 6, 0) + 12, kSampleStringEnd - 16);
         },
         "Large16/0 char table", "strings"},
        {"the image cut inside the last glyph block", MapFlag::Kind::PastEnd,
         [](QByteArray& image) {
             // Keeps 10 bytes of the block. This block has to be the last thing mapped, or the cut
             // would push other ranges past the end and raise more flags.
             image.truncate(static_cast<qsizetype>(le32(image, variantOffset(image, 8, 1) + 16) + 10));
         },
         "Small10/1 glyphs", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QByteArray image = sample();
        c.craft(image);
        const ImageMap map = mapOf(dir, image);
        // ASSERT rather than EXPECT, as `front()` on an empty list is undefined.
        ASSERT_EQ(map.flagCount, 1);
        const MapFlag& f = map.flags.front();
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(map.ranges[static_cast<std::size_t>(f.first)].label, QLatin1String(c.first));
        // A range past the end has no partner, so `f.second` is not looked at in that case.
        if (c.second) {
            EXPECT_EQ(map.ranges[static_cast<std::size_t>(f.second)].label, QLatin1String(c.second));
        }
        EXPECT_GT(f.length, 0u);
        EXPECT_TRUE(map.ranges[static_cast<std::size_t>(f.first)].overlaps ||
                    map.ranges[static_cast<std::size_t>(f.first)].pastEnd);
    }
}

// Checks the drawing and the hit test against each other: what is painted for a range must also be
// found by a click on it, both in the map and in the legend.
TEST(ImageMap, PictureFindsEveryRangeWhereItWasDrawn)
{
    QTemporaryDir dir;
    const ImageMap map = mapOf(dir, sample());
    const MapPicture pic = drawImageMap(map);
    ASSERT_FALSE(pic.image.isNull());
    // `boxes` and `legend` run parallel to `map.ranges`, and an index into one serves for the
    // others. A range may have several boxes; the first is the one tested.
    ASSERT_EQ(pic.boxes.size(), map.ranges.size());
    for (std::size_t i = 0; i < map.ranges.size(); ++i) {
        ASSERT_FALSE(pic.boxes[i].empty()) << i;
        const QRect& box = pic.boxes[i].front();
        // The centre keeps the sample clear of the box's edges. Setting the alpha byte makes the
        // comparison one of opaque colours, whatever the picture's format leaves there.
        EXPECT_EQ(pic.image.pixel(box.center()) | 0xFF000000u, rangeKindColour(map.ranges[i].kind)) << i;
        EXPECT_EQ(pic.rangeAt(pic.legend[i].center()), static_cast<int>(i));
    }
    // A 20-byte header inside its font's area is found by a click on its box.
    const int header = map.fonts[2].variants[1].headerRange;
    // `fonts[2]` is Menu12 by position, though its slot is 4, and `variants[1]` is its variant 2.
    // The hit must give the small header and not the larger area around it.
    EXPECT_EQ(pic.rangeAt(pic.boxes[static_cast<std::size_t>(header)].front().center()), header);
}

// The map's PNG file gives back the very pixels Qt's own PNG writer keeps of the
// picture; a picture of at most 256 colours goes indexed, one of more as RGB.
TEST(ImageMap, FastPngKeepsEveryPixel)
{
    QTemporaryDir dir;
    const QImage map = drawImageMap(mapOf(dir, sample())).image;
    // Red and green together tell each pixel apart: green is y, plus 40 from column 256 on. So
    // there are 300 * 40 = 12000 colours, far past the 256 a palette can hold.
    QImage manyColours(300, 40, QImage::Format_RGB32);
    for (int y = 0; y < manyColours.height(); ++y)
        for (int x = 0; x < manyColours.width(); ++x)
            manyColours.setPixel(x, y, qRgb(x & 0xFF, (x >> 8) * 40 + y, (x * 7 + y * 13) & 0xFF));
    // At most five colours, which must go indexed. An odd width of 37 keeps the rows from filling
    // whole 4-byte words.
    QImage fewColours(37, 5, QImage::Format_RGB32);
    for (int y = 0; y < fewColours.height(); ++y)
        for (int x = 0; x < fewColours.width(); ++x)
            fewColours.setPixel(x, y, rangeKindColour(static_cast<RangeKind>((x + y) % 5)));
    struct Case {
        const char* what;
        QImage picture;
        char colourType; // PNG IHDR: 3 indexed, 2 RGB; 0 either (the map's text is smoothed)
    };
    for (const Case& c :
         {Case{"map", map, 0}, Case{"few colours", fewColours, 3}, Case{"many colours", manyColours, 2}}) {
        SCOPED_TRACE(c.what);
        QByteArray qtPng;
        QBuffer buffer(&qtPng);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(c.picture.save(&buffer, "PNG"));
        const QByteArray png = fastPng(c.picture);
        // Makes byte 25 readable. It is the colour type: 8 bytes of signature, 8 of chunk length
        // and name, 8 of width and height, and 1 of bit depth come before it.
        ASSERT_GT(png.size(), 26);
        if (c.colourType) {
            EXPECT_EQ(png[25], c.colourType);
        }
        // Both files are decoded by Qt and brought to one format, so an indexed file and an RGB
        // file of the same picture compare equal.
        const QImage fromQt = QImage::fromData(qtPng, "PNG").convertToFormat(QImage::Format_RGB32);
        const QImage fromFast = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(fromFast.isNull());
        ASSERT_EQ(fromFast.size(), fromQt.size());
        int differing = 0;
        for (int y = 0; y < fromQt.height(); ++y)
            for (int x = 0; x < fromQt.width(); ++x)
                differing += fromQt.pixel(x, y) != fromFast.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
    // A null picture gives no bytes at all rather than a file without pixels.
    EXPECT_TRUE(fastPng(QImage()).isEmpty());
}

// Pictures the PNG writer meets at its edges: a row wider than deflate's
// window (no copies from above), runs longer than one copy, a single column,
// alpha it leaves out, few colours in rows alike.
TEST(ImageMap, FastPngKeepsEveryPixelAtItsEdges)
{
    // Builds a picture from a function of x and y, so each case below is a formula whose colours
    // and runs can be worked out by hand.
    const auto picture = [](int w, int h, QImage::Format format, const std::function<QRgb(int, int)>& colour) {
        QImage image(w, h, format);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, colour(x, y));
        return image;
    };
    struct Case {
        const char* what;
        QImage picture;
    };
    // The column has 700 different colours, one for each row. The long run is 1100 equal pixels,
    // past deflate's longest copy of 258 bytes. The alpha case has 810 different ARGB values but
    // only 18 colours once alpha is dropped, so counting colours with alpha included would give a
    // wrong answer there.
    const Case cases[] = {
        {"one pixel", picture(1, 1, QImage::Format_RGB32, [](int, int) { return qRgb(1, 2, 3); })},
        {"one column of many colours",
         picture(1, 700, QImage::Format_RGB32, [](int, int y) { return qRgb(y & 0xFF, y >> 2, 7); })},
        {"rows wider than the window, alike in pairs",
         picture(11000, 6, QImage::Format_RGB32,
                 [](int x, int y) { return qRgb((x / 300) & 0xFF, (y / 2) * 40, x % 7 == 0 ? 200 : 10); })},
        {"long runs in rows alike",
         picture(1500, 300, QImage::Format_RGB32,
                 [](int x, int y) { return x < 1100 ? qRgb(0xE6, 0xE6, 0xE6) : qRgb(y / 100, 0, (x / 50) & 0xFF); })},
        {"alpha that differs where the colour does not",
         picture(90, 9, QImage::Format_ARGB32,
                 [](int x, int y) { return qRgba(x < 45 ? 10 : 250, y, 3, (x * 37 + y) & 0xFF); })},
        {"few colours, rows alike",
         picture(513, 40, QImage::Format_RGB32,
                 [](int x, int y) { return rangeKindColour(static_cast<RangeKind>((x / 100 + y / 10) % 5)); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage fromFast = QImage::fromData(fastPng(c.picture), "PNG").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(fromFast.size(), c.picture.size());
        const QImage expected = c.picture.convertToFormat(QImage::Format_RGB32);
        // Counts differing pixels and checks once, so a broken writer gives one failure and not
        // thousands. The mask leaves alpha out of the comparison.
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                differing += (expected.pixel(x, y) & 0xFFFFFFu) != (fromFast.pixel(x, y) & 0xFFFFFFu);
        EXPECT_EQ(differing, 0);
    }
}

// The rows given in bands of any height make the same file as the whole
// picture at once; a file short of rows is none.
TEST(ImageMap, PngRowsInBandsAreTheWholePicturesFile)
{
    QTemporaryDir dir;
    const QImage picture = drawImageMap(mapOf(dir, sample())).image;
    // Sets the reference: all rows in one call. The size is fixed when the object is made, and
    // `add` then takes the rows from top to bottom.
    PngRows whole(picture.width(), picture.height());
    whole.add(picture, picture.height());
    const QByteArray file = whole.finish();
    ASSERT_FALSE(file.isEmpty());
    // Shows first that the reference decodes to the picture; otherwise equal but broken files
    // would satisfy the loop below.
    EXPECT_EQ(QImage::fromData(file, "PNG").convertToFormat(QImage::Format_RGB32), picture);
    for (const int band : {1, 7, 64, 1000}) {
        SCOPED_TRACE(band);
        // The last copy may reach below the picture, where QImage::copy fills in blank rows, so
        // the true row count is passed beside it. A height of 100 in bands of 64 gives 64 rows,
        // then 36.
        PngRows rows(picture.width(), picture.height());
        for (int top = 0; top < picture.height(); top += band)
            rows.add(picture.copy(0, top, picture.width(), band), std::min(band, picture.height() - top));
        EXPECT_EQ(rows.finish(), file);
    }
    // One row short of the declared height is enough for `finish` to return nothing.
    PngRows cut(picture.width(), picture.height());
    cut.add(picture, picture.height() - 1);
    EXPECT_TRUE(cut.finish().isEmpty());
}

// map -o draws its picture a band of rows at a time: the same pixels as the
// picture drawn whole, whatever lies across the bands' edges (frames of
// flagged ranges, labels, a legend cut short).
TEST(ImageMap, ThePngDrawnInBandsHasThePicturesPixels)
{
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> craft;
    };
    // The second case has both kinds of flag in one picture: Fixed16's two variants share a block,
    // and the image ends 10 bytes into Small10/1's block. In the third, `buildImageMap` must still
    // succeed on 3000 bytes.
    const Case cases[] = {
        {"the sample", [](QByteArray&) {}},
        {"overlaps and a range past the end",
         [](QByteArray& image) {
             const std::uint32_t h0 = variantOffset(image, 2, 0), h1 = variantOffset(image, 2, 1);
             writeLe32(MutableBytes(reinterpret_cast<std::uint8_t*>(image.data()), image.size()), h1 + 16,
                       le32(image, h0 + 16));
             image.truncate(static_cast<qsizetype>(le32(image, variantOffset(image, 8, 1) + 16) + 10));
         }},
        {"an image of a few kilobytes, most of it past the end", [](QByteArray& image) { image.truncate(3000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QByteArray image = sample();
        c.craft(image);
        const ImageMap map = mapOf(dir, image);
        // The picture drawn whole is the reference. Only pixels are compared here, since the two
        // go through different drawing paths and just one of them is a PNG.
        const QImage whole = drawImageMap(map).image;
        const QImage banded = QImage::fromData(imageMapPng(map), "PNG").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(banded.size(), whole.size());
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                differing += banded.pixel(x, y) != whole.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// The PNG is made by as many threads as Qt's pool gives (one drawer and the
// encoder on the pool, the encoder alone, none), and is the same bytes
// whichever: every band reaches the encoder in order, whoever drew it.
TEST(ImageMap, ThePngIsTheSameBytesWhateverThreadsThePoolGives)
{
    QTemporaryDir dir;
    const ImageMap map = mapOf(dir, sample());
    QThreadPool* pool = QThreadPool::globalInstance();
    const int usual = pool->maxThreadCount();
    // Puts the global pool's limit back when the test ends, also when an ASSERT returns early.
    // Without it, later tests in the same process would run with this test's limit.
    const struct Restore {
        QThreadPool* pool;
        int threads;
        ~Restore() { pool->setMaxThreadCount(threads); }
    } restore{pool, usual};
    // With every thread of the pool kept busy, nothing runs on it.
    const auto madeWithPoolBusy = [&] {
        // With a limit of one, the waiting task takes the pool's only thread.
        pool->setMaxThreadCount(1);
        QSemaphore release;
        QSemaphore busy;
        EXPECT_TRUE(pool->tryStart([&] {
            busy.release();
            release.acquire();
        }));
        // Waits until the task is really running, so the pool is known to be full before the PNG
        // is made.
        busy.acquire();
        const QByteArray png = imageMapPng(map);
        // The task may end only after the PNG is done. `waitForDone` must come before the return,
        // because the task uses the two semaphores by reference and they die with this call.
        release.release();
        pool->waitForDone();
        return png;
    };
    const QByteArray alone = madeWithPoolBusy();
    ASSERT_FALSE(alone.isEmpty());
    // All cases are compared with these bytes, so they are first shown to be a readable picture.
    ASSERT_FALSE(QImage::fromData(alone, "PNG").isNull());
    struct Case {
        const char* what;
        int threads;
    };
    const Case cases[] = {
        {"the encoder on the pool, every band drawn here", 1},
        {"the encoder and a drawer on the pool", 2},
        {"the pool as it is", usual},
    };
    // The limit is set anew for each case, as the previous one leaves its own behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pool->setMaxThreadCount(c.threads);
        EXPECT_EQ(imageMapPng(map), alone);
    }
}

// The sample against a copy with one glyph and one string changed.
struct DiffFixture : ::testing::Test {
    QTemporaryDir dir;
    TranslationTable table;
    MapOptions options = sampleOptions();
    QString a, b;
    std::int32_t menuOffset = 0;

    void SetUp() override
    {
        ASSERT_EQ(table.loadFromBytes(makeSampleTranslationTable()), kTableLoaded);
        // Points at the fixture's own member, which lives as long as the test does.
        options.table = &table;
        const QByteArray& image = sample();
        a = test::writeFile(dir, QStringLiteral("a.bin"), image);
        QByteArray changed = image;
        // System8's glyphs take 6 bytes each, so code 0x41 starts at 65 * 6 = 390 and its second
        // byte is at 391. The XOR flips one bit, which changes the glyph whatever was there.
        const std::uint32_t block = le32(image, variantOffset(image, 0, 0) + 16);
        changed[block + 0x41 * 6 + 1] = static_cast<char>(changed[block + 0x41 * 6 + 1] ^ 0x10);
        // The zero bytes at both ends match only a whole string "Menu", not part of a longer one;
        // the explicit length 6 keeps them in the pattern. Adding 1 steps over the leading zero
        // and turns a failed search, -1, into the 0 that the next line refuses.
        const qsizetype at = image.indexOf(QByteArray("\0Menu\0", 6), kSampleStringStart) + 1;
        ASSERT_GT(at, 0);
        menuOffset = static_cast<std::int32_t>(at);
        // One letter replaces another, so the string keeps its length and offset and nothing after
        // it moves.
        changed[at] = 'X';
        b = test::writeFile(dir, QStringLiteral("b.bin"), changed);
    }
};

// The counts matter as much as the names: a single flipped bit must not show up again as a width,
// a presence or a stray changed range.
TEST_F(DiffFixture, NamesExactlyTheChangedGlyphAndString)
{
    const std::optional<ImageDiff> d = diffImages(a, b, options);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->identical);
    ASSERT_EQ(d->variants.size(), 1u);
    EXPECT_EQ(d->variants[0].font, QStringLiteral("System8"));
    EXPECT_EQ(d->variants[0].number, 0);
    ASSERT_EQ(d->variants[0].changes.size(), 1u);
    EXPECT_EQ(d->variants[0].changes[0].code, 0x41);
    EXPECT_TRUE(d->variants[0].changes[0].glyph);
    EXPECT_FALSE(d->variants[0].changes[0].width);
    EXPECT_FALSE(d->variants[0].changes[0].presence);
    ASSERT_EQ(d->stringChangeCount, 1);
    EXPECT_EQ(d->strings[0].offset, menuOffset);
    EXPECT_EQ(d->strings[0].oldText, QStringLiteral("Menu"));
    EXPECT_EQ(d->strings[0].newText, QStringLiteral("Xenu"));
    EXPECT_EQ(d->otherRangeCount, 0);
    EXPECT_TRUE(d->fontsOnlyA.isEmpty() && d->fontsOnlyB.isEmpty());
    EXPECT_TRUE(d->variantsOnlyA.isEmpty() && d->variantsOnlyB.isEmpty());

    // The sheet is drawn from the two files again, with the diff saying which glyphs to show.
    const QImage sheet = changedGlyphSheet(a, b, options, d->variants[0]);
    EXPECT_FALSE(sheet.isNull());
}

// A header that claims the largest cell, and more changed glyphs than any
// sheet holds: the sheet keeps to its pixels, at a smaller scale, and says
// how many glyphs it left out.
TEST_F(DiffFixture, TheSheetOfLargeCellsIsBoundedAndCountsWhatItLeavesOut)
{
    std::optional<ImageDiff> d = diffImages(a, b, options);
    ASSERT_TRUE(d);
    // Starts at a value the function would not give, so the 0 below proves that it was written.
    std::int64_t leftOut = -1;
    EXPECT_FALSE(changedGlyphSheet(a, b, options, d->variants[0], &leftOut).isNull());
    EXPECT_EQ(leftOut, 0);

    QByteArray large = sample();
    // Bytes 3 and 4 of the header are the cell's width and height; 255 is the most a byte can
    // claim.
    const qsizetype header = static_cast<qsizetype>(variantOffset(large, 0, 0));
    large[header + 3] = '\xFF'; // width
    large[header + 4] = '\xFF'; // height
    // The two files are alike, so a real diff would list nothing. The changes are filled in by
    // hand below, and the sheet has to follow that list.
    const QString la = test::writeFile(dir, QStringLiteral("la.bin"), large);
    const QString lb = test::writeFile(dir, QStringLiteral("lb.bin"), large);
    VariantDiff variant = d->variants[0];
    variant.changes.clear();
    for (int code = 0; code < 256; ++code) {
        GlyphChange c;
        c.code = code;
        c.glyph = true;
        c.oldWidth = c.newWidth = 255;
        c.oldPresent = c.newPresent = 1;
        variant.changes.push_back(c);
    }
    // Claims more changes than the 256 listed, as a diff with a capped list would. The sheet has
    // to count the unlisted ones as left out too.
    variant.changeCount = 1000;
    const QImage sheet = changedGlyphSheet(la, lb, options, variant, &leftOut);
    ASSERT_FALSE(sheet.isNull());
    // The glyphs' lines, and one line at the foot that counts the others.
    EXPECT_LE(static_cast<std::int64_t>(sheet.width()) * (sheet.height() - 20), kMaxSheetPixels);
    // At least 1000 - 256 = 744 are missing because they were never listed. More than that means
    // some listed glyphs did not fit, and fewer than 1000 means at least one was drawn.
    EXPECT_GT(leftOut, 1000 - 256);
    EXPECT_LT(leftOut, 1000);
    // The glyph's cell at one pixel per pixel: eight to a line.
    EXPECT_EQ(sheet.width(), 8 * (2 * 255 + 18));
}

// Covers both ends of the diff: nothing to report when a file is compared with itself, and changes
// that belong to no font or string.
TEST_F(DiffFixture, IdenticalImagesAndChangesOutsideFontsAndStrings)
{
    const std::optional<ImageDiff> same = diffImages(a, a, options);
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->identical);
    EXPECT_TRUE(same->variants.empty());
    EXPECT_EQ(same->stringChangeCount, 0);

    // Three bytes, two of them close together, outside everything the map knows;
    // and a tail only one image has.
    QByteArray other = sample();
    other[100] = 1;
    other[110] = 1;
    other[5000] = 1;
    other.append(QByteArray(7, '\x55'));
    const QString c = test::writeFile(dir, QStringLiteral("c.bin"), other);
    const std::optional<ImageDiff> d = diffImages(a, c, options);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->identical);
    // Bytes 100 and 110 have nine equal bytes between them and count as one range of 11, both ends
    // included. Byte 5000 is too far off to join it.
    ASSERT_EQ(d->otherRangeCount, 2);
    EXPECT_EQ(d->otherRanges[0].offset, 100u);
    EXPECT_EQ(d->otherRanges[0].length, 11u);
    EXPECT_EQ(d->otherRanges[1].offset, 5000u);
    // The tail lies past the end of the first image: said so, not counted as changed.
    ASSERT_EQ(d->pastEnd.size(), 1u);
    EXPECT_TRUE(d->pastEnd[0].pastEndOfA);
    EXPECT_TRUE(d->pastEnd[0].label.isEmpty());
    EXPECT_EQ(d->pastEnd[0].offset, kSampleImageSize);
    EXPECT_EQ(d->pastEnd[0].length, 7u);
    EXPECT_TRUE(d->variants.empty());
}

// Changed runs wherever they fall against the compare's words and chunks (of
// 256 KiB, so 1 MiB ends one): across a chunk's end, unaligned, with an equal
// byte inside, at the merge distance and one past it, and on the last byte.
TEST_F(DiffFixture, ChangedRunsAreFoundWhereverTheyFall)
{
    constexpr std::uint32_t kMiB = 1u << 20;
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> changed; // [from, to)
        std::vector<ByteRange> expected;
    };
    // Runs are half open, so the first covers 5 bytes before 1 MiB and 9 after, 14 in all. In the
    // third case 16 equal bytes between the first two changes are bridged, giving 0x90001 to
    // 0x90012 or 18 bytes, while 18 equal bytes keep the last one apart.
    const Case cases[] = {
        {"across a chunk's end", {{kMiB - 5, kMiB + 9}}, {{kMiB - 5, 14}}},
        {"unaligned, one equal byte inside",
         {{0x80003, 0x80003 + 500}, {0x80004 + 500, 0x80003 + 1000}},
         {{0x80003, 1000}}},
        {"17 apart merge, 18 apart do not",
         {{0x90001, 0x90002}, {0x90012, 0x90013}, {0x90025, 0x90026}},
         {{0x90001, 18}, {0x90025, 1}}},
        {"a word of changes then one byte",
         {{2 * kMiB + 8, 2 * kMiB + 16}, {2 * kMiB + 40, 2 * kMiB + 41}},
         {{2 * kMiB + 8, 8}, {2 * kMiB + 40, 1}}},
        {"the last byte", {{kSampleImageSize - 1, kSampleImageSize}}, {{kSampleImageSize - 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray other = sample();
        // XOR with a value other than zero changes each byte whatever it held, so the runs are
        // exactly as long as stated.
        for (const auto& [from, to] : c.changed)
            for (std::uint32_t k = from; k < to; ++k)
                other[k] = static_cast<char>(other[k] ^ 0x5A);
        const QString path = test::writeFile(dir, QStringLiteral("runs.bin"), other);
        const std::optional<ImageDiff> d = diffImages(a, path, options);
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->identical);
        // Stops on a wrong count before the loop indexes the list.
        ASSERT_EQ(d->otherRanges.size(), c.expected.size());
        EXPECT_EQ(d->otherRangeCount, static_cast<std::int64_t>(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(d->otherRanges[i].offset, c.expected[i].offset) << i;
            EXPECT_EQ(d->otherRanges[i].length, c.expected[i].length) << i;
        }
        QFile::remove(path);
    }
    // A file named for either image that is no regular file is refused.
    QString error;
    // A refusal comes back as an empty optional, with the reason put in `error`.
    EXPECT_FALSE(diffImages(a, QStringLiteral("/dev/null"), options, &error));
    EXPECT_FALSE(error.isEmpty());
}

// An image cut short inside a variant's header: the variant's bytes past the
// end are said to be missing, not compared as zeros (a header of zeros reads
// as another kind), and the cut tail is no changed bytes.
TEST_F(DiffFixture, RangesPastTheEndOfEitherImageAreSaidAsSuch)
{
    // The report in the tool's words.
    const test::EnglishTexts english;
    ASSERT_TRUE(english.installed());
    const QByteArray& image = sample();
    struct Case {
        const char* name;
        std::uint64_t cutAt;
        QStringList said; // labels of ranges said to lie past the end
    };
    // The first cut leaves 4 of the header's 20 bytes. The second leaves 0x100 bytes of strings
    // and loses the font directory, so no font can be read from the cut image. `said` names labels
    // that must appear; others may appear as well.
    const Case cases[] = {
        {"inside a variant's header", variantOffset(image, 4, 0) + 4u, {QStringLiteral("Menu12/0 header")}},
        {"inside the string area",
         kSampleStringStart + 0x100u,
         {QStringLiteral("font directory"), QStringLiteral("string area")}},
    };
    for (const Case& c : cases) {
        const QString cut =
            test::writeFile(dir, QStringLiteral("cut.bin"), image.left(static_cast<qsizetype>(c.cutAt)));
        // Runs the pair in both orders, since the report has to say which of the two images is the
        // short one.
        for (const bool cutFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (cutFirst ? ", cut first" : ", cut second"));
            const std::optional<ImageDiff> d = cutFirst ? diffImages(cut, a, options) : diffImages(a, cut, options);
            ASSERT_TRUE(d);
            EXPECT_FALSE(d->identical);
            // Nothing past the end is compared: no kind, glyph, string or byte changed, no font gone.
            for (const VariantDiff& v : d->variants) {
                EXPECT_FALSE(v.kindChanged) << v.font.toStdString() << "/" << v.number;
                // Menu12/0 is the variant whose header the first cut goes through, so it must not
                // be listed as changed at all.
                EXPECT_FALSE(v.font == QStringLiteral("Menu12") && v.number == 0);
            }
            for (const ByteRange& r : d->otherRanges)
                EXPECT_LE(r.offset + r.length, c.cutAt) << r.offset;
            EXPECT_EQ(d->stringChangeCount, 0);
            EXPECT_TRUE(d->fontsOnlyA.isEmpty() && d->fontsOnlyB.isEmpty());
            // At least one labelled range and the unlabelled tail.
            ASSERT_GE(d->pastEnd.size(), 2u);
            QStringList labels;
            for (const PastEndRange& r : d->pastEnd) {
                EXPECT_EQ(r.pastEndOfA, cutFirst);
                // The cut ranges begin before the cut, yet what is reported starts at it or later:
                // only the missing part of a range is named.
                EXPECT_GE(r.offset, c.cutAt);
                EXPECT_GT(r.length, 0u);
                labels << r.label;
            }
            for (const QString& label : c.said)
                EXPECT_TRUE(labels.contains(label)) << label.toStdString() << ": " << labels.join(", ").toStdString();
            // The tail comes last and has no label. It covers everything from the cut to the
            // longer image's end, mapped or not.
            const PastEndRange& tail = d->pastEnd.back();
            EXPECT_TRUE(tail.label.isEmpty());
            EXPECT_EQ(tail.offset, c.cutAt);
            EXPECT_EQ(tail.length, kSampleImageSize - c.cutAt);
            const QString text = imageDiffText(*d);
            EXPECT_TRUE(text.contains(QStringLiteral("past the end of %1 (%2 bytes): ").arg(cut).arg(c.cutAt)))
                << text.toStdString();
            // This is how the report words a changed kind, which a header read as zeros would
            // bring up.
            EXPECT_FALSE(text.contains(QStringLiteral("fixed on one side"))) << text.toStdString();
        }
    }
}

// Swaps two glyph offsets in a character table and expects the verdict to depend on the pixels
// they lead to, not on the offsets themselves.
TEST_F(DiffFixture, GlyphsThatMovedAreComparedByTheirPixels)
{
    // Menu12/0: two codes of one width trade places in the character table.
    const QByteArray& image = sample();
    const std::uint32_t header = variantOffset(image, 4, 0);
    const std::uint32_t charTable = le32(image, header + 12), block = le32(image, header + 16);
    const int bands = 2; // height 12
    // A table entry is 4 bytes, with the width at byte 1 and a 16-bit offset into the glyph block
    // at byte 2. Twelve rows need two bands of 8, so a glyph 7 wide takes 14 bytes.
    auto width = [&](int c) { return static_cast<std::uint8_t>(image[charTable + 4 * c + 1]); };
    auto glyph = [&](int c) {
        return image.mid(block + readLe16(view(image), charTable + 4 * c + 2), width(c) * bands);
    };
    struct Case {
        const char* what;
        bool samePicture;
    };
    for (const Case& c : {Case{"the same picture elsewhere", true}, Case{"another picture", false}}) {
        SCOPED_TRACE(c.what);
        int first = -1, second = -1;
        // Takes the first pair of equal width whose pictures are alike or differ as the case asks.
        // `y` starts above `x`, so `first` is the lower code, the order in which the changes are
        // expected below.
        for (int x = 1; x < 256 && second < 0; ++x)
            for (int y = x + 1; y < 256 && second < 0; ++y)
                if (width(x) == width(y) && (glyph(x) == glyph(y)) == c.samePicture) {
                    first = x;
                    second = y;
                }
        // Without a pair both indexes would still be -1, and the swap would write outside the
        // table entries.
        ASSERT_GT(second, 0);
        QByteArray changed = image;
        // Swaps bytes 2 and 3 only, the offsets. The widths are equal anyway, so only the picture
        // behind each code can change.
        for (int k = 2; k < 4; ++k)
            std::swap(changed[charTable + 4 * first + k], changed[charTable + 4 * second + k]);
        const QString path = test::writeFile(dir, QStringLiteral("moved.bin"), changed);
        const std::optional<ImageDiff> d = diffImages(a, path, options);
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->identical);
        // The table's bytes always show; the glyphs only when their pixels moved.
        ASSERT_GE(d->otherRangeCount, 1);
        // Both patched entries lie in the table's 1024 bytes, so a range outside it would mean the
        // diff blamed something else.
        for (const ByteRange& r : d->otherRanges)
            EXPECT_TRUE(r.offset >= charTable && r.offset + r.length <= charTable + 1024u) << r.offset;
        if (c.samePicture) {
            EXPECT_TRUE(d->variants.empty());
        } else {
            ASSERT_EQ(d->variants.size(), 1u);
            EXPECT_EQ(d->variants[0].font, QStringLiteral("Menu12"));
            // Both codes show another picture now, so each counts as a changed glyph, with its
            // width as before.
            ASSERT_EQ(d->variants[0].changes.size(), 2u);
            EXPECT_EQ(d->variants[0].changes[0].code, first);
            EXPECT_EQ(d->variants[0].changes[1].code, second);
            EXPECT_TRUE(d->variants[0].changes[0].glyph && !d->variants[0].changes[0].width);
        }
    }
}

} // namespace
} // namespace orvane
