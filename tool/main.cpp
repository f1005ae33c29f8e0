#include "tool/Commands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <csignal>
#include <memory>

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

} // namespace

int main(int argc, char** argv)
{
    // A reader that went away, or a file size limit, makes a write fail with
    // EPIPE or EFBIG, which the commands report, instead of ending the process
    // without a word.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    qtHandler = qInstallMessageHandler(filterQtMessages);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    // Only the sample draws text; it never shows a window, so the offscreen
    // platform serves wherever no other one was asked for.
    const orvane::tool::Command* command = args.isEmpty() ? nullptr : orvane::tool::findCommand(args.first());
    std::unique_ptr<QCoreApplication> app;
    if (command && command->needsGui) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return orvane::tool::runTool(args);
}
