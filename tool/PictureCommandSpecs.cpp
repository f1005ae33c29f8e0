/*
 * Describes three commands as plain data: name, synopsis, help text, options and how many
 * positional arguments each takes, with no function to run attached. tool/main.cpp wraps the specs
 * in Commands that hand the work over, and runCommand parses the arguments against them first, so
 * bad usage and --help are dealt with before any drawing code is loaded. Options that map and diff
 * share are constants which both specs copy, so an edit to one shows in both commands. Defaults
 * appear here as help text only; nothing in these specs applies them.
 */
#include "tool/Commands.h"

// What `sample`, `map` and `diff` take and say of themselves. Their work draws
// text or pictures and so needs Qt Gui: it lives in CommandsSample.cpp and
// CommandsSurvey.cpp, linked only into orvane-tool-pictures, while orvane-tool
// itself knows them by these specs and hands them over.
namespace orvane::tool {

namespace {

using cli::OptionSpec;

// The values go by position: long name, short letter (none here), whether a value follows, the
// value's name, the help text. The spec functions copy these constants, so they must not be called
// from another file's static initialiser, which may run before the constants are built.
const OptionSpec kSurveyOffset{QStringLiteral("offset"),
                               {},
                               true,
                               QStringLiteral("N"),
                               QStringLiteral("offset of the font directory (default 0x3CB5AC)")};
// Start and end are two separate options, and only the synopses show them as a pair. Their stated
// defaults lie 0x229A30 - 0x227670 = 0x23C0 (9152) bytes apart.
const OptionSpec kSurveyStart{QStringLiteral("start"),
                              {},
                              true,
                              QStringLiteral("N"),
                              QStringLiteral("start offset of the string table (default 0x227670)")};
const OptionSpec kSurveyEnd{QStringLiteral("end"),
                            {},
                            true,
                            QStringLiteral("N"),
                            QStringLiteral("end offset of the string table (default 0x229A30)")};
// The default has the file name that sample gives its table, so by this text a run from inside
// sample's DIR needs no --table.
const OptionSpec kSurveyTable{QStringLiteral("table"),
                              {},
                              true,
                              QStringLiteral("T.tra"),
                              QStringLiteral("translation table for the strings' text (default "
                                             "./RussianUPLowerS100.tra when it exists)")};
// A plain switch: the third value is false, so no argument follows it and the value's name stays
// empty.
const OptionSpec kSurveyJson{QStringLiteral("json"), {}, false, {}, QStringLiteral("print one JSON object")};

} // namespace

cli::CommandSpec sampleSpec()
{
    cli::CommandSpec spec;
    spec.name = QStringLiteral("sample");
    spec.synopsis = QStringLiteral("DIR");
    spec.summary = QStringLiteral("write the sample image and translation table of the quick start");
    spec.description =
        QStringLiteral("Creates DIR when needed and writes S10XEVL1.BIN (a firmware image with fonts and a string\n"
                       "table at the editor's default offsets) and RussianUPLowerS100.tra into it. Files that\n"
                       "exist already are left alone and the command is refused.");
    // Equal limits ask for exactly one argument: none is too few, two are too many.
    spec.minPositional = spec.maxPositional = 1;
    return spec;
}

cli::CommandSpec mapSpec()
{
    cli::CommandSpec spec;
    spec.name = QStringLiteral("map");
    spec.synopsis = QStringLiteral("IMAGE [-o map.png] [--json] [--offset N] [--start N --end N] [--table T]");
    spec.summary = QStringLiteral("show where the fonts and strings of an image lie and how full they are");
    spec.description =
        QStringLiteral("Lists the font directory, every variant of every font (header, character table and glyph\n"
                       "block with offset and length, height, codes, bytes used against the block; for a\n"
                       "proportional variant T against A as the size meter has them) and the string area (slots,\n"
                       "text bytes against slot lengths, the longest strings), and flags ranges that overlap or\n"
                       "run past the end of the image. -o writes the map as a PNG picture.");
    // Written out here because map alone has it, and the only option of the three specs with a
    // short letter. The list keeps the order of the synopsis, so a new option belongs in both.
    spec.options = {{QStringLiteral("output"), QLatin1Char('o'), true, QStringLiteral("map.png"),
                     QStringLiteral("write the picture of the map (a new file)")},
                    kSurveyJson,
                    kSurveyOffset,
                    kSurveyStart,
                    kSurveyEnd,
                    kSurveyTable};
    spec.minPositional = spec.maxPositional = 1;
    return spec;
}

// Unlike map, diff takes a folder for its pictures, since one run can write a sheet for each
// changed variant. Its exit status 1 is an answer, not a failure, which is why trouble moves up to
// 2.
cli::CommandSpec diffSpec()
{
    cli::CommandSpec spec;
    spec.name = QStringLiteral("diff");
    spec.synopsis = QStringLiteral("A.bin B.bin [--json] [--png DIR] [--offset N] [--table T.tra] [--start N --end N]");
    spec.summary = QStringLiteral("what changed between two images: glyphs, strings, other bytes");
    spec.description =
        QStringLiteral("For every variant both images have, the codes whose glyph, width or presence changed;\n"
                       "fonts and variants only in one; the string slots whose bytes changed, old and new text;\n"
                       "every other changed byte range (changes closer than 16 bytes merged), counted. A range\n"
                       "past the end of either image (a variant's header, table or block, the font directory,\n"
                       "the string area, the longer image's tail) is said as such and not compared. --png DIR\n"
                       "writes a sheet of each changed variant's glyphs, old beside new.\n"
                       "Exit status: 0 identical, 1 different, 2 trouble.");
    spec.options = {kSurveyJson,
                    {QStringLiteral("png"),
                     {},
                     true,
                     QStringLiteral("DIR"),
                     QStringLiteral("write a PNG sheet of the changed glyphs per changed variant")},
                    kSurveyOffset,
                    kSurveyTable,
                    kSurveyStart,
                    kSurveyEnd};
    spec.minPositional = spec.maxPositional = 2;
    return spec;
}

} // namespace orvane::tool
