#pragma once

#include "tool/Cli.h"

#include <QStringList>

#include <functional>
#include <vector>

// The commands of orvane-tool. Each one reads its arguments, calls the same
// format code as the editor's windows, and ends by returning (success), by
// throwing cli::Refusal (exit 1) or cli::UsageError (exit 2).
namespace orvane::tool {

struct Command {
    cli::CommandSpec spec;
    std::function<void(const cli::ParsedArgs&)> run;
    bool needsGui = false; // draws text or pictures, so it needs a QGuiApplication
    // Instead of run, for a command whose exit status says more than done/refused.
    std::function<int(const cli::ParsedArgs&)> runStatus;
};

// The commands that need Qt Core alone: the program orvane-tool has these.
Command fontsCommand();
Command exportFontCommand();
Command importFontCommand();
Command exportStringsCommand();
Command importStringsCommand();
Command srecCommand();
Command verifyCommand();
Command exportTableCommand();
std::vector<Command> coreCommands();

// The commands that draw text or pictures (Qt Gui): their specs are known to
// orvane-tool, their work is linked into orvane-tool-pictures only.
cli::CommandSpec sampleSpec();
cli::CommandSpec mapSpec();
cli::CommandSpec diffSpec();
Command sampleCommand();
Command mapCommand();
Command diffCommand();

// Every command, for orvane-tool-pictures and the tests.
const std::vector<Command>& allCommands();
const Command* findCommand(const QString& name);
// Runs every command of allCommands().
int runTool(const QStringList& args);

const Command* findCommand(const std::vector<Command>& commands, const QString& name);
// Runs the tool with `commands` on its arguments (without the program name)
// and returns the exit status.
int runTool(const std::vector<Command>& commands, const QStringList& args);

// Defaults the editor's windows start with.
inline constexpr std::uint32_t kDefaultFontTable = 0x3CB5AC;
inline constexpr std::uint32_t kDefaultStringStart = 0x227670;
inline constexpr std::uint32_t kDefaultStringEnd = 0x229A30;
inline constexpr const char* kDefaultTable = "./RussianUPLowerS100.tra";

} // namespace orvane::tool
