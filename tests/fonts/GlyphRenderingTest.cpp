/*
 * Checks how a one-byte character code becomes a picture, how a picture is put into a character
 * list, and how a picture file is read for such a list. The drawing tests go through render, which
 * runs RenderSimbol with options from optionsWith, and compare the result with font metrics
 * measured by advanceOf or with a second drawing made under other options. The storing tests fill
 * a CharacterList first, then watch its signals and records around StoreSimbol. The import tests
 * write a picture into a temporary directory and hand its path to importPicture. Nearly all of
 * them rest on exact colours, with pure black as ink and magenta as background, so a fixed font
 * file and unsmoothed drawing matter.
 */
#include "fonts/GlyphRendering.h"

#include "base/ByteOrder.h"
#include "fonts/GlyphFixtures.h"
#include "support/TempDir.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <span>
#include <vector>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

constexpr int kPixelSize = 12;
// Row height in pixels, given by the caller and not derived from the font. The import tests use it
// as the greatest height they accept.
constexpr int kHeight = 16;

// The gaps are given in the order top, left, right: {2, 1, 1} moves the character two rows down
// and one column right and makes the picture two columns wider. With the defaults the width
// follows the character.
RenderOptions optionsWith(SimbolGaps gaps, bool fixed = false, std::int32_t width = 0)
{
    RenderOptions o;
    o.font = dejaVuSans(kPixelSize);
    o.gaps = gaps;
    o.simbolFixed = fixed;
    o.simbolWidth = width;
    return o;
}

// Measures the font that drawingFont returns, not the raw one, and against an RGB32 image, because
// font metrics depend on the paint device. The expected widths then come from the same kind of
// surface as the drawing.
int advanceOf(QChar c)
{
    const QImage device(1, 1, QImage::Format_RGB32);
    return QFontMetrics(drawingFont(dejaVuSans(kPixelSize)), &device).horizontalAdvance(c);
}

QImage render(std::uint8_t simbol, const RenderOptions& o, int height = kHeight)
{
    QImage img;
    RenderSimbol(img, height, simbol, o);
    return img;
}

// Every pixel of an unsmoothed drawing in black is either ink or background.
bool onlyInkAndBackground(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != kInk && img.pixel(x, y) != kBackground)
                return false;
    return true;
}

// Scans upward from the last row, so the first ink found is the lowest. Returns -1 for a picture
// without ink, including a null one.
int lowestInkRow(const QImage& img)
{
    for (int y = img.height() - 1; y >= 0; --y)
        for (int x = 0; x < img.width(); ++x)
            if (isInk(img.pixel(x, y)))
                return y;
    return -1;
}

TEST(RenderSimbol, GapsWidenByLeftAndRightAndPutTheCellAtLeftTop)
{
    const QImage plain = render('H', optionsWith({0, 0, 0}));
    const QImage gapped = render('H', optionsWith({2, 1, 1}));
    ASSERT_EQ(plain.width(), advanceOf(u'H'));
    EXPECT_EQ(gapped.width(), advanceOf(u'H') + 2);
    EXPECT_EQ(gapped.height(), kHeight);
    ASSERT_GT(inkCount(plain), 0);
    // The character's own pixels moved by one column and two rows, nothing else.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < gapped.width(); ++x) {
            // Maps a pixel of the gapped picture back to the plain one: (1, 2) comes from (0, 0).
            // sy needs no upper check, since y ends at 15 and sy at 13; the last two plain rows
            // are pushed out of the picture and not compared.
            const int sx = x - 1, sy = y - 2;
            const bool inside = sx >= 0 && sx < plain.width() && sy >= 0;
            const QRgb expected = inside ? plain.pixel(sx, sy) : kBackground;
            ASSERT_EQ(gapped.pixel(x, y), expected) << "at " << x << "," << y;
        }
    // The baseline lies at top gap + ascent: 'H' sits on it.
    const int ascent = QFontMetrics(drawingFont(dejaVuSans(kPixelSize)), &gapped).ascent();
    // Rows count from 0 and the baseline is the edge below the last ascent row, hence the minus
    // one: with an ascent of 12 the lowest ink would be in row 13.
    EXPECT_EQ(lowestInkRow(gapped), 2 + ascent - 1);
}

struct WidthCase {
    const char* name;
    bool fixed;
    std::int32_t simbolWidth;
    int expectedExtra; // over the advance, or -1 for exactly simbolWidth
};

class RenderWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(RenderWidth, FollowsTheCharacterUnlessAFixedWidthIsImposed)
{
    const WidthCase& c = GetParam();
    const QImage full = render('W', optionsWith({2, 1, 1}));
    const QImage img = render('W', optionsWith({2, 1, 1}, c.fixed, c.simbolWidth));
    ASSERT_EQ(full.width(), advanceOf(u'W') + 2);
    // The uncut drawing must be wider than 5 columns, otherwise the case that imposes width 5
    // would pass without anything having been cut.
    ASSERT_GT(full.width(), 5);
    // An imposed width replaces the whole width, gaps included: Fixed5Cuts expects 5, not 5 + 2.
    // The other two cases expect the advance plus the left and right gaps, 1 + 1.
    const int expected = c.expectedExtra < 0 ? c.simbolWidth : advanceOf(u'W') + c.expectedExtra;
    ASSERT_EQ(img.width(), expected);
    EXPECT_EQ(img.height(), kHeight);
    // Cut, not squeezed: the columns kept are those of the full drawing.
    EXPECT_TRUE(samePixels(img, full.copy(0, 0, img.width(), kHeight)));
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderWidth,
                         ::testing::Values(WidthCase{"Fixed5Cuts", true, 5, -1},
                                           WidthCase{"FixedWithoutWidth", true, 0, 2},
                                           WidthCase{"ProportionalIgnoresWidth", false, 5, 2}),
                         [](const ::testing::TestParamInfo<WidthCase>& p) { return std::string(p.param.name); });

TEST(RenderSimbol, NeverChangesTheHeightAndNeverGoesBelowWidthZero)
{
    for (std::uint8_t simbol : {std::uint8_t('W'), std::uint8_t('.'), std::uint8_t(0xC0)}) {
        // Height 0 leaves no pixels, so the picture is null even though the width is positive.
        EXPECT_TRUE(render(simbol, optionsWith({2, 1, 1}), 0).isNull());
        EXPECT_EQ(render(simbol, optionsWith({0, 0, 0}), 7).height(), 7);
        EXPECT_EQ(render(simbol, optionsWith({0, 0, 0}), 30).height(), 30);
    }
    // Gaps summing below zero give an empty picture, not a negative width.
    EXPECT_EQ(renderedWidth('W', optionsWith({0, -40, 0})), 0);
    // A left gap of -40 outweighs the advance of a 12 pixel 'W', so the sum is negative and the
    // width stops at 0.
    EXPECT_TRUE(render('W', optionsWith({0, -40, 0})).isNull());
    // A negative left gap narrows the picture and moves the character left.
    EXPECT_EQ(render('W', optionsWith({0, -3, 0})).width(), advanceOf(u'W') - 3);
}

TEST(RenderSimbol, TakesTheCharacterFromWindows1251)
{
    // 0xEC is 'м' in Windows-1251 but 'ì' in Latin-1: the widths tell them apart.
    ASSERT_NE(advanceOf(QChar(0x043C)), advanceOf(QChar(0x00EC)));
    EXPECT_EQ(render(0xEC, optionsWith({0, 0, 0})).width(), advanceOf(QChar(0x043C)));
    // NUL, control codes and the undefined 0x98 draw no character: only the gaps remain.
    for (std::uint8_t code :
         {std::uint8_t(0x00), std::uint8_t(0x01), std::uint8_t(0x1F), std::uint8_t(0x7F), std::uint8_t(0x98)}) {
        const QImage img = render(code, optionsWith({0, 2, 1}));
        // The code adds no advance, so the width is the left gap 2 plus the right gap 1.
        EXPECT_EQ(img.width(), 3) << int(code);
        EXPECT_EQ(inkCount(img), 0) << int(code);
    }
}

TEST(RenderSimbol, DrawsPureBlackOnMagentaUnlessSmoothingIsAsked)
{
    for (std::uint8_t simbol : {std::uint8_t('a'), std::uint8_t('S'), std::uint8_t(0xC6), std::uint8_t('@')}) {
        const QImage img = render(simbol, optionsWith({1, 1, 1}));
        EXPECT_GT(inkCount(img), 0) << int(simbol);
        EXPECT_TRUE(onlyInkAndBackground(img)) << int(simbol);
    }
    RenderOptions smooth = optionsWith({1, 1, 1});
    // Smoothing is asked for through the font's own style strategy. It mixes edge pixels between
    // black and the background, and those mixed colours are neither ink nor background.
    smooth.font.setStyleStrategy(QFont::PreferAntialias);
    EXPECT_FALSE(onlyInkAndBackground(render('S', smooth)));
}

// Ink means pure black, not merely a drawn pixel, so a character in another colour has none.
TEST(RenderSimbol, ARedFontGivesNoInk)
{
    RenderOptions red = optionsWith({0, 0, 0});
    red.colour = QColor(255, 0, 0);
    const QImage img = render('W', red);
    EXPECT_EQ(inkCount(img), 0);
    // Counted because a picture left blank would also have no ink; this tells a red character from
    // a missing one.
    int redPixels = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            redPixels += img.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    EXPECT_GT(redPixels, 0); // the character was drawn, in red
}

// --- StoreSimbol

class StoreSimbolTest : public ::testing::Test {
protected:
    // Each test gets a fresh fixture and so its own list. fillList closes and reopens it, which
    // lets one test fill it repeatedly.
    CharacterList list;
};

TEST_F(StoreSimbolTest, StoresThePictureAndTheWidthOnlyForAProportionalVariant)
{
    for (bool fixed : {false, true}) {
        fillList(list, 0x40, 0x43, 6, kHeight, fixed);
        // Connected after the fill, so that signals sent while the rows are appended do not enter
        // the count.
        QSignalSpy posts(&list, &CharacterList::afterPost);
        // A copy, taken before the store changes the row. The rows hold codes 0x40 to 0x43, so
        // code 0x42 is row 2.
        const CharRecord before = list.at(2);
        const QImage picture = patternPicture(9, 10);
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        ASSERT_EQ(StoreSimbol(list, 0x42, picture, fixed), kSimbolStored);
        ASSERT_EQ(changed.count(), 1); // the row of the code, found by its Index
        EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 2);
        EXPECT_EQ(posts.count(), 1);
        const CharRecord& after = list.at(2);
        EXPECT_TRUE(samePixels(pictureOf(after), picture));
        // The picture is 9 columns wide and the row said 6. A proportional row takes over the 9,
        // while a fixed one keeps 6 although the stored picture itself stays 9 wide.
        EXPECT_EQ(after.CharWidth, fixed ? 6 : 9);
        EXPECT_EQ(after.CharHeight, kHeight); // a lower picture leaves the height
        EXPECT_EQ(after.Index, before.Index);
        EXPECT_EQ(after.Offset, before.Offset);
        EXPECT_EQ(after.CharCode, before.CharCode);
        EXPECT_EQ(after.CharPresent, before.CharPresent);
        EXPECT_EQ(after.Fixed, before.Fixed);
        // Storing the same picture again still posts.
        ASSERT_EQ(StoreSimbol(list, 0x42, picture, fixed), kSimbolStored);
        EXPECT_EQ(posts.count(), 2);
    }
}

TEST_F(StoreSimbolTest, AMissingCodeChangesNothing)
{
    fillList(list, 0x40, 0x43, 6, kHeight, false);
    const std::vector<CharRecord> before = list.records();
    QSignalSpy posts(&list, &CharacterList::afterPost);
    // 0x3F and 0x44 lie just outside the filled range. 0x142 has the low byte 0x42, which is in
    // the list, so a lookup that shortened the code to one byte would wrongly find a row.
    for (std::int32_t code : {0x3F, 0x44, 0x142, -1})
        EXPECT_EQ(StoreSimbol(list, code, patternPicture(5, 5), false), kSimbolMissing);
    EXPECT_EQ(posts.count(), 0);
    ASSERT_EQ(list.records().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(list.records()[i].Data, before[i].Data);
        EXPECT_EQ(list.records()[i].CharWidth, before[i].CharWidth);
    }
    // A closed list has no rows either.
    list.close();
    EXPECT_EQ(StoreSimbol(list, 0x40, patternPicture(5, 5), false), kSimbolMissing);
}

// --- picture import

struct ImportCase {
    const char* name;
    int width, height;
    QImage::Format format;
    // Names the format for Qt's image writer and, in lower case, gives the file its suffix.
    const char* fileFormat;
    bool fixed;
    std::int32_t simbolWidth;
    ImportedPicture::Outcome outcome;
    // Columns left after the import. Refused cases carry 0 here, and the test returns before
    // reading it.
    int shownWidth;
};

class ImportPicture : public ::testing::TestWithParam<ImportCase> {};

// Turns the RGB pattern into the pixel format the file is to be saved in. Colours may be lost on
// the way, so the caller compares the import with this result and not with the pattern.
QImage inFormat(const QImage& rgb, QImage::Format format)
{
    if (format == QImage::Format_Mono) {
        // Black and white only, with a palette of our choosing.
        QImage mono(rgb.size(), QImage::Format_Mono);
        mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        // On a 1-bit image setPixel takes a palette index, not a colour: 1 is black here and 0
        // white. Magenta, red and green all become white.
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                mono.setPixel(x, y, isInk(rgb.pixel(x, y)) ? 1 : 0);
        return mono;
    }
    return rgb.convertToFormat(format);
}

TEST_P(ImportPicture, RefusesTooHighCutsFixedWidthKeepsColours)
{
    const ImportCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage source = patternPicture(c.width, c.height);
    source.setPixel(0, 0, qRgb(255, 0, 0)); // a colour that must stay as it is
    // Sits in the last column, so it is among the columns dropped when a 12 wide picture is cut to
    // 8.
    source.setPixel(c.width - 1, c.height - 1, qRgb(0, 128, 0));
    const QImage saved = inFormat(source, c.format);
    const QString path = dir.filePath(QStringLiteral("glyph.") + QString::fromLatin1(c.fileFormat).toLower());
    ASSERT_TRUE(saved.save(path, c.fileFormat));

    const ImportedPicture r = importPicture(path, kHeight, c.fixed, c.simbolWidth);
    ASSERT_EQ(r.outcome, c.outcome);
    if (c.outcome != ImportedPicture::Outcome::Loaded) {
        EXPECT_TRUE(r.picture.isNull());
        return;
    }
    ASSERT_EQ(r.picture.width(), c.shownWidth);
    ASSERT_EQ(r.picture.height(), c.height);
    // Built from the saved image because a 1-bit file, for instance, no longer holds the red and
    // green corners. The import must match what the file can hold, in RGB32.
    const QImage expected = saved.convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(samePixels(r.picture, expected.copy(0, 0, c.shownWidth, c.height)));
}

using O = ImportedPicture::Outcome;
// The height limit is inclusive: 16 rows load and 17 are refused rather than cut. The width is cut
// only when the variant is fixed and its width is above 0, and a narrower picture is not widened:
// 12 becomes 8, but 6 stays 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportPicture,
    ::testing::Values(ImportCase{"ExactlyRowHigh", 7, kHeight, QImage::Format_RGB32, "BMP", false, 0, O::Loaded, 7},
                      ImportCase{"OneRowTooHigh", 7, kHeight + 1, QImage::Format_RGB32, "BMP", false, 0, O::TooHigh, 0},
                      ImportCase{"PngTooHigh", 7, kHeight + 1, QImage::Format_RGB32, "PNG", false, 0, O::TooHigh, 0},
                      ImportCase{"Fixed8Cuts12", 12, 10, QImage::Format_RGB32, "BMP", true, 8, O::Loaded, 8},
                      ImportCase{"Fixed8Keeps6", 6, 10, QImage::Format_RGB32, "BMP", true, 8, O::Loaded, 6},
                      ImportCase{"FixedWithoutWidthKeeps12", 12, 10, QImage::Format_RGB32, "BMP", true, 0, O::Loaded,
                                 12},
                      ImportCase{"ProportionalKeeps12", 12, 10, QImage::Format_RGB32, "BMP", false, 8, O::Loaded, 12},
                      ImportCase{"Mono1Bit", 12, 10, QImage::Format_Mono, "BMP", true, 8, O::Loaded, 8},
                      ImportCase{"Indexed8Bit", 12, 10, QImage::Format_Indexed8, "BMP", false, 0, O::Loaded, 12},
                      ImportCase{"Argb32Bit", 12, 10, QImage::Format_ARGB32, "BMP", false, 0, O::Loaded, 12},
                      ImportCase{"Png", 12, 10, QImage::Format_RGB32, "PNG", true, 8, O::Loaded, 8}),
    [](const ::testing::TestParamInfo<ImportCase>& p) { return std::string(p.param.name); });

// A 4-bit bitmap, bottom-up, written byte by byte: 3 x 2 with palette
// entries 0 magenta, 1 black, 2 red.
QByteArray fourBitBitmap()
{
    // File header, info header, 16 palette entries of 4 bytes and two pixel rows of 4 bytes: 14 +
    // 40 + 64 + 8 = 126 bytes. Three 4-bit pixels need 2 bytes, and a bitmap row is padded to a
    // multiple of 4. Starting from zero means only the other fields need writing.
    std::vector<std::uint8_t> b(14 + 40 + 16 * 4 + 2 * 4, 0);
    const std::span<std::uint8_t> p(b);
    p[0] = 'B';
    p[1] = 'M';
    writeLe32(p, 2, std::uint32_t(b.size()));
    writeLe32(p, 10, 14 + 40 + 16 * 4); // pixel rows after the palette
    writeLe32(p, 14, 40);               // info header size
    writeLe32(p, 18, 3);                // width
    writeLe32(p, 22, 2);                // height, bottom-up
    writeLe16(p, 26, 1);                // planes
    writeLe16(p, 28, 4);                // bits per pixel
    writeLe32(p, 46, 16);               // colours used
    // palette entries are blue, green, red, 0
    const std::size_t pal = 54;
    p[pal + 0] = 255;
    p[pal + 2] = 255;                  // 0 magenta; 1 stays black
    // Entry 2 starts at pal + 8, and its red byte is the third one, at pal + 10.
    p[pal + 10] = 255;                 // 2 red
    const std::size_t rows = pal + 64; // rows padded to 4 bytes
    // Two pixels share a byte, the left one in the high half: 0x12 is index 1 then 2, and the high
    // half of the next byte is the third pixel.
    p[rows + 0] = 0x12;
    p[rows + 1] = 0x00; // bottom row: black, red, magenta
    p[rows + 4] = 0x01;
    p[rows + 5] = 0x10; // top row: magenta, black, black
    // QByteArray copies the bytes, so the result outlives the local vector.
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

TEST(ImportPicture, ReadsAHandMadeFourBitBitmap)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "four.bmp", fourBitBitmap());
    const ImportedPicture r = importPicture(path, kHeight, false, 0);
    ASSERT_EQ(r.outcome, ImportedPicture::Outcome::Loaded);
    ASSERT_EQ(r.picture.size(), QSize(3, 2));
    // Picture row 0 is the second row in the file, 0x01 0x10, since the rows are stored bottom-up.
    EXPECT_EQ(r.picture.pixel(0, 0), kBackground);
    EXPECT_EQ(r.picture.pixel(1, 0), kInk);
    EXPECT_EQ(r.picture.pixel(2, 0), kInk);
    EXPECT_EQ(r.picture.pixel(0, 1), kInk);
    EXPECT_EQ(r.picture.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(r.picture.pixel(2, 1), kBackground);
}

TEST(ImportPicture, TransparentPixelsBecomeBackgroundNotInk)
{
    QTemporaryDir dir;
    QImage img(4, 3, QImage::Format_ARGB32);
    // Fully transparent, yet with the colour value of black. If the alpha were merely dropped, all
    // 12 pixels would count as ink instead of one.
    img.fill(qRgba(0, 0, 0, 0));
    img.setPixel(1, 1, qRgba(0, 0, 0, 255));
    const QString path = dir.filePath("alpha.png");
    ASSERT_TRUE(img.save(path, "PNG"));
    const ImportedPicture r = importPicture(path, kHeight, false, 0);
    ASSERT_EQ(r.outcome, ImportedPicture::Outcome::Loaded);
    EXPECT_EQ(inkCount(r.picture), 1);
    EXPECT_TRUE(isInk(r.picture.pixel(1, 1)));
    EXPECT_EQ(r.picture.pixel(0, 0), kBackground);
}

TEST(ImportPicture, RefusesWhatIsNoBitmapOrPng)
{
    QTemporaryDir dir;
    QByteArray truncated = fourBitBitmap();
    // 30 bytes end inside the info header, right after the bits per pixel, so the file starts like
    // a bitmap but has neither palette nor pixels.
    truncated.truncate(30);
    QImage any(4, 4, QImage::Format_RGB32);
    any.fill(Qt::black);
    const QString jpeg = dir.filePath("glyph.jpg");
    // Writing JPEG depends on the image plugins Qt finds, so this case is left out where saving
    // fails.
    const bool haveJpeg = any.save(jpeg, "JPG");
    // Three of these exist under a .bmp name without holding a whole bitmap, so the suffix alone
    // must not make a file count as readable.
    QStringList paths = {dir.filePath("missing.bmp"), writeFile(dir, "text.bmp", "just some text\n"),
                         writeFile(dir, "empty.bmp", QByteArray()), writeFile(dir, "cut.bmp", truncated)};
    if (haveJpeg)
        paths << jpeg;
    for (const QString& path : paths) {
        const ImportedPicture r = importPicture(path, kHeight, false, 0);
        EXPECT_EQ(r.outcome, ImportedPicture::Outcome::Unreadable) << path.toStdString();
        EXPECT_TRUE(r.picture.isNull());
    }
}

} // namespace
