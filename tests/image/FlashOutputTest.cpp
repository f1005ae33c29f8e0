/*
 * Tests writeFlashOutput, which puts the same patches into a firmware image and into an S-record
 * file, and checks that the two outcomes stay tied together. On success both files hold the
 * patches; on a refusal or a failed write the image keeps its bytes and no new S-record file stays
 * behind. Tests start from Files, which supplies a 64-byte image already opened and a free name
 * for the S-record file. Full disks are played by a small tmpfs, and those parts run only where it
 * can be mounted.
 */
#include "image/FlashOutput.h"

#include "srec/SRecordWriter.h"
#include "support/ByteList.h"
#include "support/EnglishTexts.h"
#include "support/HeldLock.h"
#include "support/SRecordPeer.h"
#include "support/SmallFileSystem.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace orvane;
using namespace orvane::test;

namespace {

QByteArray image64() { return countingBytes(64, 0xA0); }

// A 1 MiB image of holes only, then a filler that takes the rest of the small
// disk: writing into the image's holes needs blocks there are none of.
::testing::AssertionResult makeSparseImageOnAFullDisk(const SmallFileSystem& small, const QString& image)
{
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly))
        return ::testing::AssertionFailure() << "cannot create " << image.toStdString();
    // Resizing sets the length without writing data, so a 1 MiB file fits on a disk of a few KiB.
    const bool sized = file.resize(1 << 20);
    file.close();
    if (!sized)
        return ::testing::AssertionFailure() << "cannot size " << image.toStdString();
    QFile filler(small.filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly))
        return ::testing::AssertionFailure() << "cannot create the filler";
    const QByteArray chunk(4096, 'f');
    // QFile buffers what it is given, so write() alone could succeed on a full disk; flush() makes
    // the shortage show and ends the loop. The filler file stays after the function returns and
    // keeps the disk full.
    while (filler.write(chunk) == chunk.size() && filler.flush()) {}
    return ::testing::AssertionSuccess();
}

// The directory is declared first and so destroyed last, after the image object that refers to a
// file in it. `srec` is just a name: a test that needs an existing S-record file has to create it.
struct Files {
    QTemporaryDir dir;
    QString image;
    QString srec;
    FirmwareImage file; // the image as a writer would have opened it to read
    explicit Files(const QByteArray& content = image64())
    {
        image = writeFile(dir, QStringLiteral("fw.bin"), content);
        srec = dir.filePath(QStringLiteral("out.s3"));
        // The image is opened but none of its bytes are read. A test about bytes changed since
        // reading must call read() itself first.
        file = FirmwareImage(image);
        EXPECT_TRUE(file.open().ok());
    }
};

TEST(FlashOutput, WritesThePatchesAndTheSRecordFile)
{
    Files f;
    const std::vector<Patch> patches{{4, "TABL"}, {32, "GLYPHS"}};
    const QByteArray content = buildSRecordFile({{4, "TABL"}, {32, "GLYPHS"}});
    const FlashOutcome out = writeFlashOutput(true, f.file, patches, f.srec);
    ASSERT_TRUE(out.ok()) << out.message().text().toStdString();
    EXPECT_TRUE(out.uiMessage().isEmpty());

    QByteArray expected = image64();
    expected.replace(4, 4, "TABL");
    expected.replace(32, 6, "GLYPHS");
    EXPECT_EQ(readFile(f.image), expected);
    EXPECT_EQ(readFile(f.srec), content);
    // The comparison above relies on the project's own record builder, so a separate reader
    // decodes the file as well. The skip stands last because it leaves the test body; failures
    // already recorded still count.
    if (!peersRunHere())
        GTEST_SKIP() << kNoPeersHere;
    const SRecordReadBack back = runSrecCat(f.srec);
    ASSERT_TRUE(back.ok) << back.complaint.toStdString();
    EXPECT_EQ(back.bytes, expectedBytes({{4, "TABL"}, {32, "GLYPHS"}}));
}

TEST(FlashOutput, WithoutImageUpdateTheImageIsNotNeeded)
{
    Files f;
    const QString missing = f.dir.filePath(QStringLiteral("no-such.bin"));
    // A patch past the end of a file that does not exist: neither is looked at.
    const QByteArray content = buildSRecordFile({{1000, "X"}});
    FirmwareImage none(missing);
    const FlashOutcome out = writeFlashOutput(false, none, {{1000, "X"}}, f.srec);
    EXPECT_TRUE(out.ok());
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(readFile(f.srec), content);
    if (!peersRunHere())
        GTEST_SKIP() << kNoPeersHere;
    const SRecordReadBack back = runSrecCat(f.srec);
    ASSERT_TRUE(back.ok) << back.complaint.toStdString();
    EXPECT_EQ(back.bytes, expectedBytes({{1000, "X"}}));
}

struct RefusalCase {
    const char* name;
    bool srecExists;
    bool imageMissing;
    std::uint64_t patchOffset;
    int patchLength;
    FlashResult result;
    bool systemText;
};

class FlashRefusals : public ::testing::TestWithParam<RefusalCase> {};

// The first patch, "ok" at offset 0, is valid in every case. A writer that checked each patch only
// when its turn came would leave those two bytes in the image, and the comparison with imageBefore
// would catch it.
TEST_P(FlashRefusals, LeaveBothFilesAsTheyWere)
{
    const RefusalCase& c = GetParam();
    Files f;
    if (c.srecExists)
        writeFile(f.dir, QStringLiteral("out.s3"), "keep me");
    if (c.imageMissing)
        QFile::remove(f.image);
    const QByteArray imageBefore = readFile(f.image);
    const QByteArray srecBefore = readFile(f.srec);

    const FlashOutcome out =
        writeFlashOutput(true, f.file, {{0, "ok"}, {c.patchOffset, QByteArray(c.patchLength, 'Z')}}, f.srec);
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(out.isSystemText(), c.systemText);
    EXPECT_FALSE(out.uiMessage().isEmpty());
    // The Russian text is taken before the English ones are installed. The same outcome is then
    // asked again, so message() has to yield its words in the current language at the time of the
    // call.
    const QString russian = out.message().text();
    const EnglishTexts english;
    ASSERT_TRUE(english.installed());
    EXPECT_NE(out.message().text(), russian) << "every refusal has its English words";
    EXPECT_EQ(readFile(f.image), imageBefore);
    // Existence is checked apart from content, so that an empty file left behind is not mistaken
    // for no file.
    EXPECT_EQ(QFile::exists(f.image), !c.imageMissing);
    EXPECT_EQ(QFile::exists(f.srec), c.srecExists);
    EXPECT_EQ(readFile(f.srec), srecBefore);
}

// Offsets are set against the 64-byte image: 61 + 4 = 65 is one byte too far. In the last case the
// offset is 2^64 - 2, and adding 4 wraps round to 2, so a check that simply compared offset +
// length with the size would let it through. The first two cases use a patch that fits (8 + 4 =
// 12), so the refusal comes from the files alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlashRefusals,
    ::testing::Values(RefusalCase{"ExistingSRecordFile", true, false, 8, 4, FlashResult::SRecordCreateFailed, true},
                      RefusalCase{"MissingImage", false, true, 8, 4, FlashResult::ImageOpenFailed, true},
                      RefusalCase{"BlockOneBytePastTheEnd", false, false, 61, 4, FlashResult::ImagePastEnd, false},
                      RefusalCase{"BlockBeyondTheEnd", false, false, 1u << 20, 1, FlashResult::ImagePastEnd, false},
                      RefusalCase{"OffsetThatWouldWrap", false, false, ~0ull - 1, 4, FlashResult::ImagePastEnd, false}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

// The counterpart of the one-byte-past case: 60 + 4 = 64 equals the size and must be accepted,
// without the image growing.
TEST(FlashOutput, BlockEndingExactlyAtTheEndIsWritten)
{
    Files f;
    const FlashOutcome out = writeFlashOutput(true, f.file, {{60, "LAST"}}, f.srec);
    ASSERT_TRUE(out.ok()) << out.message().text().toStdString();
    EXPECT_EQ(readFile(f.image).right(4), QByteArray("LAST"));
    EXPECT_EQ(readFile(f.image).size(), 64);
    if (!peersRunHere())
        GTEST_SKIP() << kNoPeersHere;
    const SRecordReadBack back = runSrecCat(f.srec);
    ASSERT_TRUE(back.ok) << back.complaint.toStdString();
    EXPECT_EQ(back.bytes, expectedBytes({{60, "LAST"}}));
}

TEST(FlashOutput, ExistingSRecordNameGivesTheSystemsText)
{
    Files f;
    writeFile(f.dir, QStringLiteral("out.s3"), "old");
    // The replace argument is left out, and by default an existing S-record file is refused.
    const FlashOutcome out = writeFlashOutput(true, f.file, {{0, "new"}}, f.srec);
    EXPECT_EQ(out.errnum, EEXIST);
    EXPECT_EQ(out.uiMessage(), QString::fromLocal8Bit(std::strerror(EEXIST)));
    EXPECT_EQ(
        out.message().text(),
        QStringLiteral("Не удалось создать файл «%1»: %2").arg(f.srec, QString::fromLocal8Bit(std::strerror(EEXIST))));
}

TEST(FlashOutput, PastEndMessageNamesOffsetLengthAndSize)
{
    Files f;
    // 0x3C is 60, so five bytes would end at 65 in a 64-byte image. The message gives the offset
    // in hexadecimal, the length and size in decimal.
    const FlashOutcome out = writeFlashOutput(true, f.file, {{0x3C, QByteArray(5, 'x')}}, f.srec);
    ASSERT_EQ(out.result, FlashResult::ImagePastEnd);
    const QString text = out.uiMessage();
    EXPECT_TRUE(text.contains(QStringLiteral("0x3C"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("5 байт"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("64 байт"))) << text.toStdString();
}

TEST(FlashOutput, FullDiskLeavesNoSRecordFileAndTheImageUnchanged)
{
    SmallFileSystem small("size=16k");
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    // The records of the block itself are the S-record file: an image that
    // holds the block, so that only the S-record file can fail.
    const QByteArray before(8192, 'i');
    Files f(before);
    // Only the S-record file lies on the small disk; the image stays in the ordinary temporary
    // folder, where space is no concern.
    const QString srec = small.filePath(QStringLiteral("big.s3"));
    const QByteArray block(8192, 'q'); // about 22 KiB of records
    const QByteArray content = buildSRecordFile({{0, block}});
    // Guards the premise: records that fitted into 16 KiB would be written without error and the
    // test would prove nothing.
    ASSERT_GT(content.size(), 16 * 1024);

    const FlashOutcome out = writeFlashOutput(true, f.file, {{0, block}}, srec);
    EXPECT_EQ(out.result, FlashResult::SRecordWriteFailed);
    EXPECT_EQ(out.errnum, ENOSPC);
    EXPECT_TRUE(out.uiMessage().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
    EXPECT_FALSE(QFile::exists(srec));
    EXPECT_EQ(readFile(f.image), before);
}

TEST(FlashOutput, FailedImageWriteRemovesTheSRecordFile)
{
    // A sparse image on a full tmpfs: writing into its holes needs new blocks.
    SmallFileSystem small("size=16k");
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    Files f;
    // The reverse of the test above: here the image is on the full disk and the S-record file is
    // not, so the records can be written and must be taken away again.
    const QString image = small.filePath(QStringLiteral("sparse.bin"));
    ASSERT_TRUE(makeSparseImageOnAFullDisk(small, image));
    const QByteArray block(4096, 'g');
    FirmwareImage file(image);
    ASSERT_TRUE(file.open().ok());
    // 0x80000 is the middle of the 1 MiB image, so the patch is within its size and passes the
    // range check; it fails only when blocks are needed.
    const FlashOutcome out = writeFlashOutput(true, file, {{0x80000, block}}, f.srec);
    EXPECT_EQ(out.result, FlashResult::ImageWriteFailed);
    EXPECT_EQ(out.errnum, ENOSPC);
    EXPECT_EQ(out.patchOffset, 0x80000u);
    EXPECT_FALSE(QFile::exists(f.srec));
    const QByteArray after = readFile(image);
    EXPECT_EQ(after.size(), 1 << 20);
    EXPECT_EQ(after.mid(0x80000, 4096), QByteArray(4096, '\0'));
    // Nothing had reached the image, so the message may say it is as it was.
    EXPECT_TRUE(out.imageRestored);
    EXPECT_TRUE(out.uiMessage().contains(QStringLiteral("Прежнее содержимое файла прошивки восстановлено")));
}

// Replacing an existing S-record file: the new one takes its place only once
// the image is written; a refusal or a failed image write leaves the old one.
TEST(FlashOutput, AReplacedSRecordFileStaysWholeUntilTheImageIsWritten)
{
    Files f;
    const QByteArray content = sRecordFileOf({{0, "new"}});
    writeFile(f.dir, QStringLiteral("out.s3"), "old");
    ASSERT_TRUE(f.file.read(0, 8).status.ok());
    EXPECT_TRUE(writeFlashOutput(true, f.file, {{0, "new"}}, f.srec, true).ok());
    EXPECT_EQ(readFile(f.srec), content);
    EXPECT_TRUE(readFile(f.image).startsWith("new"));

    // The successful call has replaced the file, so the old content is put back before the refusal
    // is tried. The same image object can be used again, since its own write counts as what it
    // last saw.
    writeFile(f.dir, QStringLiteral("out.s3"), "old");
    EXPECT_EQ(writeFlashOutput(true, f.file, {{100, "x"}}, f.srec, true).result, FlashResult::ImagePastEnd);
    EXPECT_EQ(readFile(f.srec), QByteArray("old"));

    SmallFileSystem small("size=16k");
    // Without the small disk only this part is left out. A skip here would also drop the count of
    // files at the end.
    if (small.mounted()) {
        const QString image = small.filePath(QStringLiteral("sparse.bin"));
        ASSERT_TRUE(makeSparseImageOnAFullDisk(small, image));
        const QByteArray block(4096, 'g');
        FirmwareImage sparse(image);
        ASSERT_TRUE(sparse.read(0x80000, 4096).status.ok());
        const FlashOutcome out = writeFlashOutput(true, sparse, {{0x80000, block}}, f.srec, true);
        EXPECT_EQ(out.result, FlashResult::ImageWriteFailed);
        EXPECT_EQ(readFile(f.srec), QByteArray("old"));
    }
    // The two files are fw.bin and out.s3. Hidden entries are listed too, so that a leftover
    // working file with a dot name would be counted.
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no new file left beside it";
}

// An image that is not as it was read, or is being written by another
// program: refused before the S-record file is made, with the image named.
TEST(FlashOutput, ImageNotAsReadOrBusyIsRefusedBeforeEitherFileChanges)
{
    struct Case {
        const char* what;
        bool lock; // otherwise a byte read changes
        FlashResult result;
        const char16_t* russian;
        const char* english;
    };
    const Case cases[] = {
        {"changed", false, FlashResult::ImageNotAsRead, u"изменился после чтения: прочтите его снова",
         "changed since it was read: read it again"},
        {"busy", true, FlashResult::ImageBusy, u"сейчас записывает другая программа", "being written by another"},
    };
    for (const Case& c : cases) {
        Files f;
        ASSERT_TRUE(f.file.read(0, 8).status.ok()) << c.what;
        // Declared outside the branch so that the lock lasts through the call to writeFlashOutput.
        std::unique_ptr<HeldLock> holder;
        if (c.lock) {
            holder = std::make_unique<HeldLock>(f.image);
            ASSERT_TRUE(holder->locked()) << c.what;
        } else {
            // Byte 3 lies within the eight bytes read above, and the length stays 64, so the size
            // gives no hint of the change.
            QByteArray changed = image64();
            changed[3] = 'x';
            writeFile(f.dir, QStringLiteral("fw.bin"), changed);
        }
        // Taken after the change, so the last check compares with the other program's bytes, which
        // must survive the refusal.
        const QByteArray before = readFile(f.image);
        const FlashOutcome out = writeFlashOutput(true, f.file, {{0, "new"}}, f.srec);
        holder.reset();
        EXPECT_EQ(out.result, c.result) << c.what;
        EXPECT_FALSE(out.isSystemText()) << c.what;
        EXPECT_TRUE(out.uiMessage().contains(QString::fromUtf16(c.russian))) << c.what;
        EXPECT_TRUE(out.uiMessage().contains(f.image)) << c.what;
        // Has to come after the Russian checks. It lives for one pass of the loop, because the
        // next case expects Russian again.
        const EnglishTexts english;
        ASSERT_TRUE(english.installed());
        EXPECT_TRUE(out.message().text().contains(QLatin1String(c.english))) << c.what;
        EXPECT_TRUE(out.message().text().contains(f.image)) << c.what;
        EXPECT_FALSE(QFile::exists(f.srec)) << c.what;
        EXPECT_EQ(readFile(f.image), before) << c.what;
    }
}

} // namespace
