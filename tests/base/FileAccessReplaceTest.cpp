#include "base/FileAccess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

// Permission bits, FIFOs and symbolic links are checked on POSIX only (Windows
// has no such bits and no FIFO in a folder, and makes symbolic links only with
// a privilege).
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace orvane;

namespace {

TEST(ReplaceFile, ReplacesWholeKeepsThePermissionsAndLeavesNothingBeside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = test::writeFile(dir, "out.s3", "old contents");
#ifndef Q_OS_WIN
    ASSERT_EQ(::chmod(QFile::encodeName(out).constData(), 0640), 0);
#endif
    EXPECT_EQ(replaceFileWith(out, "new").result, CreateResult::Written);
    EXPECT_EQ(test::readFile(out), QByteArray("new"));
#ifndef Q_OS_WIN
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(out).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
#endif
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.s3"});

    // No file yet: made, as with a plain creation.
    EXPECT_EQ(replaceFileWith(dir.filePath("fresh.s3"), "f").result, CreateResult::Written);
    EXPECT_EQ(test::readFile(dir.filePath("fresh.s3")), QByteArray("f"));
}

// Anything but a regular file is refused before a byte is written.
TEST(ReplaceFile, OnlyRegularFilesAreReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = test::writeFile(dir, "target", "kept");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
#ifdef Q_OS_WIN
    const QStringList names{"folder"};
#else
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(target, dir.filePath("link")));
    const QStringList names{"folder", "fifo", "link"};
#endif
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(replaceFileWith(dir.filePath(name), "new").result, CreateResult::CreateFailed);
    }
    EXPECT_EQ(test::readFile(target), QByteArray("kept"));
#ifndef Q_OS_WIN
    EXPECT_TRUE(QFileInfo(dir.filePath("link")).isSymLink());
#endif
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              names.size() + 1);

    // A folder that does not exist: nothing can be made.
    EXPECT_EQ(replaceFileWith(dir.filePath("missing/out"), "new").result, CreateResult::CreateFailed);
}

// A replacement written in pieces: the pieces land in order, and a producer
// that stops part-way leaves the old file whole and no draft beside it.
TEST(ReplaceFile, PiecesLandInOrderAndAStoppedProducerLeavesTheOldFile)
{
    struct Case {
        const char* name;
        int piecesGiven; // of "ab", "", "cde", then the producer stops
        bool finishes;
        CreateResult result;
        QByteArray content; // of the file afterwards
    };
    const Case cases[] = {
        {"every piece", 3, true, CreateResult::Written, "abcde"},
        {"stopped after one", 1, false, CreateResult::WriteFailed, "old"},
        {"stopped before any", 0, false, CreateResult::WriteFailed, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString out = test::writeFile(dir, "out.s3", "old");
        const ContentPieces pieces = [&c](const PutPiece& put) {
            const char* parts[] = {"ab", "", "cde"};
            for (int i = 0; i < c.piecesGiven; ++i) {
                if (!put(parts[i], std::strlen(parts[i])))
                    return false;
            }
            return c.finishes;
        };
        StagedReplacement staged;
        const CreateOutcome created = stageReplacement(out, pieces, staged);
        EXPECT_EQ(created.result, c.result);
        if (created.result == CreateResult::Written) {
            EXPECT_EQ(test::readFile(out), QByteArray("old")) << "replaced before the commit";
            EXPECT_EQ(commitReplacement(staged).result, CreateResult::Written);
        } else {
            EXPECT_NE(created.error.errnum, 0);
            EXPECT_TRUE(staged.tempPath.isEmpty());
        }
        EXPECT_EQ(test::readFile(out), c.content);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.s3"});
    }
}

} // namespace
