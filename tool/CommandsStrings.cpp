/*
 * Joins the command line to the string operations through three commands: one exports an image's
 * string table for translation, one imports translations back, and one writes a translation table
 * as a text table. The handlers check their options first, then load the translation table. The
 * two string commands read the image's string area into a local StringSession, which the
 * operations then share. Import reads, applies the translations and writes through that one
 * session, so those steps must keep their order. Bad arguments leave as UsageError, and files or
 * contents that can't be used as Refusal.
 */
#include "operations/ExportTranslations.h"
#include "operations/ImportTranslations.h"
#include "operations/ReadStrings.h"
#include "operations/WriteStrings.h"
#include "tool/Commands.h"
#include "tool/Output.h"

namespace orvane::tool {

using cli::OptionSpec;
using cli::Refusal;

// The words below are the English of the operations' messages, kept here
// until the tool prints those messages through its translation.
namespace {

// Turns the loader's failure code into a Refusal, so callers get a table only from a load that
// reported None. The switch has no default: a new failure value without its own case would fall
// through to the code below and its table would be returned as if it had loaded.
TranslationTable loadTable(const QString& path)
{
    ops::TableLoadOutcome loaded = ops::loadTranslationTable(path);
    switch (loaded.failure) {
    case ops::TableLoadFailure::None: break;
    case ops::TableLoadFailure::CannotOpen:
        // The reason is picked in order: not a regular file, then the loader's own text, then a
        // fixed phrase so the message never ends in an empty reason. Path and reason go into one
        // arg call, which fills both places in a single pass, so a percent sign in the path is not
        // taken for a placeholder.
        throw Refusal(QStringLiteral("cannot open translation table %1: %2")
                          .arg(path, loaded.notRegular      ? QStringLiteral("not a regular file")
                                     : loaded.why.isEmpty() ? QStringLiteral("cannot be opened")
                                                            : loaded.why));
    case ops::TableLoadFailure::NoMemory:
        throw Refusal(QStringLiteral("translation table %1: not enough memory for its entries").arg(path));
    case ops::TableLoadFailure::NotATable:
        throw Refusal(QStringLiteral("%1 is not a translation table: it must begin with \"TMBK\" and a 12-byte "
                                     "header and hold as many entries as its count says")
                          .arg(path));
    }
    // Code 00 ends a string: an entry that makes a 00 of another code, or
    // another code of a 00, moves where the strings it touches end.
    QStringList zeroEntries;
    for (const ops::ZeroCodeEntry& e : loaded.zeroEntries)
        zeroEntries.append(
            QStringLiteral("entry %1 (phone %2, desktop %3)").arg(e.number).arg(hexByte(e.phone), hexByte(e.desktop)));
    // Entries touching 00 are a warning, not a failure: they are joined into one note and the
    // table is still returned with them in it.
    if (!zeroEntries.isEmpty())
        printNote(QStringLiteral("translation table %1: %2 map a code to or from 00, the end of a string, so "
                                 "the strings they touch end elsewhere")
                      .arg(path, zeroEntries.join(QStringLiteral(", "))));
    // The table is a member of a local object, which a plain return would copy, so the move is
    // spelled out.
    return std::move(loaded.table);
}

// The string table's bounds as offsets into the image. areaOf fills it and guarantees that end
// lies above start; a default one, 0 to 0, does not keep that rule.
struct TableArea {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

TableArea areaOf(const cli::ParsedArgs& args)
{
    // Offsets of string slots are signed 32-bit numbers in the editor.
    TableArea a;
    // The INT32_MAX limit handed to number() is what lets the narrowing cast keep the whole value;
    // a higher limit here would need a wider field.
    a.start = static_cast<std::uint32_t>(args.number(QStringLiteral("start"), kDefaultStringStart, INT32_MAX));
    a.end = static_cast<std::uint32_t>(args.number(QStringLiteral("end"), kDefaultStringEnd, INT32_MAX));
    // Each bound falls back to its default separately, so one option alone can fail here: --start
    // 0x230000 without --end is refused, since the end stays at the 0x229A30 the help names. Equal
    // bounds are refused too.
    if (a.end <= a.start)
        throw cli::UsageError(
            QStringLiteral("the end offset %1 must lie above the start offset %2").arg(hex(a.end), hex(a.start)));
    return a;
}

// The string table of `image` into the session, as the string editor's
// "Прочесть" reads it, through the table given by --table.
void readTable(StringSession& session, const cli::ParsedArgs& args, const QString& image)
{
    // Comes before the table and the image are opened, so bad offsets are reported as bad usage
    // whatever state the files are in.
    const TableArea area = areaOf(args);
    // The table has to be in the session before readStrings runs, because the request below
    // carries only the image path and the two offsets.
    session.LoadedTranslationTable = loadTable(args.value(QStringLiteral("table"), QString::fromLatin1(kDefaultTable)));
    // A fresh session holds no edits, so nothing is asked.
    ops::FixedAnswers nobody(false);
    const ops::ReadStringsOutcome read = ops::readStrings(session, {image, area.start, area.end}, nobody);
    // Tested before refused() because this case brings its own finished message, while the next
    // one builds its text from imageError.
    if (read.areaTooLarge)
        throw Refusal(read.message.text());
    if (read.refused())
        throw Refusal(
            QStringLiteral("cannot open image %1: %2")
                .arg(image, read.imageError.notRegular ? QStringLiteral("not a regular file") : read.imageError.text));
    // A read that was not refused can still give no bytes, as with an image that ends before the
    // start offset. Stopping here keeps an export from producing a file without strings and an
    // import from working on an empty table.
    if (read.bytesRead == 0)
        throw Refusal(
            QStringLiteral("image %1 holds no bytes at the string table offset %2").arg(image, hex(area.start)));
}

// Matches the exact lower-case words, so "PO" is bad usage. An absent or empty value leaves the
// choice to the operation, by the file's extension. Both string commands call this before reading
// any file.
ops::TranslationFormat formatOf(const cli::ParsedArgs& args)
{
    const QString given = args.value(QStringLiteral("format"));
    if (given == QLatin1String("po"))
        return ops::TranslationFormat::Po;
    if (given == QLatin1String("csv"))
        return ops::TranslationFormat::Csv;
    if (!given.isEmpty())
        throw cli::UsageError(QStringLiteral("--format must be po or csv, not '%1'").arg(given));
    return ops::TranslationFormat::ByExtension;
}

// Must give the same path and default that readTable loads from. The commands list this path among
// their inputs, and if the two differed, the table actually in use would not be the one listed.
QString tablePathOf(const cli::ParsedArgs& args)
{
    return args.value(QStringLiteral("table"), QString::fromLatin1(kDefaultTable));
}

// An export's file: made by the operation, or printed here for "-", which
// may be none of `inputs` either.
void deliverExport(const ops::ExportOutcome& out, const QString& path, bool replace, const QStringList& inputs)
{
    // The callers pass the operation an empty path when the output is "-", so it has created no
    // file and its content is delivered from here.
    if (path == QLatin1String("-")) {
        writeNewFile(path, out.content, false, inputs);
        return;
    }
    // refuseUnlessCreated goes first, with the replace flag, to speak for a file that could not be
    // created. If it returns, the failure lies elsewhere and the operation's own message and
    // details are thrown.
    if (!out.done()) {
        refuseUnlessCreated(path, out.created, replace);
        throw Refusal(out.message.text(), out.details);
    }
}

// Shared by the two string commands so that their options stay alike. An empty second field means
// no one-letter form, and the third says whether a value follows. The defaults named in the help
// texts are typed out by hand and do not follow kDefaultTable, kDefaultStringStart and
// kDefaultStringEnd, so a change to those constants has to be repeated here.
const OptionSpec kTableOption{QStringLiteral("table"),
                              {},
                              true,
                              QStringLiteral("T"),
                              QStringLiteral("translation table (default ./RussianUPLowerS100.tra)")};
const OptionSpec kStartOption{QStringLiteral("start"),
                              {},
                              true,
                              QStringLiteral("N"),
                              QStringLiteral("start offset of the string table (default 0x227670)")};
const OptionSpec kEndOption{QStringLiteral("end"),
                            {},
                            true,
                            QStringLiteral("N"),
                            QStringLiteral("end offset of the string table (default 0x229A30)")};
const OptionSpec kFormatOption{QStringLiteral("format"),
                               {},
                               true,
                               QStringLiteral("po|csv"),
                               QStringLiteral("file format (default: by the file's extension, else po)")};

} // namespace

// The run handler settles output and format, reads the image into a fresh session, lets
// exportTranslations build the file, and leaves printing or reporting to deliverExport. It never
// calls writeStrings, so the image is only read.
Command exportStringsCommand()
{
    Command c;
    c.spec.name = QStringLiteral("export-strings");
    c.spec.synopsis =
        QStringLiteral("IMAGE -o OUT.po [--table T] [--start N] [--end N] [--format po|csv] [--language LL] "
                       "[--offset-contexts]");
    c.spec.summary = QStringLiteral("write the string table as a PO or CSV file for translation");
    c.spec.description =
        QStringLiteral("Reads the string table between --start and --end as the string editor does, through the\n"
                       "translation table and Windows-1251, and writes it in UTF-8. PO: one entry per distinct\n"
                       "text, msgid the text, msgstr empty, every offset where it stands a \"#:\" reference,\n"
                       "\"#. max N bytes\" the room of its smallest slot; slots of empty text have no entry.\n"
                       "Keyed by the text, the file carries its translations to other builds with msgmerge.\n"
                       "--offset-contexts writes one entry per slot with its offset as msgctxt, as earlier\n"
                       "versions did (a text may then be translated differently in each slot).\n"
                       "CSV (RFC 4180): offset, max bytes, text, translation, after a header row, one record\n"
                       "per slot.\n"
                       "OUT must not exist yet (--force replaces it); '-' writes to standard output.");
    c.spec.options = {
        {QStringLiteral("output"), QChar('o'), true, QStringLiteral("OUT"), QStringLiteral("the file to create")},
        kTableOption,
        kStartOption,
        kEndOption,
        kFormatOption,
        {QStringLiteral("language"),
         {},
         true,
         QStringLiteral("LL"),
         QStringLiteral("the PO file's Language field (default ru)")},
        {QStringLiteral("offset-contexts"),
         {},
         false,
         {},
         QStringLiteral("PO: one entry per slot, its offset as msgctxt (the earlier form)")},
        forceOption(),
    };
    // Exactly one positional argument is asked for, which is what positional.at(0) in the handler
    // relies on.
    c.spec.minPositional = c.spec.maxPositional = 1;
    c.run = [](const cli::ParsedArgs& args) {
        const QString image = args.positional.at(0);
        // The option list can't mark an option as required, so the handler tests for it before
        // anything is read.
        if (!args.has(QStringLiteral("output")))
            throw cli::UsageError(QStringLiteral("-o OUT is required"));
        const QString out = args.value(QStringLiteral("output"));
        const bool force = args.has(QStringLiteral("force"));
        ops::ExportTranslationsRequest request;
        request.format = formatOf(args);
        StringSession session;
        readTable(session, args, image);

        // An empty path asks for the content back instead of a file; deliverExport then prints it.
        request.path = out == QLatin1String("-") ? QString() : out;
        request.language = args.value(QStringLiteral("language"), QStringLiteral("ru"));
        request.generator = QStringLiteral("orvane-tool");
        request.replace = force;
        request.offsetContexts = args.has(QStringLiteral("offset-contexts"));
        request.inputs = {tablePathOf(args)};
        const ops::ExportTranslationsOutcome exported = ops::exportTranslations(session, request);
        // Only a note, and the export goes on. It goes to the error stream so that it can't mix
        // with a PO or CSV file written to standard output.
        if (!exported.separatorAt.isEmpty())
            printErr(QStringLiteral("orvane-tool: note: the strings at %1 hold the code 04, which gettext's tools "
                                    "refuse (this tool reads them back); --format csv carries them for other tools\n")
                         .arg(exported.separatorAt.join(QStringLiteral(", "))));
        deliverExport(exported, out, force, {image, tablePathOf(args)});
    };
    return c;
}

// The handler makes all its checks and applies the translations in memory before writeStrings, the
// one step that writes the image and the S-record file. A refusal before that step leaves both
// untouched.
Command importStringsCommand()
{
    Command c;
    c.spec.name = QStringLiteral("import-strings");
    c.spec.synopsis = QStringLiteral("IMAGE IN.po|IN.csv --srec OUT.s3 [--table T] [--start N] [--end N] [--no-image]");
    c.spec.summary = QStringLiteral("write translations from a PO or CSV file into the string table");
    c.spec.description = QStringLiteral(
        "Every entry with a non-empty translation replaces the text of its slots: the slots it names\n"
        "(msgctxt, \"#:\" references or the CSV offset) that still hold its source text, else every\n"
        "slot of the table that holds it; an entry without msgctxt or CSV offset also goes into every\n"
        "other slot of its text that no entry names. So a file made from another build, whose strings\n"
        "stand elsewhere, goes where its texts are now. Entries whose text no slot holds, strings\n"
        "changed since (where the entry's offset lies now), texts that entries translate in\n"
        "different ways and strings that hold their translation already are listed as notes and\n"
        "left as they are.\n"
        "Then the whole table is written as the string editor writes it: into IMAGE (unless\n"
        "--no-image) and as the S-record file OUT.s3, which must not exist yet (--force replaces it). The import is\n"
        "refused as a whole, listing every offending entry, when a msgctxt or CSV offset is no\n"
        "offset, two entries name one slot, a translation is longer than one of its slots, or a\n"
        "character has no Windows-1251 code or becomes the phone code 00 through the table, or none\n"
        "of the translations goes into a slot (a file imported already, or one of another table); a\n"
        "character that reads back as another one is written with a note. A CSV file begins with\n"
        "the header row export-strings writes, separated by ',' or ';'.\n"
        "Fuzzy PO entries are left out and counted; a plural entry refuses the import. IN '-' reads\n"
        "standard input (PO unless --format csv).");
    c.spec.options = {
        {QStringLiteral("srec"), {}, true, QStringLiteral("OUT.s3"), QStringLiteral("the S-record file to create")},
        kTableOption,
        kStartOption,
        kEndOption,
        kFormatOption,
        {QStringLiteral("no-image"), {}, false, {}, QStringLiteral("leave IMAGE as it is; write only OUT.s3")},
        forceOption(),
    };
    // The handler reads positional 0 as the image and 1 as the translation file, so both must be
    // present.
    c.spec.minPositional = c.spec.maxPositional = 2;
    c.run = [](const cli::ParsedArgs& args) {
        const QString image = args.positional.at(0);
        const QString in = args.positional.at(1);
        if (!args.has(QStringLiteral("srec")))
            throw cli::UsageError(QStringLiteral("--srec OUT.s3 is required"));
        const QString srecPath = args.value(QStringLiteral("srec"));
        // Done before any reading, because --force permits replacing an existing file: with --srec
        // naming IN.po, the translations themselves would be overwritten.
        refuseOutputsAmongInputs({srecPath}, {image, in, tablePathOf(args)});
        ops::ImportTranslationsRequest request;
        request.path = in;
        request.format = formatOf(args);
        areaOf(args); // bad offsets are bad usage, found before any file is read
        // Standard input has no path the operation could open, so its content is read here and
        // handed over. For a named file the content stays unset and the operation goes by
        // request.path.
        if (in == QLatin1String("-"))
            request.content = readInputFile(in, QStringLiteral("file"));
        StringSession session;
        readTable(session, args, image);

        const ops::ImportTranslationsOutcome imported = ops::importTranslations(session, request);
        // The three texts differ in where the path comes from: the message for a file that isn't
        // regular is used without adding the path, while the other two put it in front of the
        // reason.
        if (imported.fileUnread)
            throw Refusal(imported.fileError.notRegular
                              ? QStringLiteral("cannot open file %1").arg(imported.fileError.message(in).text())
                          : imported.fileError.limit > 0
                              ? QStringLiteral("cannot read file %1: %2").arg(in, imported.fileError.message(in).text())
                              : QStringLiteral("cannot open file %1: %2").arg(in, imported.fileError.text));
        // The import is all or nothing: one offending entry ends the command here, with the
        // details listing the entries, before anything is written.
        if (!imported.done())
            throw Refusal(imported.reason, imported.details);
        for (const Message& note : imported.notes)
            printNote(note.text());
        // Loops over pointers so that the four lists are not copied. They are printed before the
        // write, so the user sees them even if the write is then refused.
        for (const QStringList* lines :
             {&imported.unmatched, &imported.changedInBuild, &imported.conflicting, &imported.translatedBefore})
            for (const QString& line : *lines)
                printNote(line);

        // Writes from the session that importTranslations has just changed; a freshly read one
        // would put the old strings back.
        ops::WriteStringsRequest write;
        write.imagePath = image;
        write.delivery.sRecordPath = srecPath;
        write.delivery.updateImage = !args.has(QStringLiteral("no-image"));
        write.delivery.replaceSRecord = args.has(QStringLiteral("force"));
        write.delivery.inputs = {tablePathOf(args)};
        // "-" stands for standard input and is no file an output could collide with, so only a
        // real path joins the inputs.
        if (in != QLatin1String("-"))
            write.delivery.inputs.append(in);
        const ops::WriteStringsOutcome written = ops::writeStrings(session, write);
        // A flash error is the more specific cause, so its message is preferred; the general one
        // is used when flash itself is ok.
        if (!written.done())
            throw Refusal(written.flash.ok() ? written.message.text() : written.flash.message().text(),
                          written.details);
        QStringList left;
        // Adds one phrase to the closing line and nothing for zero. The singular text has no
        // placeholder: 1 gives "1 fuzzy entry skipped", 3 gives "3 fuzzy entries skipped".
        const auto count = [&](qsizetype n, const char* one, const char* many) {
            if (n > 0)
                left.append(n == 1 ? QString::fromLatin1(one) : QString::fromLatin1(many).arg(n));
        };
        count(imported.fuzzySkipped, "1 fuzzy entry skipped", "%1 fuzzy entries skipped");
        count(imported.unmatched.size(), "1 entry for no string", "%1 entries for no string");
        count(imported.changedInBuild.size(), "1 string changed in this build left as it is",
              "%1 strings changed in this build left as they are");
        count(imported.conflicting.size(), "1 string translated differently left as it is",
              "%1 strings translated differently left as they are");
        count(imported.translatedBefore.size(), "1 string translated before", "%1 strings translated before");
        // arg() fills the lowest-numbered place left, so the numbers take %1 to %3 and the last
        // call takes %4 to %7 in its own order. That is how the skipped counts, passed last, land
        // early in the sentence: "5 of 9 strings translated (1 fuzzy entry skipped); ...". The
        // last two are empty when the image was not updated or nothing was left out.
        printOut(QStringLiteral("%1 of %2 strings translated%7; %3 bytes at %4 written to %5%6\n")
                     .arg(imported.translated)
                     .arg(imported.rows)
                     .arg(written.blockBytes)
                     .arg(hex(written.offset), srecPath,
                          written.imageUpdated ? QStringLiteral(" and ") + image : QString(),
                          left.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(left.join(QStringLiteral(", ")))));
    };
    return c;
}

// Needs no image and no session, just the table. As an example of its output, a code 41 that the
// table does not map stands for itself and gives the line "41=A".
Command exportTableCommand()
{
    Command c;
    c.spec.name = QStringLiteral("export-table");
    c.spec.synopsis = QStringLiteral("T.tra -o T.tbl");
    c.spec.summary = QStringLiteral("write a translation table as a hex editor's table file");
    c.spec.description =
        QStringLiteral("Writes one line \"XX=character\" (UTF-8) for every phone code from 01 to FF whose\n"
                       "character, read through the table and Windows-1251 as the string editor reads it, is\n"
                       "printable; codes the table does not map stand for themselves. T.tbl must not exist\n"
                       "yet; '-' writes to standard output.");
    c.spec.options = {
        {QStringLiteral("output"), QChar('o'), true, QStringLiteral("T.tbl"), QStringLiteral("the file to create")},
        forceOption(),
    };
    c.spec.minPositional = c.spec.maxPositional = 1;
    c.run = [](const cli::ParsedArgs& args) {
        if (!args.has(QStringLiteral("output")))
            throw cli::UsageError(QStringLiteral("-o T.tbl is required"));
        const QString out = args.value(QStringLiteral("output"));
        const bool force = args.has(QStringLiteral("force"));
        const QString tablePath = args.positional.at(0);
        // Goes through the same loader as the string commands, so a damaged table is refused with
        // the same words and entries touching 00 bring the same note.
        const TranslationTable table = loadTable(tablePath);
        deliverExport(ops::exportTableFile(table, out == QLatin1String("-") ? QString() : out, force, {tablePath}), out,
                      force, {tablePath});
    };
    return c;
}

} // namespace orvane::tool
