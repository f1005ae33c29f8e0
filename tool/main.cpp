// orvane-tool and what runs its drawing commands, from one file. orvane-tool
// has the commands that need Qt Core alone, so that they start without
// loading Qt Gui and all it pulls in. `sample`, `map` and `diff` draw text or
// pictures: orvane-tool checks their arguments, then hands the command line
// over to code that has every command:
// - on POSIX systems a module it loads into itself once it knows the command
//   draws (orvane-tool-pictures.so, ORVANE_TOOL_PICTURES_MODULE), so that no
//   second program starts and loads Qt Core and the tool's libraries again;
// - on Windows a program it starts and waits for (orvane-tool-pictures.exe,
//   ORVANE_TOOL_PICTURES). A DLL there would need the console events' cleanup
//   (base/FileAccessInterrupt_win.cpp) handed over as the signals' one is on
//   POSIX, and its own search rules for Qt's DLLs, for a start time that
//   nobody timed on Windows.
#include "base/FileAccess.h"
#include "base/Platform.h"
#include "tool/Commands.h"
#include "tool/Output.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#if defined(ORVANE_TOOL_PICTURES) || defined(ORVANE_TOOL_PICTURES_MODULE)
#include "tool/PictureFonts.h"

#include <QGuiApplication>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <type_traits>
#include <vector>

#if !defined(ORVANE_TOOL_PICTURES) && !defined(ORVANE_TOOL_PICTURES_MODULE) && !defined(_WIN32)
#include <dlfcn.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

#ifndef _WIN32
// The module's one entry point: the command line as main() got it, and the
// program's interruption cleanup (an orvane::InterruptCleanup::State of the
// same build), which the module's commands register what they make with. It
// returns the exit status and leaves Qt Gui standing: the program ends right
// after with std::_Exit.
using PicturesEntry = int (*)(int argc, char** argv, void* interruptCleanup);
constexpr const char* kPicturesEntry = "orvane_tool_pictures_main";
#endif

#ifndef ORVANE_TOOL_PICTURES_MODULE
// The tool's stderr carries its own lines; Qt's note that the platform has no
// runtime directory says nothing about the run. (The module runs under the
// handler orvane-tool installed.)
QtMessageHandler qtHandler = nullptr;
void filterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    if (qtHandler)
        qtHandler(type, context, message);
}
#endif

#if defined(ORVANE_TOOL_PICTURES) || (!defined(ORVANE_TOOL_PICTURES_MODULE) && !defined(_WIN32))
// Ends the program once a drawing command is done, without taking Qt Gui, its
// fonts and the signal watcher down one by one, which the system does at
// once. The hold is kept to the end: an interruption that came meanwhile
// either has taken away all it had to and ended the program by itself, or
// finds the program gone with its files whole; never half of them removed.
[[noreturn]] void endWithFilesWhole(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const orvane::InterruptHold hold;
    std::_Exit(status);
}
#endif

#if defined(ORVANE_TOOL_PICTURES) || defined(ORVANE_TOOL_PICTURES_MODULE)
// Runs the command line with every command and returns its exit status. The
// application made here, and the fonts and platform Qt Gui loads with it, are
// never taken down one by one: once the command is done its files are whole
// and closed, and the caller ends the process (std::_Exit), which the system
// does at once. `argc` lives as long as the application.
int runEveryCommand(int& argc, char** argv)
{
    const QStringList args = orvane::commandLineArguments(argc, argv);
    const orvane::tool::Command* command = args.isEmpty() ? nullptr : orvane::tool::findCommand(args.first());
    if (command && command->needsGui) {
        // The labels are drawn from the fonts the program carries (see
        // tool/PictureFonts.h).
        orvane::tool::prepareCarriedFonts();
        // Drawing never shows a window, so the offscreen platform serves
        // wherever no other one was asked for.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        orvane::prepareOffscreenFonts();
        new QGuiApplication(argc, argv);
        orvane::tool::addCarriedFonts();
    } else {
        new QCoreApplication(argc, argv);
    }
    return orvane::tool::runTool(args);
}
#endif

#if !defined(ORVANE_TOOL_PICTURES) && !defined(ORVANE_TOOL_PICTURES_MODULE)
#ifdef _WIN32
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
        // That program waits for the console's events itself; nothing is
        // made here.
        cleanup.release();
        if (const int status = orvane::runInPlace(program, argv); status >= 0)
            return status;
        orvane::tool::printErr(
            QStringLiteral("orvane-tool: cannot start %1: %2\n").arg(program, orvane::systemErrorText(errno)));
        return trouble;
    };
    return c;
}
#else
// This program's folder as Linux links it for the running process, which is
// where Qt finds it too; empty where there is no such link.
QString linkedProgramFolder()
{
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
}

// The module where it is installed (libexec/orvane, the package's private
// folder), or beside this program (the build tree). Found from this program's own place only, and
// loaded by that full path: no search path the environment sets is looked in.
QString picturesModule(const QString& dir)
{
    const QString installed = dir + QStringLiteral("/" ORVANE_PICTURES_FROM_BINDIR);
    const QString built = dir + QStringLiteral("/orvane-tool-pictures.so");
    return QFileInfo::exists(installed) || !QFileInfo::exists(built) ? installed : built;
}

// A command of the module: its arguments are checked here, then the module
// (and Qt Gui with it) is loaded, and main() gives it the whole command line
// once no Qt Core application of this program is left.
orvane::tool::Command handedOver(orvane::cli::CommandSpec spec, int trouble, PicturesEntry& entry)
{
    orvane::tool::Command c;
    c.spec = std::move(spec);
    c.runStatus = [trouble, &entry](const orvane::cli::ParsedArgs&) {
        const QString module = picturesModule(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                                           : linkedProgramFolder());
        const QByteArray path = QFile::encodeName(module);
        void* handle = nullptr;
        QString reason;
        if (!QFileInfo::exists(module)) {
            reason = orvane::systemErrorText(ENOENT);
        } else {
            // Bound lazily, as a program is: of the libraries Qt Gui brings,
            // those not linked to bind at once (X11, xcb, EGL, fontconfig)
            // then look up only the functions the drawing calls, not the
            // thousands they import.
            handle = ::dlopen(path.constData(), RTLD_LAZY | RTLD_LOCAL);
            if (handle)
                entry = reinterpret_cast<PicturesEntry>(::dlsym(handle, kPicturesEntry));
        }
        if (entry)
            return orvane::cli::kExitOk;
        if (reason.isEmpty()) {
            // dlerror() names the file first; the line names it already.
            QByteArray text = ::dlerror();
            if (text.startsWith(path + ": "))
                text.remove(0, path.size() + 2);
            reason = QString::fromLocal8Bit(text);
        }
        orvane::tool::printErr(QStringLiteral("orvane-tool: cannot load %1: %2\n").arg(module, reason));
        return trouble;
    };
    return c;
}
#endif
#endif

} // namespace

#ifdef ORVANE_TOOL_PICTURES_MODULE
extern "C" __attribute__((visibility("default"))) int orvane_tool_pictures_main(int argc, char** argv,
                                                                                void* interruptCleanup)
{
    static_assert(std::is_same_v<decltype(&orvane_tool_pictures_main), PicturesEntry>);
    // What the commands make goes to orvane-tool's signal watcher; the
    // standard streams, the heap's settings and the message handler are the
    // process's and set already.
    orvane::shareInterruptCleanup(static_cast<orvane::InterruptCleanup::State*>(interruptCleanup));
    int* const kept = new int(argc); // as long as the application (see runEveryCommand)
    return runEveryCommand(*kept, argv);
}
#else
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

#ifdef ORVANE_TOOL_PICTURES
    (void)cleanup;
    const int status = runEveryCommand(argc, argv);
    endWithFilesWhole(status);
#else
    const QStringList args = orvane::commandLineArguments(argc, argv);
#ifdef _WIN32
    QCoreApplication app(argc, argv);
    std::vector<orvane::tool::Command> commands = orvane::tool::coreCommands();
    commands.push_back(handedOver(orvane::tool::sampleSpec(), argv, orvane::cli::kExitRefused, cleanup));
    commands.push_back(handedOver(orvane::tool::mapSpec(), argv, orvane::cli::kExitRefused, cleanup));
    // diff's trouble is 2: 1 says the images differ.
    commands.push_back(handedOver(orvane::tool::diffSpec(), argv, orvane::cli::kExitUsage, cleanup));
    return orvane::tool::runTool(commands, args);
#else
    PicturesEntry pictures = nullptr;
    int status = 0;
    {
        // A command that draws needs no application here: the module makes
        // its own, a QGuiApplication, and checking the arguments and finding
        // the module take none where the program's folder is known without.
        std::vector<orvane::tool::Command> drawing;
        drawing.push_back(handedOver(orvane::tool::sampleSpec(), orvane::cli::kExitRefused, pictures));
        drawing.push_back(handedOver(orvane::tool::mapSpec(), orvane::cli::kExitRefused, pictures));
        // diff's trouble is 2: 1 says the images differ.
        drawing.push_back(handedOver(orvane::tool::diffSpec(), orvane::cli::kExitUsage, pictures));
        const bool draws = !args.isEmpty() && std::any_of(drawing.begin(), drawing.end(),
                                                          [&](const auto& c) { return args.first() == c.spec.name; });
        std::optional<QCoreApplication> app;
        if (!draws || linkedProgramFolder().isEmpty())
            app.emplace(argc, argv);
        std::vector<orvane::tool::Command> commands = orvane::tool::coreCommands();
        std::move(drawing.begin(), drawing.end(), std::back_inserter(commands));
        status = orvane::tool::runTool(commands, args);
    }
    if (!pictures || status != orvane::cli::kExitOk)
        return status;
    status = pictures(argc, argv, cleanup.state());
    endWithFilesWhole(status);
#endif
#endif
}
#endif
