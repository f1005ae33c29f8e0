/*
 * Checks writing in two steps: openDraft makes a file beside the target name, the bytes go in
 * through its descriptor, and publishDraft then gives it the final name or fails and removes it.
 * createNewFileWith, which takes the content in one call, is held to the same rule that a taken
 * name stays with the file that has it. The tests list their temporary folder through namesIn, so
 * a leftover draft shows up as an extra name.
 */
#include "base/FileAccess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace orvane;

namespace {

// Hidden is needed because a draft's name begins with a dot, which POSIX systems hide: without it
// a leftover would go unseen.
QStringList namesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A draft has no final name until it is published, and a new name taken in
// the meantime is not replaced: the one who took it keeps it.
TEST(FileDraft, GetsItsNameOnlyWhenPublishedAndNeverTakesAnother)
{
    struct Case {
        const char* what;
        bool replace;
        bool takenMeanwhile;
        bool published;
        QByteArray finalContent; // of out.bin afterwards
    };
    const Case cases[] = {
        {"new name", false, false, true, "draft"},
        {"new name taken meanwhile", false, true, false, "taken"},
        {"replacing", true, true, true, "draft"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.bin"));
        Draft draft;
        FileError error;
        ASSERT_TRUE(openDraft(out, 0640, false, draft, error)) << c.what;
        ASSERT_EQ(::write(draft.fd, "draft", 5), 5) << c.what;
        EXPECT_FALSE(QFile::exists(out)) << c.what;
        ASSERT_EQ(namesIn(dir).size(), 1) << c.what;
        EXPECT_TRUE(namesIn(dir).first().startsWith(QLatin1String(".out.bin."))) << c.what;
        if (c.takenMeanwhile)
            test::writeFile(dir, QStringLiteral("out.bin"), "taken");

        // The draft object is still in scope at the listing below, so a failed publish has to
        // remove the file itself; no destructor has run yet.
        EXPECT_EQ(publishDraft(draft, c.replace, error), c.published) << c.what;
        if (!c.published) {
            EXPECT_EQ(error.errnum, EEXIST) << c.what;
        }
        EXPECT_EQ(test::readFile(out), c.finalContent) << c.what;
        EXPECT_EQ(namesIn(dir), QStringList{QStringLiteral("out.bin")}) << c.what << ": no draft left";
#ifndef Q_OS_WIN // Windows files have no permission bits.
        if (c.published) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(out).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0640u) << c.what;
        }
#endif
    }
}

TEST(FileDraft, NewFilesHaveTheUmasksBitsAndFailWithoutALeftover)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("new.bin"));
#ifdef Q_OS_WIN // Windows files have no permission bits, nor a umask.
    const CreateOutcome made = createNewFileWith(out, "bytes");
    ASSERT_EQ(made.result, CreateResult::Written);
#else
    // Read and write for all, 0666, less 027 gives the 0640 expected below. The umask belongs to
    // the whole process, so it is put back before the first check that could leave the test early.
    const mode_t mask = ::umask(027);
    const CreateOutcome made = createNewFileWith(out, "bytes");
    ::umask(mask);
    ASSERT_EQ(made.result, CreateResult::Written);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(out).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
#endif

    const CreateOutcome taken = createNewFileWith(out, "other");
    EXPECT_EQ(taken.result, CreateResult::CreateFailed);
    EXPECT_EQ(taken.error.errnum, EEXIST);
    EXPECT_EQ(test::readFile(out), QByteArray("bytes"));

    // Missing parent folders are not made on the way.
    const CreateOutcome nowhere = createNewFileWith(dir.filePath(QStringLiteral("no/such/x.bin")), "x");
    EXPECT_EQ(nowhere.result, CreateResult::CreateFailed);
    EXPECT_EQ(nowhere.error.errnum, ENOENT);
    EXPECT_EQ(namesIn(dir), QStringList{QStringLiteral("new.bin")});
}

} // namespace
