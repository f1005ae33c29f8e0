// The checks before every write: the blocks a writer is about to write
// against the ranges of the image's map, and its outputs against its inputs.
#include "operations/WriteGuard.h"

#include "base/FileIdentity.h"

#include "fonts/FontImageBuilder.h"
#include "support/FileLinks.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::ops {
namespace {

using test::FontImageBuilder;
using test::SlotSpec;

// The directory at 0 (1040 bytes, to 0x410); three fonts:
//   "Prop"  proportional, header 0x500, table 0x520 (4 codes), block 0x600 (22 bytes);
//   "Fixed" fixed 5x8, header 0x540, block 0x700 (20 bytes);
//   "Other" fixed 5x8, header 0x560, block 0x800 (20 bytes);
// and the string area 0x900-0x980.
constexpr std::uint32_t kPropHeader = 0x500;
// Four codes at 4 bytes each take 16 bytes, 0x520 to 0x530, so the table ends before the next
// header at 0x540.
constexpr std::uint32_t kPropTable = 0x520;
constexpr std::uint32_t kPropBlock = 0x600;

// Gives the same bytes on each call, so a test can build it again to see whether the file on disk
// has changed.
QByteArray guardImage()
{
    FontImageBuilder img(0x1000, '\0');
    img.emptyDirectory(0);
    img.slot(0, 0, SlotSpec{"Prop", 1, 1, 0, {kPropHeader, 0, 0, 0, 0}});
    // The size is 4 codes of 5 columns, one byte per column at height 8: 20 bytes. The
    // proportional font passes 0 here.
    img.slot(0, 1, SlotSpec{"Fixed", 1, 1, 20, {0x540, 0, 0, 0, 0}});
    img.slot(0, 2, SlotSpec{"Other", 1, 1, 20, {0x560, 0, 0, 0, 0}});
    img.header(kPropHeader, {0, 8, 3, kPropTable, kPropBlock})
        .table(kPropTable, {{1, 3, 8}, {1, 4, 11}, {1, 2, 15}, {1, 5, 17}});
    img.header(0x540, {5, 8, 3, 0, 0x700});
    img.header(0x560, {5, 8, 3, 0, 0x800});
    return img.bytes();
}

// Upper-cases only the digits, so 1272 becomes 0x4F8 with a small x, as in the message arguments.
QString hex(std::uint32_t v) { return QStringLiteral("0x") + QString::number(v, 16).toUpper(); }

// The image has no record of where its strings lie, so the caller has to supply these bounds along
// with the directory offset.
GuardedAreas areas()
{
    GuardedAreas a;
    a.directoryOffset = 0;
    a.stringStart = 0x900;
    a.stringEnd = 0x980;
    return a;
}

// A proportional layout of Prop as the writer would make it, placed as given.
FontLayout propLayout(std::uint32_t table, std::uint32_t block, qsizetype blockBytes)
{
    FontLayout l;
    l.fixed = false;
    l.charTableOffset = table;
    // 16 bytes, the size of a table for Prop's 4 codes.
    l.charTable = QByteArray(16, '\x01');
    l.bitmapOffset = block;
    l.block = QByteArray(blockBytes, '\x5A');
    l.dataSize = blockBytes;
    return l;
}

// The image is written and opened before each test; the checks take this open image, and `path`
// lets a test look at the file behind it.
class WriteGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = test::writeFile(dir, QStringLiteral("image.bin"), guardImage());
        image = FirmwareImage(path);
        ASSERT_TRUE(image.open().ok());
    }
    QTemporaryDir dir;
    QString path;
    FirmwareImage image;
};

TEST_F(WriteGuard, AFontBlockMayCoverOnlyWhatItsVariantOwns)
{
    // `subject` and `at` name the new block and its start, `object` and `objectAt` what it would
    // cover first. When the subject is empty, the remaining fields are not read.
    struct Case {
        const char* what;
        std::uint32_t table;
        std::uint32_t block;
        qsizetype blockBytes;
        const char* subject; // empty: the write may go on
        std::uint32_t at;
        const char* object;
        std::uint32_t objectAt;
        int more; // overlaps listed after the first
    };
    // Ends are exclusive. From 0x600, 0x100 bytes end at 0x700, just short of Fixed's block, and
    // 0x101 cover its first byte. 0x400 bytes reach 0xA00 over both other blocks and the strings:
    // the one at 0x700 is named and two more are listed. A variant may overwrite its old table and
    // block but not its header: 22 bytes from 0x4F8 end at 0x50E, past 0x500. The two new blocks
    // may not overlap each other either.
    const Case cases[] = {
        {"as read", kPropTable, kPropBlock, 22, "", 0, "", 0, 0},
        {"the block grown into its own free bytes", kPropTable, kPropBlock, 0x100, "", 0, "", 0, 0},
        {"the block over the next font's block", kPropTable, kPropBlock, 0x101, "Новый блок глифов", kPropBlock,
         "блок глифов варианта 0 шрифта «Fixed»", 0x700, 0},
        {"the block over two blocks and the strings", kPropTable, kPropBlock, 0x400, "Новый блок глифов", kPropBlock,
         "блок глифов варианта 0 шрифта «Fixed»", 0x700, 2},
        {"the block on another font's header", kPropTable, 0x540, 8, "Новый блок глифов", 0x540,
         "заголовок варианта 0 шрифта «Fixed»", 0x540, 0},
        {"the block on its own header", kPropTable, 0x4F8, 22, "Новый блок глифов", 0x4F8,
         "заголовок варианта 0 шрифта «Prop»", kPropHeader, 0},
        {"the block in the directory", kPropTable, 0x400, 22, "Новый блок глифов", 0x400, "каталог шрифтов", 0, 0},
        {"the table on the strings", 0x970, kPropBlock, 22, "Новая таблица символов", 0x970, "область строк", 0x900, 0},
        {"the table on its own block", kPropBlock, kPropBlock, 22, "Новая таблица символов", kPropBlock,
         "новый блок глифов", kPropBlock, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = checkFontBlocks(image, areas(), kPropHeader, propLayout(c.table, c.block, c.blockBytes));
        // The first character of an empty literal is the terminating zero, which marks a case
        // where the write may go on.
        if (!*c.subject) {
            EXPECT_TRUE(out.done()) << out.message.text().toStdString();
            continue;
        }
        ASSERT_TRUE(out.refused());
        const QStringList& args = out.message.args();
        // The arguments are indexed below, so their number has to be certain first.
        ASSERT_EQ(args.size(), 8);
        EXPECT_EQ(args[0], QString::fromUtf8(c.subject));
        EXPECT_EQ(args[1], hex(c.at));
        EXPECT_EQ(args[3], QString::fromUtf8(c.object));
        EXPECT_EQ(args[4], hex(c.objectAt));
        EXPECT_EQ(out.details.size(), c.more) << out.details.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(out.message.text().contains(QStringLiteral("Ничего не записано")));
    }
    // Looking wrote nothing and left nothing remembered for the write.
    EXPECT_EQ(test::readFile(path), guardImage());
}

// A fixed variant has no table: its block alone is checked, and its own old
// block is its own.
TEST_F(WriteGuard, AFixedBlockIsCheckedAlone)
{
    FontLayout l;
    l.fixed = true;
    l.bitmapOffset = 0x700;
    l.block = QByteArray(20, '\x11');
    // 0x540 is the header of Fixed, which makes the old block at 0x700 the variant's own.
    EXPECT_TRUE(checkFontBlocks(image, areas(), 0x540, l).done());
    // 0x700 + 0x101 = 0x801, one byte into the block of Other at 0x800.
    l.block = QByteArray(0x101, '\x11');
    const Outcome out = checkFontBlocks(image, areas(), 0x540, l);
    ASSERT_TRUE(out.refused());
    // value() gives an empty string for a missing index, so a shorter argument list fails the
    // comparison and does not crash.
    EXPECT_EQ(out.message.args().value(3), QStringLiteral("блок глифов варианта 0 шрифта «Other»"));
}

// No header offset is passed here: a string block belongs to no variant, so none of the fonts'
// parts are exempt.
TEST_F(WriteGuard, TheStringBlockMayCoverNoFont)
{
    struct Case {
        std::uint64_t offset;
        std::uint64_t length;
        const char* object; // empty: allowed
    };
    // The second block, 0x410 to 0x500, lies outside the string area yet is allowed: it starts
    // where the directory ends and stops where Prop's header begins. 0x7F0 to 0x810 enters Other's
    // block at 0x800, 0x3F0 to 0x410 covers the directory's last 32 bytes, and 0x524 to 0x52C lies
    // wholly inside Prop's table.
    const Case cases[] = {
        {0x900, 0x80, ""},
        {0x410, 0xF0, ""},
        {0x7F0, 0x20, "блок глифов варианта 0 шрифта «Other»"},
        {0x3F0, 0x20, "каталог шрифтов"},
        {0x524, 0x8, "таблицу символов варианта 0 шрифта «Prop»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const Outcome out = checkStringBlock(image, areas(), c.offset, c.length);
        if (!*c.object) {
            EXPECT_TRUE(out.done()) << out.message.text().toStdString();
            continue;
        }
        ASSERT_TRUE(out.refused());
        EXPECT_EQ(out.message.args().value(0), QStringLiteral("Новый блок строк"));
        EXPECT_EQ(out.message.args().value(3), QString::fromUtf8(c.object));
    }
}

TEST_F(WriteGuard, AnOutputIsRefusedWhenItIsAnInputByAnyName)
{
    const QString other = test::writeFile(dir, QStringLiteral("other.s3"), "S705A002000058\r\n");
    // The link's target is relative and resolves from the link's own folder. Failing to make it is
    // accepted only on platforms without symbolic links; the hard link below is required
    // everywhere.
    ASSERT_TRUE(test::makeSymbolicLink(QStringLiteral("image.bin"), dir.filePath("link")) || !test::kSymbolicLinks);
    ASSERT_TRUE(test::makeHardLink(path, dir.filePath("hard")));
    struct Case {
        QString output;
        bool refused;
    };
    // The first four are different names for the one image file. The last two are an unrelated
    // existing file and one not yet created, the usual state of an output.
    const Case cases[] = {
        {path, true},
        {dir.filePath("link"), true},
        {dir.filePath("hard"), true},
        {dir.path() + QStringLiteral("/./image.bin"), true},
        {other, false},
        {dir.filePath("new.s3"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        // Without symbolic links this path names no file, so it would count as a new output and
        // not as the image.
        if (c.output == dir.filePath("link") && !test::kSymbolicLinks)
            continue;
        // The first input does not exist. It must neither stop the search before the real image is
        // reached nor be taken for the same file as new.s3, which is missing too.
        const Outcome out = checkOutputsAreNotInputs({c.output}, {other + QStringLiteral(".missing"), path});
        EXPECT_EQ(out.refused(), c.refused);
        if (c.refused) {
            // The message gives the output as the caller spelled it and the input it turned out to
            // be.
            EXPECT_EQ(out.message.args(), QStringList({c.output, path}));
        }
    }

    // guardFontWrite asks it first, with the image among the inputs.
    FontWriteGuard check;
    // These areas, this header and the as-read layout pass the block check on their own, so the
    // refusal below can come only from the output path.
    check.areas = areas();
    check.headerOffset = kPropHeader;
    check.sRecordPath = dir.filePath("hard");
    const Outcome out = guardFontWrite(image, propLayout(kPropTable, kPropBlock, 22), check);
    ASSERT_TRUE(out.refused());
    // Only the source text is compared, so the expected message can be built from two empty names.
    EXPECT_EQ(out.message.source(), outputIsInputMessage({QString(), QString()}).source());
}

} // namespace
} // namespace orvane::ops
