/*
 * Builds the full command list once, on the first call, from the core commands followed by the
 * three picture commands, and runs lookup and dispatch over it.
 */
#include "tool/Commands.h"

namespace orvane::tool {

const std::vector<Command>& allCommands()
{
    static const std::vector<Command> commands = [] {
        std::vector<Command> all = coreCommands();
        all.push_back(sampleCommand());
        all.push_back(mapCommand());
        all.push_back(diffCommand());
        return all;
    }();
    return commands;
}

const Command* findCommand(const QString& name) { return findCommand(allCommands(), name); }

int runTool(const QStringList& args) { return runTool(allCommands(), args); }

} // namespace orvane::tool
