#include "tool/Commands.h"

#ifdef ORVANE_TOOL_HAS_SAMPLE
#include "sample/SampleFiles.h"
#endif

namespace orvane::tool {

Command sampleCommand()
{
    Command c;
    c.spec.name = QStringLiteral("sample");
    c.spec.synopsis = QStringLiteral("DIR");
    c.spec.summary = QStringLiteral("write the sample image and translation table of the quick start");
    c.spec.description =
        QStringLiteral("Creates DIR when needed and writes S10XEVL1.BIN (a firmware image with fonts and a string\n"
                       "table at the editor's default offsets) and RussianUPLowerS100.tra into it. Files that\n"
                       "exist already are left alone and the command is refused.");
    c.spec.minPositional = c.spec.maxPositional = 1;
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
