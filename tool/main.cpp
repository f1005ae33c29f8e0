// Two programs are built from this file. orvane-tool runs the commands that
// need Qt Core alone, so that they start without loading Qt Gui and all it
// pulls in; `sample`, `map` and `diff` draw text or pictures, and for them it
// starts orvane-tool-pictures in its place (ORVANE_TOOL_PICTURES), which has
// every command.
#include "base/FileAccess.h"
#include "base/Platform.h"
#include "tool/Commands.h"
#include "tool/Output.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#ifdef ORVANE_TOOL_PICTURES
#include "tool/PictureFonts.h"

#include <QGuiApplication>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The tool's stderr carries its own lines; Qt's note that the platform has no
// runtime directory says nothing about the run.
QtMessageHandler qtHandler = nullptr;
void filterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    if (qtHandler)
        qtHandler(type, context, message);
}

#ifndef ORVANE_TOOL_PICTURES
// orvane-tool-pictures where it is installed beside this program, or in the
// same folder (the build tree). Found from this program's own place only.
QString picturesProgram()
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString suffix = orvane::executableSuffix();
    for (const QString& candidate : {dir + QStringLiteral("/" ORVANE_PICTURES_FROM_BINDIR) + suffix,
                                     dir + QStringLiteral("/orvane-tool-pictures") + suffix}) {
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    return dir + QStringLiteral("/" ORVANE_PICTURES_FROM_BINDIR) + suffix;
}

// A command of orvane-tool-pictures: its arguments are checked here, then the
// whole command line goes to that program, whose exit status becomes ours.
orvane::tool::Command handedOver(orvane::cli::CommandSpec spec, char** argv, int trouble,
                                 orvane::InterruptCleanup& cleanup)
{
    orvane::tool::Command c;
    c.spec = std::move(spec);
    c.runStatus = [argv, trouble, &cleanup](const orvane::cli::ParsedArgs&) {
        const QString program = picturesProgram();
        std::fflush(stdout);
        // That program waits for the signals itself; nothing is made here.
        // On POSIX systems it replaces this one with the signals still
        // blocked: one that comes meanwhile stays pending until that program
        // waits for it, and this one's watcher thread, which the replacing
        // ends, needs no waking and joining (milliseconds on a busy machine).
#ifdef _WIN32
        cleanup.release();
#else
        (void)cleanup;
#endif
        if (const int status = orvane::runInPlace(program, argv); status >= 0)
            return status;
        orvane::tool::printErr(
            QStringLiteral("orvane-tool: cannot start %1: %2\n").arg(program, orvane::systemErrorText(errno)));
        return trouble;
    };
    return c;
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // A command lives a few milliseconds and frees its big buffers (a file's
    // bytes, a character table) before it makes the next ones: kept in the
    // heap instead of mapped afresh for each, they are reused, and their pages
    // are not faulted in and zeroed again. What a command holds at once is
    // bounded as before.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
    // Before any other thread: SIGINT, SIGTERM and SIGHUP remove what the
    // command was making, then end it.
    orvane::InterruptCleanup cleanup;
    // A reader that went away, or a file size limit, makes a write fail with
    // EPIPE or EFBIG, which the commands report, instead of ending the process
    // without a word; the output's bytes are the same on every system.
    orvane::prepareStandardStreams();
    qtHandler = qInstallMessageHandler(filterQtMessages);
    const QStringList args = orvane::commandLineArguments(argc, argv);

#ifdef ORVANE_TOOL_PICTURES
    // Drawing never shows a window, so the offscreen platform serves wherever
    // no other one was asked for.
    const orvane::tool::Command* command = args.isEmpty() ? nullptr : orvane::tool::findCommand(args.first());
    std::unique_ptr<QCoreApplication> app;
    if (command && command->needsGui) {
        // The labels are drawn from the fonts the program carries (see
        // tool/PictureFonts.h).
        orvane::tool::prepareCarriedFonts();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        orvane::prepareOffscreenFonts();
        app = std::make_unique<QGuiApplication>(argc, argv);
        orvane::tool::addCarriedFonts();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    const int status = orvane::tool::runTool(args);
    // Once the command is done its files are whole and closed: the program
    // ends without taking Qt Gui, its fonts and the signal watcher down one
    // by one, which the system does at once.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
#else
    QCoreApplication app(argc, argv);
    std::vector<orvane::tool::Command> commands = orvane::tool::coreCommands();
    commands.push_back(handedOver(orvane::tool::sampleSpec(), argv, orvane::cli::kExitRefused, cleanup));
    commands.push_back(handedOver(orvane::tool::mapSpec(), argv, orvane::cli::kExitRefused, cleanup));
    // diff's trouble is 2: 1 says the images differ.
    commands.push_back(handedOver(orvane::tool::diffSpec(), argv, orvane::cli::kExitUsage, cleanup));
    return orvane::tool::runTool(commands, args);
#endif
}
