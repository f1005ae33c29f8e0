// One message, two languages: the tool prints the English of the Linguist file
// compiled into its resources, the window the Russian source of the same
// message.
#include "app/FontEditorWindow.h"
#include "base/FileAccess.h"
#include "base/Message.h"
#include "support/ScriptedMessages.h"
#include "tool/Commands.h"
#include "tool/EnglishTexts.h"
#include "tool/ToolProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace orvane;
using namespace orvane::test;

namespace {

// What a command run in this process writes to stderr.
QByteArray stderrOf(const std::function<int()>& run, int& status)
{
    // Redirects descriptor 2 itself rather than the stream, so output is caught whether it goes
    // through stdio or straight to the descriptor.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("stderr")));
    // Text still buffered from before belongs to the real stderr and must leave before the switch.
    std::fflush(stderr);
    constexpr int kStderr = 2;
    const int saved = ::dup(kStderr);
    std::FILE* file = std::fopen(path.constData(), "wb");
    // The command has not run at this point and status keeps the caller's value.
    if (saved < 0 || !file)
        return {};
    ::dup2(::fileno(file), kStderr);
    status = run();
    // Flushing before descriptor 2 is put back sends the command's last buffered text to the file.
    std::fflush(stderr);
    ::dup2(saved, kStderr);
    ::close(saved);
    std::fclose(file);
    QFile read(dir.filePath(QStringLiteral("stderr")));
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

// Provides a path that is not a regular file, the message such a path produces, and the expected
// wording in both languages. The tests compare these with what the message, the tool and the
// window show.
class EnglishTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
#ifdef Q_OS_WIN
        // Windows' own device that is not a file on a disk.
        fifo = QStringLiteral("NUL");
#else
        fifo = dir.filePath(QStringLiteral("fifo"));
        // Nothing ever writes to this FIFO, so a plain open for reading would block; the refusal
        // has to come before that.
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
#endif
        FileError error;
        error.notRegular = true;
        message = error.message(fifo);
    }

    QString russian() const
    {
        return QStringLiteral("«%1» не обычный файл (канал, устройство или сокет): открыть его нельзя.").arg(fifo);
    }
    QString english() const { return QStringLiteral("%1 is not a regular file (a FIFO, device or socket)").arg(fifo); }
    // The output name lies in the temporary folder, so a test can see that a refused run created
    // nothing.
    QStringList srecArgs() const
    {
        return {QStringLiteral("srec"),     fifo,
                QStringLiteral("-o"),       dir.filePath(QStringLiteral("out.s3")),
                QStringLiteral("--length"), QStringLiteral("3")};
    }

    QTemporaryDir dir;
    QString fifo;
    Message message;
};

TEST_F(EnglishTexts, TheMessageKeepsItsRussianSourceAndIsTranslatedWhenShown)
{
    // The source still holds the %1 placeholder; text() puts the path in.
    EXPECT_EQ(QString::fromUtf8(message.source()),
              QStringLiteral("«%1» не обычный файл (канал, устройство или сокет): открыть его нельзя."));
    EXPECT_EQ(message.text(), russian());
    {
        // The English holds for the life of this object, hence the inner scope.
        const tool::EnglishTexts texts;
        ASSERT_TRUE(texts.installed());
        EXPECT_EQ(message.text(), english());
    }
    EXPECT_EQ(message.text(), russian()) << "the tool's texts are removed with it";
}

TEST_F(EnglishTexts, TheToolPrintsTheEnglishOfTheMessage)
{
    const ProcessResult r = runTool(srecArgs());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(r.err), QStringLiteral("orvane-tool srec: ") + english() + QLatin1Char('\n'));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.s3"))));
}

// The tests that run a command in their own process get the English texts
// from the command, and keep their language after it.
TEST_F(EnglishTexts, ACommandRunInThisProcessSpeaksEnglishToo)
{
    int status = 0;
    // The command installs its texts itself, and the check of message.text() below shows that it
    // also removes them.
    const QByteArray err = stderrOf([&] { return tool::runTool(tool::coreCommands(), srecArgs()); }, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(QString::fromUtf8(err), QStringLiteral("orvane-tool srec: ") + english() + QLatin1Char('\n'));
    EXPECT_EQ(message.text(), russian());
}

TEST_F(EnglishTexts, TheWindowShowsTheRussianOfTheSameMessage)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "a device such as NUL is no file the window finds there: it starts without settings";
#endif
    // Must exist before the window, whose constructor already reports the unreadable settings
    // file.
    ScriptedMessages boxes;
    FontEditorWindow window(nullptr, fifo); // the settings file
    ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(boxes.shown()[0].text, fifo + QStringLiteral(": ") + russian());
}

} // namespace
