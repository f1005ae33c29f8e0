/*
 * Runs mapImage, diffImages and changedGlyphs on small files and checks what each outcome carries
 * when it is done and when it is refused. The fixture writes those files into a temporary
 * directory before each test, and the tests combine the paths into requests. Refusals are mostly
 * compared as Message values, by context, source text and arguments, so those checks do not depend
 * on a translation. The last test instead installs the English translator for the whole
 * application and has to take it out again.
 */
#include "base/FileAccess.h"
#include "operations/DiffImages.h"
#include "operations/MapImage.h"
#include "sample/SampleFiles.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cerrno>

namespace orvane::ops {
namespace {

using test::writeFile;

// The paths are inputs for the requests. The file at `missing` is not created, so opening it fails
// with ENOENT.
struct SurveyOperations : ::testing::Test {
    QTemporaryDir dir;
    QString image, other, table, badTable, missing;

    void SetUp() override
    {
        // Static, so the sample is built once per run; each test still gets its own copy on disk.
        static const QByteArray sample = makeSampleImage();
        image = writeFile(dir, QStringLiteral("S10XEVL1.BIN"), sample);
        QByteArray changed = sample;
        // XOR with 1 changes the byte whatever it held, so the two images have equal length and
        // differ in exactly one bit.
        changed[64] = static_cast<char>(changed[64] ^ 0x01);
        other = writeFile(dir, QStringLiteral("other.bin"), changed);
        table = writeFile(dir, QStringLiteral("t.tra"), makeSampleTranslationTable());
        badTable = writeFile(dir, QStringLiteral("bad.tra"), QByteArray("not a table"));
        missing = dir.filePath(QStringLiteral("none.bin"));
    }
};

// The context is part of a Message's identity. The diff test uses this helper too, because
// diffImages reports a table that does not load under the MapImage context.
Message mapMessage(const char* source) { return Message("orvane::ops::MapImage", source); }

TEST_F(SurveyOperations, MapIsDoneOrSaysWhichFileOrTableStoodInTheWay)
{
    struct Case {
        const char* what;
        QString image;
        // The flag beside the path tells a table named for this run (true) from one out of the
        // settings (false). With the same unreadable file, true refuses the whole operation and
        // false maps without a table.
        SurveyTable table;
        Message refusal; // empty: done
    };
    const Case cases[] = {
        {"no table", image, {}, {}},
        {"the sample's table", image, {table, true}, {}},
        {"a settings' table that does not load is left out", image, {badTable, false}, {}},
        {"a named table that does not load",
         image,
         {badTable, true},
         mapMessage("Не удалось загрузить таблицу перекодировки %1").arg(badTable)},
        {"a missing image",
         missing,
         {},
         mapMessage("Не удалось открыть файл прошивки %1: %2").arg(missing).arg(systemErrorText(ENOENT))},
        {"a folder for the image",
         dir.path(),
         {},
         mapMessage("Не удалось открыть файл прошивки %1: %2").arg(dir.path()).arg(systemErrorText(EISDIR))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapImageRequest request;
        request.imagePath = c.image;
        request.table = c.table;
        const MapImageOutcome out = mapImage(request);
        // A failed ASSERT leaves the test, so the cases after it do not run; SCOPED_TRACE names
        // the case that stopped it.
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(out.done()) << out.text().toStdString();
            EXPECT_EQ(out.map.fonts.size(), 5u);
            EXPECT_EQ(out.map.path, c.image);
            EXPECT_TRUE(out.written.isEmpty());
        } else {
            EXPECT_TRUE(out.refused());
            EXPECT_EQ(out.message, c.refusal) << out.text().toStdString();
            // A refused outcome must not carry a half-built map.
            EXPECT_TRUE(out.map.fonts.empty());
        }
    }
}

// The offsets of the request reach the map: another directory offset finds
// other fonts, and the table is the one the strings are read through.
TEST_F(SurveyOperations, MapTakesTheRequestsOffsetsAndTable)
{
    MapImageRequest request;
    request.imagePath = image;
    // Four bytes on, the slots are read out of step with how they were written. The run still has
    // to be done, with a different number of fonts than the sample's five.
    request.directoryOffset = kSampleFontDirectory + 4;
    const MapImageOutcome shifted = mapImage(request);
    ASSERT_TRUE(shifted.done());
    EXPECT_EQ(shifted.map.directoryOffset, kSampleFontDirectory + 4);
    EXPECT_NE(shifted.map.fonts.size(), 5u);

    // The request is reused, so the directory offset goes back to the real one before the string
    // bounds are tried.
    request.directoryOffset = kSampleFontDirectory;
    request.stringStart = 0x100;
    request.stringEnd = 0x180;
    const MapImageOutcome strings = mapImage(request);
    ASSERT_TRUE(strings.done());
    EXPECT_EQ(strings.map.strings.start, 0x100u);
    EXPECT_EQ(strings.map.strings.end, 0x180u);

    // A fresh request drops the string bounds set above, so both maps below use the default area
    // and differ only in the table.
    request = MapImageRequest{};
    request.imagePath = image;
    const MapImageOutcome raw = mapImage(request);
    request.table = {table, true};
    const MapImageOutcome recoded = mapImage(request);
    ASSERT_TRUE(raw.done() && recoded.done());
    ASSERT_FALSE(raw.map.strings.longest.empty());
    // The loop indexes both lists with one counter, so equal length has to be established first.
    ASSERT_EQ(raw.map.strings.longest.size(), recoded.map.strings.longest.size());
    bool differ = false;
    // One differing text is enough; strings that read the same through the table may stay equal.
    for (std::size_t i = 0; i < raw.map.strings.longest.size(); ++i)
        differ = differ || raw.map.strings.longest[i].text != recoded.map.strings.longest[i].text;
    EXPECT_TRUE(differ);
}

TEST_F(SurveyOperations, DiffIsDoneWhetherTheImagesDifferOrNot)
{
    // `identical` is compared only when `done` is true; in the refused cases its value has no
    // effect.
    struct Case {
        const char* what;
        QString a, b;
        SurveyTable table;
        bool done;
        bool identical;
    };
    const Case cases[] = {
        {"the same file", image, image, {}, true, true},
        {"one byte apart", image, other, {table, true}, true, false},
        {"the second missing", image, missing, {}, false, false},
        {"the first missing", missing, image, {}, false, false},
        {"a named table that does not load", image, image, {badTable, true}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiffImagesRequest request;
        request.pathA = c.a;
        request.pathB = c.b;
        request.table = c.table;
        const DiffImagesOutcome out = diffImages(request);
        EXPECT_EQ(out.done(), c.done) << out.text().toStdString();
        if (c.done) {
            EXPECT_EQ(out.diff.identical, c.identical);
            EXPECT_EQ(out.diff.pathA, c.a);
            EXPECT_EQ(out.diff.pathB, c.b);
        } else if (c.table.path.isEmpty()) {
            EXPECT_EQ(out.message.context(), std::string_view("orvane::ops::DiffImages"));
            ASSERT_EQ(out.message.args().size(), 1);
            // Asks whether the argument contains the path, not whether it equals it, and so serves
            // for either image being the missing one.
            EXPECT_TRUE(out.message.args().at(0).contains(missing)) << out.text().toStdString();
        } else {
            EXPECT_EQ(out.message, mapMessage("Не удалось загрузить таблицу перекодировки %1").arg(badTable));
        }
    }
}

TEST_F(SurveyOperations, ChangedGlyphsAreDrawnForAChangedVariant)
{
    const QByteArray bytes = test::readFile(image);
    DiffImagesRequest request;
    request.pathA = image;
    // The first glyph block of the first font: one bit of its first glyph.
    MapImageRequest mapRequest;
    mapRequest.imagePath = image;
    const MapImageOutcome map = mapImage(mapRequest);
    ASSERT_TRUE(map.done());
    const VariantMap& variant = map.map.fonts.at(0).variants.at(0);
    // blockRange is an index into the map's ranges, not an offset. `at` throws on a bad index,
    // which fails the test instead of reading past the vector.
    const MapRange& block = map.map.ranges.at(static_cast<std::size_t>(variant.blockRange));
    QByteArray changed = bytes;
    changed[static_cast<qsizetype>(block.offset)] =
        static_cast<char>(changed[static_cast<qsizetype>(block.offset)] ^ 0x80);
    request.pathB = writeFile(dir, QStringLiteral("glyph.bin"), changed);
    const DiffImagesOutcome out = diffImages(request);
    ASSERT_TRUE(out.done());
    // The flipped bit lies inside one variant's glyph block, so exactly one variant may be
    // reported.
    ASSERT_EQ(out.diff.variants.size(), 1u);
    EXPECT_FALSE(changedGlyphs(request, out.diff.variants[0]).isNull());
    // Only the table changes and the variant is the one just drawn, so the null image can come
    // only from the table that does not load.
    request.table = {badTable, true};
    EXPECT_TRUE(changedGlyphs(request, out.diff.variants[0]).isNull());
}

// The tool prints the English translation: the words it has always used.
TEST_F(SurveyOperations, TheEnglishTextsAreTheToolsWords)
{
    QTranslator english;
    ASSERT_TRUE(
        english.load(QStringLiteral("orvane_en"), QStringLiteral(ORVANE_BINARY_DIR "/share/orvane/translations")));
    // From here on, text() gives English in the whole application, including any test that runs
    // later, until the translator is removed.
    ASSERT_TRUE(QCoreApplication::installTranslator(&english));
    MapImageRequest map;
    map.imagePath = missing;
    EXPECT_EQ(mapImage(map).text(), QStringLiteral("cannot open image %1: %2").arg(missing, systemErrorText(ENOENT)));
    map.imagePath = image;
    // The image now exists, so the refusal has to be about the table.
    map.table = {badTable, true};
    EXPECT_EQ(mapImage(map).text(), QStringLiteral("cannot load the translation table %1").arg(badTable));
    DiffImagesRequest diff;
    diff.pathA = image;
    diff.pathB = missing;
    // The text is taken while the translator is installed. Removal comes before the final check,
    // so a failure there cannot leave English behind.
    const QString text = diffImages(diff).text();
    QCoreApplication::removeTranslator(&english);
    EXPECT_TRUE(text.startsWith(QStringLiteral("cannot open %1: ").arg(missing))) << text.toStdString();
}

} // namespace
} // namespace orvane::ops
