#include "image/FirmwareImage.h"

#include "base/FileAccess.h"

#include "support/ByteList.h"
#include "support/FileLinks.h"
#include "support/HeldLock.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

#ifndef Q_OS_WIN
#include <sys/stat.h> // mkfifo
#endif

using namespace orvane;
using namespace orvane::test;

namespace {

QByteArray image32() { return countingBytes(32, 0x40); }

// Names that are no regular file: each refused at once by every way in (an
// image, and a whole file such as the settings or a table), none blocking.
// The FIFO has no writer, so a plain open() for reading would wait forever.
TEST(FirmwareImage, OnlyRegularFilesOpen)
{
    QTemporaryDir dir;
#ifndef Q_OS_WIN // Windows has no FIFO in a folder; NUL is its device.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
#endif
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        const char* what;
        QString path;
        int errnum; // 0: refused as not a regular file
    };
    const Case cases[] = {
#ifdef Q_OS_WIN
        {"character device", QStringLiteral("NUL"), 0},
#else
        {"fifo", fifo, 0},
        {"character device", QStringLiteral("/dev/null"), 0},
#endif
        {"folder", folder, EISDIR},
        {"missing", dir.filePath(QStringLiteral("missing.bin")), ENOENT},
    };
    for (const Case& c : cases) {
        FirmwareImage image(c.path);
        const ImageStatus opened = image.open();
        EXPECT_EQ(opened.error, ImageError::OpenFailed) << c.what;
        EXPECT_EQ(opened.file.errnum, c.errnum) << c.what;
        EXPECT_EQ(opened.file.notRegular, c.errnum == 0) << c.what;
        EXPECT_TRUE(opened.file.uiMessage(c.path).contains(c.errnum == 0 ? c.path : systemErrorText(c.errnum)))
            << c.what;
        EXPECT_EQ(image.read(0, 4).status.error, ImageError::OpenFailed) << c.what;
        EXPECT_EQ(image.writePatches({{0, "x"}}).error, ImageError::OpenFailed) << c.what;

        const WholeFile whole = readRegularFile(c.path, 1 << 20);
        EXPECT_FALSE(whole.ok) << c.what;
        EXPECT_EQ(whole.error.notRegular, c.errnum == 0) << c.what;
    }
}

TEST(FirmwareImage, ReadsRangesWithTheMissingTailAsZero)
{
    QTemporaryDir dir;
    FirmwareImage image(writeFile(dir, QStringLiteral("fw.bin"), image32()));
    const ImageBytes inside = image.read(4, 8);
    ASSERT_TRUE(inside.status.ok());
    EXPECT_EQ(inside.bytes, image32().mid(4, 8));
    const ImageBytes tail = image.read(28, 8);
    EXPECT_EQ(tail.bytesRead, 4);
    EXPECT_EQ(tail.bytes, image32().mid(28, 4) + QByteArray(4, '\0'));
    EXPECT_EQ(image.read(100, 3).bytes, QByteArray(3, '\0'));
    EXPECT_EQ(image.size(), 32);
}

// The streaming read: pieces into one buffer of the caller's, never past the
// end the image had, nothing remembered for a write, and the identity checked.
TEST(FirmwareImage, StreamReadsPiecesIntoTheCallersBuffer)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("fw.bin"), image32());
    FirmwareImage image(path);
    ImageStream stream = image.stream();
    ASSERT_TRUE(stream.ok());
    EXPECT_EQ(stream.size(), 32u);
    EXPECT_EQ(image.size(), 32);

    struct Case {
        std::uint64_t offset, size;
        std::int64_t got;
    };
    const Case cases[] = {{0, 10, 10}, {10, 10, 10}, {28, 10, 4}, {32, 5, 0}, {1000, 5, 0}, {31, 0, 0}};
    char buffer[16];
    for (const Case& c : cases) {
        std::fill(std::begin(buffer), std::end(buffer), '\x7E');
        EXPECT_EQ(stream.read(c.offset, buffer, c.size), c.got) << c.offset;
        EXPECT_EQ(
            QByteArray(buffer, static_cast<qsizetype>(c.got)),
            image32().mid(static_cast<qsizetype>(std::min<std::uint64_t>(c.offset, 32)), static_cast<qsizetype>(c.got)))
            << c.offset;
        // Nothing is written past what the image holds.
        EXPECT_EQ(buffer[c.got], '\x7E') << c.offset;
    }

    // Streamed bytes are for looking only: a write relies on none of them, so
    // bytes changed under the stream do not hold a write up.
    {
        QFile change(path);
        ASSERT_TRUE(change.open(QIODevice::ReadWrite));
        change.write("zz");
    }
    EXPECT_TRUE(image.writePatches({{20, "ab"}}).ok());
    EXPECT_EQ(stream.read(0, buffer, 3), 3);
    EXPECT_EQ(QByteArray(buffer, 3), QByteArray("zz") + image32().mid(2, 1));

    // A file grown after the stream opened is read only up to the old end.
    QFile grow(path);
    ASSERT_TRUE(grow.open(QIODevice::Append));
    grow.write("tail");
    grow.close();
    EXPECT_EQ(stream.read(30, buffer, 8), 2);

    // Moved: the descriptor goes with it.
    ImageStream moved = std::move(stream);
    EXPECT_EQ(moved.read(0, buffer, 4), 4);
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("zz") + image32().mid(2, 2));

    // Another file by the name now: refused, as a read is. The file it
    // replaces is kept under another name, so that the new one cannot take
    // its inode number.
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".old")));
    writeFile(dir, QStringLiteral("fw.bin"), image32());
    const ImageStream replaced = image.stream();
    EXPECT_EQ(replaced.status().error, ImageError::Changed);
    FirmwareImage missing(dir.filePath(QStringLiteral("missing.bin")));
    ImageStream none = missing.stream();
    EXPECT_EQ(none.status().error, ImageError::OpenFailed);
    EXPECT_EQ(none.status().file.errnum, ENOENT);
    EXPECT_EQ(none.read(0, buffer, 4), -1);
}

// What the write checks: the file read, its size, and the bytes read.
TEST(FirmwareImage, WriteRefusesAnotherFileOrOtherBytesThanRead)
{
    struct Case {
        const char* what;
        void (*change)(const QString& path, const QString& other);
        ImageError expected;
    };
    const Case cases[] = {
        {"unchanged", [](const QString&, const QString&) {}, ImageError::None},
        {"byte read changed",
         [](const QString& path, const QString&) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(5);
             f.putChar('!');
         },
         ImageError::Changed},
        {"byte not read changed",
         [](const QString& path, const QString&) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(20);
             f.putChar('!');
         },
         ImageError::None},
        {"renamed over", [](const QString& path, const QString& other) { ASSERT_TRUE(renameOver(other, path)); },
         ImageError::Changed},
        {"symlink to a copy",
         [](const QString& path, const QString& other) {
             ASSERT_TRUE(QFile::remove(path));
             // Windows makes no symbolic link here: a hard link to the copy is
             // another file by the name as well.
             ASSERT_TRUE(kSymbolicLinks ? makeSymbolicLink(other, path) : makeHardLink(other, path));
         },
         ImageError::Changed},
        {"grown", [](const QString& path, const QString&) { ASSERT_TRUE(QFile::resize(path, 40)); },
         ImageError::Changed},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("fw.bin"), image32());
        const QString other = writeFile(dir, QStringLiteral("copy.bin"), image32()); // same bytes
        FirmwareImage image(path);
        ASSERT_TRUE(image.read(4, 4).status.ok()) << c.what;
        c.change(path, other);
        const QByteArray before = readFile(path);
        const QByteArray otherBefore = readFile(other);
        const ImageStatus written = image.writePatches({{4, "ABCD"}});
        EXPECT_EQ(written.error, c.expected) << c.what;
        if (c.expected == ImageError::None) {
            EXPECT_EQ(readFile(path).mid(4, 4), QByteArray("ABCD")) << c.what;
        } else {
            EXPECT_EQ(readFile(path), before) << c.what;
            if (QFile::exists(other)) {
                EXPECT_EQ(readFile(other), otherBefore) << c.what;
            }
        }
    }
}

TEST(FirmwareImage, NothingReadFromTheNameMeansNothingWritten)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("fw.bin"), image32());
    FirmwareImage never(path);
    EXPECT_EQ(never.writePatches({{0, "x"}}).error, ImageError::Changed);
    EXPECT_EQ(readFile(path), image32());
}

// Its own writes are what it last saw: a second write after the first goes
// ahead, and a second image that read before the first write is refused.
TEST(FirmwareImage, OwnWritesCountAsReadAndOtherWritersAreSeen)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("fw.bin"), image32());
    FirmwareImage first(path);
    FirmwareImage second(path);
    ASSERT_TRUE(first.read(0, 16).status.ok());
    ASSERT_TRUE(second.read(0, 16).status.ok());
    ASSERT_TRUE(first.writePatches({{2, "one"}}).ok());
    ASSERT_TRUE(first.writePatches({{2, "two"}, {8, "more"}}).ok());
    EXPECT_EQ(second.writePatches({{2, "lost"}}).error, ImageError::Changed);
    EXPECT_EQ(readFile(path).mid(2, 3), QByteArray("two"));
    EXPECT_EQ(readFile(path).mid(8, 4), QByteArray("more"));
}

TEST(FirmwareImage, SecondWriterIsRefusedWhileTheLockIsHeld)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("fw.bin"), image32());
    FirmwareImage image(path);
    ASSERT_TRUE(image.read(0, 8).status.ok());
    HeldLock holder(path);
    ASSERT_TRUE(holder.locked());
    EXPECT_EQ(image.writePatches({{0, "x"}}).error, ImageError::Busy);
    EXPECT_EQ(readFile(path), image32());
    holder.release();
    EXPECT_TRUE(image.writePatches({{0, "x"}}).ok());

    // The lock is held from the checks to the last byte: the step before
    // writing sees it taken.
    const ImageStatus inside = image.writePatches({{1, "y"}}, [&] { return lockIsTaken(path); });
    EXPECT_TRUE(inside.ok());
}

TEST(FirmwareImage, RefusalBeforeWritingLeavesTheFile)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("fw.bin"), image32());
    FirmwareImage image(path);
    ASSERT_TRUE(image.open().ok());
    EXPECT_EQ(image.writePatches({{0, "x"}}, [] { return false; }).error, ImageError::Cancelled);
    const ImageStatus past = image.writePatches({{0, "ok"}, {30, "xyz"}});
    EXPECT_EQ(past.error, ImageError::PastEnd);
    EXPECT_EQ(past.patchIndex, 1u);
    EXPECT_EQ(readFile(path), image32());
}

} // namespace
