// Which file a name leads to: every way of naming one file gives one
// identity, and nothing that is not a file there gives any.
#include "base/FileIdentity.h"

#include "base/FileAccess.h"
#include "support/FileLinks.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace orvane;

namespace {

TEST(FileIdentity, EveryNameOfAFileIsThatFileAndNoOther)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = test::writeFile(dir, QStringLiteral("image.bin"), "bytes");
    test::writeFile(dir, QStringLiteral("other.bin"), "bytes"); // same bytes, another file
    // Serves two rows: POSIX resolves "sub/../image.bin" only if sub exists, and "sub" itself is a
    // folder to identify.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(test::makeHardLink(file, dir.filePath("hard")));
    // The symbolic links, where the system lets a test make them.
    const char* const links[][2] = {
        {"image.bin", "link"}, {"link", "link2"}, {".", "here"}, {"loop", "loop"}, {"missing", "dangling"}};
    // The targets are relative, so they resolve from the folder holding the link: "here" leads to
    // that folder itself, "link2" reaches the file in two steps, "loop" never ends and "dangling"
    // ends at no file.
    if (test::kSymbolicLinks) {
        for (const auto& link : links)
            ASSERT_TRUE(
                test::makeSymbolicLink(QString::fromLatin1(link[0]), dir.filePath(QString::fromLatin1(link[1]))));
    }

    // known says that the name leads to something, same that it leads to image.bin. They differ
    // for "other.bin" and for "sub": a path to a folder has an identity too, just not this one.
    struct Case {
        const char* name;
        bool known;
        bool same;
        bool symbolic = false; // through a symbolic link
    };
    const Case cases[] = {
        {"image.bin", true, true},
        {"./image.bin", true, true},
        {"sub/../image.bin", true, true},
        {"link", true, true, true},
        {"link2", true, true, true},
        {"here/image.bin", true, true, true},
        {"hard", true, true},
        {"other.bin", true, false},
        {"missing", false, false},
        {"dangling", false, false, true},
        {"loop", false, false, true},
        {"sub", true, false},
    };
    const FileIdentity original = identityOfPath(file);
    ASSERT_TRUE(original.known);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.symbolic && !test::kSymbolicLinks)
            continue;
        // Joined as plain text, so "./" and "sub/../" reach identityOfPath unreduced.
        const QString path = dir.path() + QLatin1Char('/') + QString::fromLatin1(c.name);
        const FileIdentity id = identityOfPath(path);
        EXPECT_EQ(id.known, c.known);
        EXPECT_EQ(id.sameAs(original), c.same);
        // The input that does not exist stands first: it must neither match nor end the search
        // before the real file is compared. In the "missing" row it is the very name of the
        // output, and still no match.
        EXPECT_EQ(outputAmongInputs(QStringList{path}, QStringList{dir.filePath("missing"), file}).has_value(), c.same);
    }
    // Two names that lead nowhere are no match either.
    EXPECT_FALSE(outputAmongInputs(QStringList{dir.filePath("missing")}, QStringList{dir.filePath("missing")}));
    EXPECT_FALSE(identityOfPath(QString()).known);
}

TEST(FileIdentity, ADescriptorIsAFileOnlyWhenItIsARegularOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = test::writeFile(dir, QStringLiteral("image.bin"), "bytes");
    FileError error;
    const int fd = openRegularFile(file, O_RDONLY, error);
    ASSERT_GE(fd, 0);
    // An identity taken from a descriptor and one taken from a path can be compared with each
    // other.
    EXPECT_TRUE(identityOfDescriptor(fd).sameAs(identityOfPath(file)));
    closeFile(fd);
    int pipeFds[2];
#ifdef Q_OS_WIN
    ASSERT_EQ(::_pipe(pipeFds, 64, _O_BINARY), 0);
#else
    ASSERT_EQ(::pipe(pipeFds), 0);
#endif
    // The pipe's read end is open and valid, so it is refused for its kind; the -1 below is
    // refused as no descriptor at all.
    EXPECT_FALSE(identityOfDescriptor(pipeFds[0]).known);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    EXPECT_FALSE(identityOfDescriptor(-1).known);
}

TEST(FileIdentity, TheRefusalNamesTheOutputAndTheInput)
{
    // The output's name comes first, then the input's. Neither file exists here: the text is built
    // from the names alone.
    const Message m = outputIsInputMessage({QStringLiteral("out.s3"), QStringLiteral("image.bin")});
    EXPECT_EQ(
        m.text(),
        QStringLiteral("Выходной файл «out.s3» — это входной файл «image.bin» (тот же файл): ничего не записано."));
}

} // namespace
