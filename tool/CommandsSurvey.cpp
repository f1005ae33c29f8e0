// map and diff: the whole image at a glance, and what changed between two.
#include "base/FileAccess.h"
#include "strings/TranslationTable.h"
#include "survey/ImageDiff.h"
#include "survey/ImageMap.h"
#include "survey/MapPicture.h"
#include "tool/Commands.h"
#include "tool/Output.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace orvane::tool {

using cli::OptionSpec;
using cli::Refusal;

namespace {

const OptionSpec kSurveyOffset{QStringLiteral("offset"),
                               {},
                               true,
                               QStringLiteral("N"),
                               QStringLiteral("offset of the font directory (default 0x3CB5AC)")};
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
const OptionSpec kSurveyTable{QStringLiteral("table"),
                              {},
                              true,
                              QStringLiteral("T.tra"),
                              QStringLiteral("translation table for the strings' text (default "
                                             "./RussianUPLowerS100.tra when it exists)")};
const OptionSpec kSurveyJson{QStringLiteral("json"), {}, false, {}, QStringLiteral("print one JSON object")};

// The table the strings are shown through: the one named, which must load, or
// the default when it is there; none leaves the phone's bytes as they are.
std::optional<TranslationTable> surveyTable(const cli::ParsedArgs& args)
{
    const bool named = args.has(QStringLiteral("table"));
    const QString path = args.value(QStringLiteral("table"), QString::fromLatin1(kDefaultTable));
    if (!named && !QFileInfo::exists(path))
        return std::nullopt;
    TranslationTable table;
    if (table.load(path) != kTableLoaded)
        throw Refusal(QStringLiteral("cannot load the translation table %1").arg(path));
    return table;
}

MapOptions surveyOptions(const cli::ParsedArgs& args, const std::optional<TranslationTable>& table)
{
    MapOptions o;
    o.directoryOffset = static_cast<std::uint32_t>(args.number(QStringLiteral("offset"), kDefaultFontTable));
    o.stringStart = static_cast<std::uint32_t>(args.number(QStringLiteral("start"), kDefaultStringStart, INT32_MAX));
    o.stringEnd = static_cast<std::uint32_t>(args.number(QStringLiteral("end"), kDefaultStringEnd, INT32_MAX));
    if (o.stringEnd <= o.stringStart)
        throw cli::UsageError(QStringLiteral("the end offset %1 must lie above the start offset %2")
                                  .arg(hex(o.stringEnd), hex(o.stringStart)));
    o.table = table ? &*table : nullptr;
    return o;
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString safeName(QString s)
{
    for (QChar& c : s)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return s;
}

int runDiff(const cli::ParsedArgs& args)
{
    const std::optional<TranslationTable> table = surveyTable(args);
    const MapOptions options = surveyOptions(args, table);
    const QString a = args.positional.at(0), b = args.positional.at(1);
    QString error;
    const std::optional<ImageDiff> diff = diffImages(a, b, options, &error);
    if (!diff)
        throw Refusal(error);
    if (args.has(QStringLiteral("png")) && diff->differ()) {
        const QString dir = args.value(QStringLiteral("png"));
        if (!QDir().mkpath(dir))
            throw Refusal(QStringLiteral("cannot create the folder %1").arg(dir));
        for (const VariantDiff& v : diff->variants) {
            const QImage sheet = changedGlyphSheet(a, b, options, v);
            if (!sheet.isNull())
                writeNewFile(QDir(dir).filePath(QStringLiteral("%1-%2.png").arg(safeName(v.font)).arg(v.number)),
                             pngOf(sheet));
        }
    }
    if (args.has(QStringLiteral("json")))
        printOutBytes(imageDiffJson(*diff));
    else
        printOut(imageDiffText(*diff));
    return diff->identical ? 0 : 1;
}

} // namespace

Command mapCommand()
{
    Command c;
    c.spec.name = QStringLiteral("map");
    c.spec.synopsis = QStringLiteral("IMAGE [-o map.png] [--json] [--offset N] [--start N --end N] [--table T]");
    c.spec.summary = QStringLiteral("show where the fonts and strings of an image lie and how full they are");
    c.spec.description =
        QStringLiteral("Lists the font directory, every variant of every font (header, character table and glyph\n"
                       "block with offset and length, height, codes, bytes used against the block; for a\n"
                       "proportional variant T against A as the size meter has them) and the string area (slots,\n"
                       "text bytes against slot lengths, the longest strings), and flags ranges that overlap or\n"
                       "run past the end of the image. -o writes the map as a PNG picture.");
    c.spec.options = {{QStringLiteral("output"), QLatin1Char('o'), true, QStringLiteral("map.png"),
                       QStringLiteral("write the picture of the map (a new file)")},
                      kSurveyJson,
                      kSurveyOffset,
                      kSurveyStart,
                      kSurveyEnd,
                      kSurveyTable};
    c.spec.minPositional = c.spec.maxPositional = 1;
    c.needsGui = true;
    c.run = [](const cli::ParsedArgs& args) {
        const std::optional<TranslationTable> table = surveyTable(args);
        const MapOptions options = surveyOptions(args, table);
        const QString image = args.positional.at(0);
        QString error;
        const std::optional<ImageMap> map = buildImageMap(image, options, &error);
        if (!map)
            throw Refusal(QStringLiteral("cannot open image %1: %2").arg(image, error));
        if (args.has(QStringLiteral("output")))
            writeNewFile(args.value(QStringLiteral("output")), pngOf(drawImageMap(*map).image));
        if (args.has(QStringLiteral("json")))
            printOutBytes(imageMapJson(*map));
        else
            printOut(imageMapText(*map));
    };
    return c;
}

Command diffCommand()
{
    Command c;
    c.spec.name = QStringLiteral("diff");
    c.spec.synopsis =
        QStringLiteral("A.bin B.bin [--json] [--png DIR] [--offset N] [--table T.tra] [--start N --end N]");
    c.spec.summary = QStringLiteral("what changed between two images: glyphs, strings, other bytes");
    c.spec.description =
        QStringLiteral("For every variant both images have, the codes whose glyph, width or presence changed;\n"
                       "fonts and variants only in one; the string slots whose bytes changed, old and new text;\n"
                       "every other changed byte range (changes closer than 16 bytes merged), counted. --png DIR\n"
                       "writes a sheet of each changed variant's glyphs, old beside new.\n"
                       "Exit status: 0 identical, 1 different, 2 trouble.");
    c.spec.options = {kSurveyJson,
                      {QStringLiteral("png"),
                       {},
                       true,
                       QStringLiteral("DIR"),
                       QStringLiteral("write a PNG sheet of the changed glyphs per changed variant")},
                      kSurveyOffset,
                      kSurveyTable,
                      kSurveyStart,
                      kSurveyEnd};
    c.spec.minPositional = c.spec.maxPositional = 2;
    c.needsGui = true;
    // As diff and cmp: trouble is 2, which leaves 1 for "they differ".
    c.runStatus = [](const cli::ParsedArgs& args) {
        try {
            return runDiff(args);
        } catch (const Refusal& e) {
            printErr(QStringLiteral("orvane-tool diff: %1\n").arg(e.text));
            return cli::kExitUsage;
        } catch (const std::bad_alloc&) {
            printErr(QStringLiteral("orvane-tool diff: out of memory\n"));
            return cli::kExitUsage;
        }
    };
    return c;
}

} // namespace orvane::tool
