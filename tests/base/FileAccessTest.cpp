// What the file layer promises on every system it is built for (the POSIX
// calls on Linux, the Win32 ones on Windows, where these tests run under Wine).
#include "base/FileAccess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace orvane;

namespace {

// A descriptor closed at the end of the scope.
struct Open {
    FileError error; // before fd, which is made with it
    int fd = -1;
    Open(const QString& path, int flags) : fd(openRegularFile(path, flags, error)) {}
    ~Open()
    {
        if (fd >= 0)
            closeFile(fd);
    }
    Open(const Open&) = delete;
    Open& operator=(const Open&) = delete;
};

QByteArray readAt(int fd, std::uint64_t offset, std::uint64_t size)
{
    QByteArray out(static_cast<qsizetype>(size), '\0');
    const std::int64_t got = preadAll(fd, out.data(), size, offset);
    out.truncate(got < 0 ? 0 : static_cast<qsizetype>(got));
    return out;
}

TEST(FileAccess, OneWriterHoldsTheLockAndReadersStillRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = test::writeFile(dir, "image.bin", "0123456789");
    {
        Open first(path, O_RDWR);
        Open second(path, O_RDWR);
        ASSERT_GE(first.fd, 0);
        ASSERT_GE(second.fd, 0);
        EXPECT_EQ(lockExclusively(first.fd), LockResult::Locked);
        EXPECT_EQ(lockExclusively(second.fd), LockResult::Busy);
        // A reader takes no lock and is not held up by one.
        Open reader(path, O_RDONLY);
        ASSERT_GE(reader.fd, 0);
        EXPECT_EQ(readAt(reader.fd, 2, 4), QByteArray("2345"));
        ASSERT_TRUE(pwriteAll(first.fd, "ab", 2, 8));
        EXPECT_TRUE(syncFile(first.fd));
        EXPECT_EQ(readAt(reader.fd, 6, 10), QByteArray("67ab"));
    }
    // Closing the holder gives the lock up.
    Open again(path, O_RDWR);
    ASSERT_GE(again.fd, 0);
    EXPECT_EQ(lockExclusively(again.fd), LockResult::Locked);
}

TEST(FileAccess, IdentityTellsFilesApartAndFollowsAReplacement)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = test::writeFile(dir, "a.bin", "aaaa");
    const QString b = test::writeFile(dir, "b.bin", "bbbbbb");
    {
        Open a1(a, O_RDONLY);
        Open a2(a, O_RDWR);
        Open b1(b, O_RDONLY);
        DescriptorIdentity ida1, ida2, idb;
        ASSERT_TRUE(identifyFile(a1.fd, ida1));
        ASSERT_TRUE(identifyFile(a2.fd, ida2));
        ASSERT_TRUE(identifyFile(b1.fd, idb));
        EXPECT_TRUE(ida1.sameFile(ida2));
        EXPECT_FALSE(ida1.sameFile(idb));
        EXPECT_EQ(ida1.size, 4);
        EXPECT_EQ(idb.size, 6);

        // Replaced while a reader has it open: the name leads to another file,
        // which holds the new bytes, and nothing is left beside it.
        ASSERT_EQ(replaceFileWith(a, "new contents").result, CreateResult::Written);
        Open after(a, O_RDONLY);
        DescriptorIdentity idAfter;
        ASSERT_TRUE(identifyFile(after.fd, idAfter));
        EXPECT_FALSE(idAfter.sameFile(ida1));
        EXPECT_EQ(idAfter.size, 12);
        EXPECT_EQ(readAt(after.fd, 0, 100), QByteArray("new contents"));
        EXPECT_EQ(readAt(a1.fd, 0, 100), QByteArray("aaaa"));
    }
    // On Windows a deleted file stays listed until its last handle is closed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.bin", "b.bin"}));
}

TEST(FileAccess, NamesThatAreNoFileAreRefusedWithTheirReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const QString existing = test::writeFile(dir, "there.bin", "x");
    struct Case {
        const char* name;
        QString path;
        int errnum;
    };
    for (const Case& c :
         {Case{"missing", dir.filePath("missing.bin"), ENOENT}, Case{"folder", dir.filePath("folder"), EISDIR},
          Case{"in a missing folder", dir.filePath("none/x.bin"), ENOENT}}) {
        SCOPED_TRACE(c.name);
        Open f(c.path, O_RDONLY);
        EXPECT_LT(f.fd, 0);
        EXPECT_EQ(f.error.errnum, c.errnum);
        EXPECT_FALSE(f.error.text.isEmpty());
    }
    // A new file is never made over an existing one.
    errno = 0;
    EXPECT_LT(createNewFile(existing), 0);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(createNewFileWith(existing, "y").result, CreateResult::CreateFailed);
    EXPECT_EQ(test::readFile(existing), QByteArray("x"));
}

TEST(FileAccess, ANewFileIsWrittenWholeAndRenamedOverTheOld)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString staged = dir.filePath("out.new");
    const QString target = test::writeFile(dir, "out.txt", "old");
    const int fd = createNewFile(staged);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(writeAll(fd, "line one\nline two\n", 18));
    EXPECT_TRUE(syncFile(fd));
    EXPECT_TRUE(closeFile(fd));
    {
        // Another program reading the old file does not stop the rename.
        Open reader(target, O_RDONLY);
        ASSERT_GE(reader.fd, 0);
        EXPECT_TRUE(renameOver(staged, target));
    }
    // The bytes are as written: no line end became another.
    EXPECT_EQ(test::readFile(target), QByteArray("line one\nline two\n"));
    EXPECT_FALSE(QFileInfo::exists(staged));

    // A rename from a name that is not there fails and changes nothing.
    EXPECT_FALSE(renameOver(dir.filePath("gone"), target));
    EXPECT_EQ(test::readFile(target), QByteArray("line one\nline two\n"));
}

TEST(FileAccess, ReadsStopAtTheEndOfTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = test::writeFile(dir, "short.bin", "abc");
    Open f(path, O_RDONLY);
    ASSERT_GE(f.fd, 0);
    EXPECT_EQ(readAt(f.fd, 1, 10), QByteArray("bc"));
    EXPECT_EQ(readAt(f.fd, 3, 10), QByteArray());
    EXPECT_EQ(readAt(f.fd, 100, 10), QByteArray());
    const WholeFile cut = readRegularFile(path, 2, true);
    EXPECT_TRUE(cut.ok);
    EXPECT_EQ(cut.bytes, QByteArray("ab"));
    const WholeFile refused = readRegularFile(path, 2);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error.errnum, EFBIG);
}

} // namespace
