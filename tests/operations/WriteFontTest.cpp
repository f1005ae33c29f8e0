/*
 * Checks that checkFontWrite, which only judges, and writeFont, which judges and delivers, agree
 * on whether a font can be written. A case reads a variant from the fixture image, changes some
 * character widths in memory, and passes the same entry, header and rows to both functions. The
 * results are compared field by field, and the files on disk show whether anything was touched.
 * Two further tests look at the wording and numbers of refusals, and at a refusal that comes from
 * the delivery and not from the layout.
 */
#include "operations/WriteFont.h"
#include "operations/ReadVariant.h"

#include "operations/WriteFixture.h"
#include "support/TempDir.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace orvane::ops {
namespace {

using namespace orvane::test;

// A new width for the row with this code, applied to the rows in memory; the image file keeps the
// old one.
struct Edit {
    int code;
    int width;
};

// `layout` is compared in full only when `refusal` is Layout, but it also sets the expected
// tooLarge() in each case, so the others must hold Ok.
struct WriteCase {
    const char* name;
    std::optional<int> font; // nothing: no variant read
    std::vector<Edit> edits;
    FontWriteRefusal refusal;
    FontLayoutStatus layout;
};

// Available width ends with the kept glyph. Fits: 17 + 5 = 22; widening code 0 to 11 gives a total
// of 11 + 4 + 2 + 5 = 22, which fits, but that glyph runs from 8 to 19, over the kept one at 17.
// Large: 9 + 3 + 2 + 5 = 19 against 13 + 5 = 18, and width 8 brings it to 18. Overlap: 0xFE runs
// from 8 to 17, over 0xFF at 11; narrowed to 3 it ends exactly at 11.
const WriteCase kCases[] = {
    {"ProportionalAsRead", kFits, {}, FontWriteRefusal::None, FontLayoutStatus::Ok},
    {"TotalEqualToAvailableYetOnTheKeptGlyph",
     kFits,
     {{0, 11}},
     FontWriteRefusal::Layout,
     FontLayoutStatus::GlyphOverlapsKept},
    {"KeptCharacterNarrower", kFits, {{3, 1}}, FontWriteRefusal::None, FontLayoutStatus::Ok},
    {"KeptCharacterWider", kFits, {{3, 6}}, FontWriteRefusal::Layout, FontLayoutStatus::KeptWidthChanged},
    {"TooLarge", kLarge, {}, FontWriteRefusal::Layout, FontLayoutStatus::TooLarge},
    {"TooLargeUntilTheAbsentCharacterShrinks", kLarge, {{0, 8}}, FontWriteRefusal::None, FontLayoutStatus::Ok},
    {"FEWouldLieOnFF", kOverlap, {}, FontWriteRefusal::Layout, FontLayoutStatus::GlyphOverlapsKept},
    {"FENarrowedClearsFF", kOverlap, {{0xFE, 3}}, FontWriteRefusal::None, FontLayoutStatus::Ok},
    {"Fixed", kFixed, {{2, 1}}, FontWriteRefusal::None, FontLayoutStatus::Ok},
    {"FixedWidthZero", kZero, {}, FontWriteRefusal::ZeroWidth, FontLayoutStatus::Ok},
    {"HeightZero", kFlat, {}, FontWriteRefusal::ZeroHeight, FontLayoutStatus::Ok},
    {"NoVariant", std::nullopt, {}, FontWriteRefusal::NoVariant, FontLayoutStatus::Ok},
};

class WriteFontOperation : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so no test writes to paths from an invalid
    // directory.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // EXPECT is used because ASSERT works only in functions returning void. A failed read is
    // therefore reported, but the caller goes on with what came back.
    VariantReadOutcome read(const QString& image, int font)
    {
        ReadVariantRequest request;
        request.imagePath = image;
        request.directoryOffset = kWriteDirectory;
        request.font = font;
        VariantReadOutcome v = readVariant(request);
        EXPECT_TRUE(v.done()) << v.text().toStdString();
        return v;
    }

    QTemporaryDir dir;
};

// The check's verdict is the write's, message and all, and only a write that
// is not refused touches a file.
TEST_F(WriteFontOperation, CheckAndWriteReachTheSameVerdictAndARefusalWritesNothing)
{
    // Each case gets its own pair of files: a finished write changes the image, and an S-record
    // left by an earlier case would itself cause a refusal.
    int n = 0;
    for (const WriteCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString image = writeFile(dir, QStringLiteral("img%1.bin").arg(n), writeFixtureImage());
        const QString srec = dir.filePath(QStringLiteral("out%1.s3").arg(n++));
        VariantReadOutcome v;
        if (c.font)
            v = read(image, *c.font);
        for (const Edit& e : c.edits)
            for (CharRecord& r : v.rows)
                if (r.Index == e.code)
                    r.CharWidth = e.width;
        // Taken after the edits, which touch only memory, and before the write, so it is what a
        // refusal must leave behind.
        const QByteArray before = readFile(image);

        const FontWriteCheck check = checkFontWrite(v.entry, v.header, v.rows);
        EXPECT_EQ(check.refusal, c.refusal);
        EXPECT_EQ(check.refused(), c.refusal != FontWriteRefusal::None);
        if (c.refusal == FontWriteRefusal::Layout) {
            EXPECT_EQ(check.layout.status, c.layout);
        }
        EXPECT_EQ(check.tooLarge(), c.layout == FontLayoutStatus::TooLarge);
        EXPECT_TRUE(check.layout.patches().empty()); // a check makes no bytes

        DeliveryRequest request;
        request.sRecordPath = srec;
        const FontWriteOutcome written = writeFont(v.entry, v.header, v.rows, v.image, request, nullptr);
        EXPECT_EQ(written.refusal, check.refusal);
        EXPECT_EQ(written.layout.status, check.layout.status);
        EXPECT_EQ(written.message, check.message);
        EXPECT_EQ(written.done(), check.done());
        if (check.done()) {
            EXPECT_TRUE(written.imageUpdated);
            // The order counts: the S-record is listed before the image.
            EXPECT_EQ(written.written, QStringList({srec, image}));
            EXPECT_TRUE(QFile::exists(srec));
            EXPECT_FALSE(written.layout.patches().empty());
        } else {
            EXPECT_FALSE(check.message.isEmpty());
            EXPECT_TRUE(written.written.isEmpty());
            EXPECT_FALSE(QFile::exists(srec));
            // The verdict alone is not enough; the bytes prove that a refused write left the image
            // as it was.
            EXPECT_EQ(readFile(image), before);
        }
    }
}

TEST_F(WriteFontOperation, RefusalsSayWhatAndWhere)
{
    const QString image = writeFile(dir, QStringLiteral("img.bin"), writeFixtureImage());
    const VariantReadOutcome overlap = read(image, kOverlap);
    const FontWriteCheck o = checkFontWrite(overlap.entry, overlap.header, overlap.rows);
    // Only the two codes and the key phrase are looked for, so the rest of the sentence may change
    // freely.
    for (const char* part : {"0xFE", "0xFF", "лег бы на символ"})
        EXPECT_TRUE(o.message.text().contains(QString::fromUtf8(part))) << o.message.text().toStdString();
    // 9 + 5 = 14 needed against 11 + 5 = 16 available: the message has to explain an overlap, not
    // a lack of room.
    EXPECT_EQ(o.layout.total, 14);
    EXPECT_EQ(o.layout.available, 16);
    EXPECT_EQ(o.size.total, 14);
    EXPECT_EQ(o.size.available, 16);

    const VariantReadOutcome zero = read(image, kZero);
    EXPECT_EQ(checkFontWrite(zero.entry, zero.header, zero.rows).message,
              Message("orvane::ops::WriteFont", "Ширина символов этого варианта шрифта равна 0: в нем нет места ни для "
                                                "одного символа. Ничего не записано."));
    const VariantReadOutcome flat = read(image, kFlat);
    EXPECT_TRUE(checkFontWrite(flat.entry, flat.header, flat.rows).message.text().startsWith(QStringLiteral("Высота")));
}

TEST_F(WriteFontOperation, ADeliveryRefusalIsTheDeliverysAndLeavesBothFiles)
{
    const QString image = writeFile(dir, QStringLiteral("img.bin"), writeFixtureImage());
    // An S-record already stands at the output path, and the request does not allow replacing it.
    const QString srec = writeFile(dir, QStringLiteral("taken.s3"), "old");
    VariantReadOutcome v = read(image, kFits);
    const QByteArray before = readFile(image);
    DeliveryRequest request;
    request.sRecordPath = srec;
    const FontWriteOutcome written = writeFont(v.entry, v.header, v.rows, v.image, request, nullptr);
    EXPECT_TRUE(written.refused());
    EXPECT_EQ(written.refusal, FontWriteRefusal::Delivery);
    EXPECT_EQ(written.flash.result, FlashResult::SRecordCreateFailed);
    EXPECT_EQ(written.message, written.flash.message());
    // updateImage keeps its default, under which finished writes do update the image, so this
    // shows that a failed S-record stops the image from being written too.
    EXPECT_EQ(readFile(image), before);
    EXPECT_EQ(readFile(srec), QByteArray("old"));

    // Replacing was asked for: the same write goes through.
    request.replaceSRecord = true;
    // With the image update off, only the S-record may be written and listed. The rows are those
    // of the refused attempt, used again unchanged.
    request.updateImage = false;
    const FontWriteOutcome replaced = writeFont(v.entry, v.header, v.rows, v.image, request, nullptr);
    EXPECT_TRUE(replaced.done()) << replaced.text().toStdString();
    EXPECT_FALSE(replaced.imageUpdated);
    EXPECT_EQ(replaced.written, QStringList{srec});
    EXPECT_EQ(readFile(image), before);
    EXPECT_NE(readFile(srec), QByteArray("old"));
}

} // namespace
} // namespace orvane::ops
