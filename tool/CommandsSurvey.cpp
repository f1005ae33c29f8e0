// map and diff: the whole image at a glance, and what changed between two.
#include "operations/DiffImages.h"
#include "operations/MapImage.h"
#include "survey/MapPicture.h"
#include "survey/PictureFile.h"
#include "tool/Commands.h"
#include "tool/Output.h"
#include "tool/PictureFonts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvane::tool {

using cli::Refusal;

namespace {

// The table the strings are shown through: the one named, which must load, or
// the default when it is there; none leaves the phone's bytes as they are.
template <typename Request> Request surveyRequest(const cli::ParsedArgs& args)
{
    // Both request types carry the same table, directory offset and string range fields, so one
    // template fills them for map and for diff.
    Request r;
    const bool named = args.has(QStringLiteral("table"));
    const QString path = args.value(QStringLiteral("table"), QString::fromLatin1(kDefaultTable));
    if (named || QFileInfo::exists(path))
        r.table = ops::SurveyTable{path, true};
    r.directoryOffset = static_cast<std::uint32_t>(args.number(QStringLiteral("offset"), kDefaultFontTable));
    r.stringStart = static_cast<std::uint32_t>(args.number(QStringLiteral("start"), kDefaultStringStart, INT32_MAX));
    r.stringEnd = static_cast<std::uint32_t>(args.number(QStringLiteral("end"), kDefaultStringEnd, INT32_MAX));
    // Equal offsets are refused too, so the range always holds something. The defaults are filled
    // in first, so a start given alone is refused when it reaches the default end.
    if (r.stringEnd <= r.stringStart)
        throw cli::UsageError(QStringLiteral("the end offset %1 must lie above the start offset %2")
                                  .arg(hex(r.stringEnd), hex(r.stringStart)));
    return r;
}

QByteArray pngOf(const QImage& image)
{
    // The buffer writes straight into this array, so the array is declared first and outlives it.
    // QImage needs the device open for writing before save().
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString safeName(QString s)
{
    // Separators and dots become underscores, so a font name can neither lead into another folder
    // nor alter the extension: "Main 12/b" gives "Main_12_b". Letters of every script stay, since
    // the test is Unicode's.
    for (QChar& c : s)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return s;
}

// The images of the command line and the table it reads, which none of its
// files may be.
QStringList inputsOf(const cli::ParsedArgs& args)
{
    // The default table is listed even when the option was not given, because surveyRequest() may
    // have picked it up by itself.
    QStringList inputs = args.positional;
    inputs.append(args.value(QStringLiteral("table"), QString::fromLatin1(kDefaultTable)));
    return inputs;
}

int runDiff(const cli::ParsedArgs& args)
{
    // Sheets come first and the report last, and the result is the exit status. Trouble leaves as
    // an exception, which the handler in diffCommand() turns into a status of its own. Both image
    // paths must already be present in the positional arguments.
    auto request = surveyRequest<ops::DiffImagesRequest>(args);
    request.pathA = args.positional.at(0);
    request.pathB = args.positional.at(1);
    const ops::DiffImagesOutcome outcome = ops::diffImages(request);
    if (!outcome.done())
        throw Refusal(outcome.message.text(), outcome.details);
    const ImageDiff& diff = outcome.diff;
    // Without a difference the folder is not even created.
    if (args.has(QStringLiteral("png")) && diff.differ()) {
        const QString dir = args.value(QStringLiteral("png"));
        {
            // A folder made here goes with the sheets when the run is interrupted.
            const InterruptHold hold;
            // Asked before mkpath(), which also succeeds on a folder that is already there. Only a
            // folder made by this run may be registered for removal; one the user had must stay.
            const bool made = !QFileInfo::exists(dir);
            if (!QDir().mkpath(dir))
                throw Refusal(QStringLiteral("cannot create the folder %1").arg(dir));
            if (made)
                removeOnInterrupt(nativeName(QDir(dir).absolutePath()), true);
        }
        for (const VariantDiff& v : diff.variants) {
            std::int64_t leftOut = 0;
            const QImage sheet = ops::changedGlyphs(request, v, &leftOut);
            // A null image means there is no sheet to write for this variant.
            if (sheet.isNull())
                continue;
            // Font "Main 12" with variant 3 gives "Main_12-3.png". safeName() also replaces
            // percent signs, so the font cannot disturb the second placeholder.
            const QString name = QDir(dir).filePath(QStringLiteral("%1-%2.png").arg(safeName(v.font)).arg(v.number));
            // A refusal here ends the run before the report is printed.
            writeNewFile(name, pngOf(sheet), false, inputsOf(args));
            // The note goes to standard error and so stays out of the report. With 300 changes and
            // 44 left out it says 256 of the 300.
            if (leftOut > 0)
                printNote(QStringLiteral("%1 shows %2 of the %3 changed glyphs of %4 variant %5; %6 left out")
                              .arg(name)
                              .arg(v.changeCount - leftOut)
                              .arg(v.changeCount)
                              .arg(v.font)
                              .arg(v.number)
                              .arg(leftOut));
        }
    }
    if (args.has(QStringLiteral("json")))
        printOutBytes(imageDiffJson(diff));
    else
        printOut(imageDiffText(diff));
    // A report that did not get out must not read as "they differ".
    checkStdout();
    return diff.identical ? 0 : 1;
}

} // namespace

Command mapCommand()
{
    Command c;
    c.spec = mapSpec();
    c.needsGui = true;
    c.run = [](const cli::ParsedArgs& args) {
        // A refusal from this command is not caught here, unlike in diff, where the exit status
        // has to be chosen on the spot.
        auto request = surveyRequest<ops::MapImageRequest>(args);
        request.imagePath = args.positional.at(0);
        const ops::MapImageOutcome outcome = ops::mapImage(request);
        if (!outcome.done())
            throw Refusal(outcome.message.text(), outcome.details);
        const ImageMap& map = outcome.map;
        if (args.has(QStringLiteral("output"))) {
            // The fonts have to be settled before imageMapPng() draws. The very text the picture
            // will show is tested, and the system fonts are brought in only when the carried ones
            // cannot draw it.
            if (!carriedFontsDraw(imageMapPictureText(map)))
                useSystemFonts();
            // Written ahead of the report, so a refused output file leaves no report behind it.
            writeNewFile(args.value(QStringLiteral("output")), imageMapPng(map), false, inputsOf(args));
        }
        if (args.has(QStringLiteral("json")))
            printOutBytes(imageMapJson(map));
        else
            printOut(imageMapText(map));
    };
    return c;
}

Command diffCommand()
{
    Command c;
    c.spec = diffSpec();
    c.needsGui = true;
    // As diff and cmp: trouble is 2, which leaves 1 for "they differ".
    c.runStatus = [](const cli::ParsedArgs& args) {
        // An exception stopped here gets no further handling, so each handler prints the command's
        // name itself and returns the status.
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
