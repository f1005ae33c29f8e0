/*
 * Turns a command line into an exit status. runTool calls runCommand, which answers help and
 * version itself or finds the command, parses its arguments and runs it. Commands report trouble
 * by throwing, and the exceptions caught here become a message on stderr and a status. The command
 * list comes from the caller, so the same code serves whichever set a program offers.
 */
#include "tool/Commands.h"
#include "tool/EnglishTexts.h"
#include "tool/Output.h"

#include "OrvaneVersion.h"

namespace orvane::tool {

// The order here is the order of the usage text; main() appends the drawing commands after these.
std::vector<Command> coreCommands()
{
    return {fontsCommand(),         exportFontCommand(), importFontCommand(), exportStringsCommand(),
            importStringsCommand(), srecCommand(),       verifyCommand(),     exportTableCommand()};
}

// The name must match exactly, case included. The result points into the caller's vector, so it
// holds only while that vector is neither changed nor destroyed; null means no such command.
const Command* findCommand(const std::vector<Command>& commands, const QString& name)
{
    for (const Command& c : commands)
        if (c.spec.name == name)
            return &c;
    return nullptr;
}

namespace {

QString toolUsage(const std::vector<Command>& commands)
{
    QString text = QStringLiteral("usage: orvane-tool COMMAND [ARGUMENTS] [OPTIONS]\n"
                                  "       orvane-tool COMMAND --help\n"
                                  "       orvane-tool --version\n\n"
                                  "The font and string work of the Orvane editor from the command line.\n\n"
                                  "commands:\n");
    // Names are padded to 16 columns, so "map" gets 13 spaces; a longer name is not cut and would
    // push its summary out of line.
    for (const Command& c : commands)
        text += QStringLiteral("  ") + c.spec.name.leftJustified(16) + c.spec.summary + QLatin1Char('\n');
    text += QStringLiteral("\nExit status: 0 done, 1 refused or failed (nothing written), 2 bad usage.\n");
    return text;
}

} // namespace

namespace {

int runCommand(const std::vector<Command>& commands, const QStringList& args)
{
    if (args.isEmpty()) {
        printErr(QStringLiteral("orvane-tool: no command given\n") + toolUsage(commands));
        return cli::kExitUsage;
    }
    const QString& name = args.first();
    if (name == QLatin1String("--version")) {
        printOut(QStringLiteral("orvane-tool " ORVANE_VERSION "\n"));
        return cli::kExitOk;
    }
    // "help map" prints the help of map; a second word that names no command falls through to the
    // general usage, still with status 0.
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        if (args.size() > 1) {
            if (const Command* c = findCommand(commands, args.at(1))) {
                printOut(cli::helpText(c->spec));
                return cli::kExitOk;
            }
        }
        printOut(toolUsage(commands));
        return cli::kExitOk;
    }
    const Command* command = findCommand(commands, name);
    if (!command) {
        printErr(QStringLiteral("orvane-tool: unknown command '%1'\n").arg(escapedText(name)) + toolUsage(commands));
        return cli::kExitUsage;
    }
    try {
        const cli::ParsedArgs parsed = cli::parseArguments(command->spec, args.mid(1));
        if (parsed.help) {
            printOut(cli::helpText(command->spec));
            checkStdout();
            return cli::kExitOk;
        }
        // Such a command picks its own status, as diff does with 1 for different images. Standard
        // output is not checked on this path; runTool does that when the status is 0.
        if (command->runStatus)
            return command->runStatus(parsed);
        command->run(parsed);
        checkStdout();
        return cli::kExitOk;
    } catch (const cli::UsageError& e) {
        // Both texts go into one arg() call, so a "%1" inside the message is not taken for a place
        // marker.
        printErr(QStringLiteral("orvane-tool %1: %2\n").arg(name, escapedText(e.text)) + cli::usageText(command->spec) +
                 QStringLiteral("Try 'orvane-tool %1 --help'.\n").arg(name));
        return cli::kExitUsage;
    } catch (const cli::Refusal& e) {
        // Each line is escaped on its own before its line end is added, so that only the breaks
        // put in here remain.
        QString text = QStringLiteral("orvane-tool %1: %2\n").arg(name, escapedText(e.text));
        for (const QString& line : e.lines)
            text += QStringLiteral("  ") + escapedText(line) + QLatin1Char('\n');
        printErr(text);
        return cli::kExitRefused;
    } catch (const std::bad_alloc&) {
        printErr(QStringLiteral("orvane-tool %1: out of memory; nothing written\n").arg(name));
        return cli::kExitRefused;
    }
}

} // namespace

int runTool(const std::vector<Command>& commands, const QStringList& args)
{
    const EnglishTexts english;
    const int status = runCommand(commands, args);
    // A status other than 0 goes back untouched, so a failed check of standard output cannot
    // replace it.
    if (status != cli::kExitOk)
        return status;
    // A result that did not reach standard output is a failure too.
    try {
        // Covers the paths that return 0 unchecked: --version, the help command and runStatus. It
        // has its own try because runCommand's handlers are no longer in force.
        checkStdout();
    } catch (const cli::Refusal& e) {
        printErr(QStringLiteral("orvane-tool: %1\n").arg(e.text));
        return cli::kExitRefused;
    }
    return status;
}

} // namespace orvane::tool
