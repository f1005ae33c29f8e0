/*
 * Sets up a command that writes sample files to its first argument's path when the build includes
 * them; otherwise the same command stays defined and its run refuses, naming that path.
 */
#include "tool/Commands.h"

#ifdef ORVANE_TOOL_HAS_SAMPLE
#include "sample/SampleFiles.h"
#endif

namespace orvane::tool {

Command sampleCommand()
{
    Command c;
    c.spec = sampleSpec();
    c.needsGui = true;
    c.run = [](const cli::ParsedArgs& args) {
#ifdef ORVANE_TOOL_HAS_SAMPLE
        const QString error = writeSampleFiles(args.positional.at(0));
        if (!error.isEmpty())
            throw cli::Refusal(error);
#else
        throw cli::Refusal(QStringLiteral("this build has no sample (%1)").arg(args.positional.at(0)));
#endif
    };
    return c;
}

} // namespace orvane::tool
