// Which file a name leads to: every way of naming one file gives one
// identity, and nothing that is not a file there gives any.
#include "base/FileIdentity.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace orvane;

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

TEST(FileIdentity, EveryNameOfAFileIsThatFileAndNoOther)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = test::writeFile(dir, QStringLiteral("image.bin"), "bytes");
    test::writeFile(dir, QStringLiteral("other.bin"), "bytes"); // same bytes, another file
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_EQ(::symlink("image.bin", native(dir.filePath("link")).constData()), 0);
    ASSERT_EQ(::symlink("link", native(dir.filePath("link2")).constData()), 0);
    ASSERT_EQ(::symlink(".", native(dir.filePath("here")).constData()), 0);
    ASSERT_EQ(::link(native(file).constData(), native(dir.filePath("hard")).constData()), 0);
    ASSERT_EQ(::symlink("loop", native(dir.filePath("loop")).constData()), 0);
    ASSERT_EQ(::symlink("missing", native(dir.filePath("dangling")).constData()), 0);

    struct Case {
        const char* name;
        bool known;
        bool same;
    };
    const Case cases[] = {
        {"image.bin", true, true},  {"./image.bin", true, true}, {"sub/../image.bin", true, true},
        {"link", true, true},       {"link2", true, true},       {"here/image.bin", true, true},
        {"hard", true, true},       {"other.bin", true, false},  {"missing", false, false},
        {"dangling", false, false}, {"loop", false, false},      {"sub", true, false},
    };
    const FileIdentity original = identityOfPath(file);
    ASSERT_TRUE(original.known);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path() + QLatin1Char('/') + QString::fromLatin1(c.name);
        const FileIdentity id = identityOfPath(path);
        EXPECT_EQ(id.known, c.known);
        EXPECT_EQ(id.sameAs(original), c.same);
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
    const int fd = ::open(native(file).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(identityOfDescriptor(fd).sameAs(identityOfPath(file)));
    ::close(fd);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    EXPECT_FALSE(identityOfDescriptor(pipeFds[0]).known);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    EXPECT_FALSE(identityOfDescriptor(-1).known);
}

TEST(FileIdentity, TheRefusalNamesTheOutputAndTheInput)
{
    const Message m = outputIsInputMessage({QStringLiteral("out.s3"), QStringLiteral("image.bin")});
    EXPECT_EQ(
        m.text(),
        QStringLiteral("Выходной файл «out.s3» — это входной файл «image.bin» (тот же файл): ничего не записано."));
}

} // namespace
