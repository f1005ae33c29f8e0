/*
 * Starts the built editor and tool as child processes and checks what they answer on the command
 * line. The version and help cases run with no display within reach, so an answer also shows that
 * no window was needed. The refusal of a second image runs on Qt's offscreen platform instead,
 * where a missing display cannot be the cause of the failure.
 */
#include "tool/ToolProcess.h"

#include "OrvaneVersion.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Runs a built program where no display can be reached: a program that made
// a window, or a QGuiApplication, would abort here.
orvane::test::ProcessResult runWithoutDisplay(const QString& program, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Set outright, since an inherited value such as offscreen would let a window be made
    // unnoticed.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(program);
    p.setArguments(args);
    return orvane::test::runProcess(p);
}

TEST(VersionAndHelp, AnsweredWithoutAWindow)
{
    const QString editor = QStringLiteral(ORVANE_EDITOR_PROGRAM);
    const QString tool = QStringLiteral(ORVANE_TOOL_PROGRAM);
    struct Case {
        QString program;
        QStringList args;
        int exitCode;
        // Only the start is compared, because the help goes on after its usage line; the line end
        // in it still fixes the whole first line.
        QByteArray outStart; // the first bytes of stdout
    };
    // The last case puts a file name before --help: the help must win, and the file need not
    // exist.
    const Case cases[] = {
        {editor, {QStringLiteral("--version")}, 0, "orvane " ORVANE_VERSION "\n"},
        {tool, {QStringLiteral("--version")}, 0, "orvane-tool " ORVANE_VERSION "\n"},
        {editor, {QStringLiteral("--help")}, 0, "usage: orvane [IMAGE]\n"},
        {editor, {QStringLiteral("some.bin"), QStringLiteral("--help")}, 0, "usage: orvane [IMAGE]\n"},
    };
    for (const Case& c : cases) {
        const auto r = runWithoutDisplay(c.program, c.args);
        // The exit code means nothing for a process that never started, so the case ends here.
        ASSERT_TRUE(r.started) << c.program.toStdString();
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        QByteArray out = r.out;
#ifdef Q_OS_WIN
        // The editor's console text is in the system's text mode there.
        if (c.program == editor)
            out.replace("\r\n", "\n");
#endif
        EXPECT_TRUE(out.startsWith(c.outStart)) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

TEST(VersionAndHelp, EditorRefusesMoreThanOneImage)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProgram(QStringLiteral(ORVANE_EDITOR_PROGRAM));
    p.setArguments({QStringLiteral("a.bin"), QStringLiteral("b.bin")});
    const orvane::test::ProcessResult r = orvane::test::runProcess(p);
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    // The first name is taken as the image, so the message has to name the second.
    EXPECT_TRUE(r.err.contains("unexpected argument 'b.bin'"));
}

} // namespace
