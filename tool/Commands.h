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
    bool needsGui = false; // draws text (the sample), so it needs a QGuiApplication
    // Instead of run, for a command whose exit status says more than done/refused.
    std::function<int(const cli::ParsedArgs&)> runStatus;
};

Command fontsCommand();
Command exportFontCommand();
Command importFontCommand();
Command exportStringsCommand();
Command importStringsCommand();
Command srecCommand();
Command verifyCommand();
Command exportTableCommand();
Command sampleCommand();
Command mapCommand();
Command diffCommand();

const std::vector<Command>& allCommands();
const Command* findCommand(const QString& name);

// Runs the tool on its arguments (without the program name) and returns the
// exit status.
int runTool(const QStringList& args);

// Defaults the editor's windows start with.
inline constexpr std::uint32_t kDefaultFontTable = 0x3CB5AC;
inline constexpr std::uint32_t kDefaultStringStart = 0x227670;
inline constexpr std::uint32_t kDefaultStringEnd = 0x229A30;
inline constexpr const char* kDefaultTable = "./RussianUPLowerS100.tra";

} // namespace orvane::tool
