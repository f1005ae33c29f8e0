#include "base/CodePage.h"
#include "base/FileAccess.h"
#include "image/FlashOutput.h"
#include "interchange/StringsTransfer.h"
#include "interchange/TableFile.h"
#include "srec/SRecordWriter.h"
#include "strings/StringTable.h"
#include "strings/TranslationTable.h"
#include "tool/Commands.h"
#include "tool/Output.h"

#include <QFileInfo>

namespace orvane::tool {

using cli::OptionSpec;
using cli::Refusal;

namespace {

TranslationTable loadTable(const QString& path)
{
    TranslationTable table;
    const std::int32_t result = table.load(path);
    if (result == kTableLoaded) {
        // Code 00 ends a string: an entry that makes a 00 of another code, or
        // another code of a 00, moves where the strings it touches end.
        QStringList zeroEntries;
        const auto& entries = table.entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const TranslationEntry& e = entries[i];
            if ((e.Direction & (kBothWays | kDesktopToPhoneOnly | kPhoneToDesktopOnly)) == 0 ||
                (e.PhoneCode != 0 && e.DesktopCode != 0) || e.PhoneCode == e.DesktopCode)
                continue;
            zeroEntries.append(QStringLiteral("entry %1 (phone %2, desktop %3)")
                                   .arg(i + 1)
                                   .arg(hexByte(e.PhoneCode), hexByte(e.DesktopCode)));
        }
        if (!zeroEntries.isEmpty())
            printNote(QStringLiteral("translation table %1: %2 map a code to or from 00, the end of a string, so "
                                     "the strings they touch end elsewhere")
                          .arg(path, zeroEntries.join(QStringLiteral(", "))));
        return table;
    }
    if (result == kTableCannotOpen) {
        // Opened once more only to say why it failed.
        const WholeFile probe = readRegularFile(path, 0);
        const QString why = probe.error.notRegular       ? QStringLiteral("not a regular file")
                            : probe.error.text.isEmpty() ? QStringLiteral("cannot be opened")
                                                         : probe.error.text;
        throw Refusal(QStringLiteral("cannot open translation table %1: %2").arg(path, why));
    }
    if (result == kTableNoMemory)
        throw Refusal(QStringLiteral("translation table %1: not enough memory for its entries").arg(path));
    throw Refusal(QStringLiteral("%1 is not a translation table: it must begin with \"TMBK\" and a 12-byte header "
                                 "and hold as many entries as its count says")
                      .arg(path));
}

struct TableArea {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

TableArea areaOf(const cli::ParsedArgs& args)
{
    // Offsets of string slots are signed 32-bit numbers in the editor.
    TableArea a;
    a.start = static_cast<std::uint32_t>(args.number(QStringLiteral("start"), kDefaultStringStart, INT32_MAX));
    a.end = static_cast<std::uint32_t>(args.number(QStringLiteral("end"), kDefaultStringEnd, INT32_MAX));
    if (a.end <= a.start)
        throw cli::UsageError(
            QStringLiteral("the end offset %1 must lie above the start offset %2").arg(hex(a.end), hex(a.start)));
    return a;
}

std::vector<StringSlot> scanImage(FirmwareImage& image, const TableArea& area, const TranslationTable& table)
{
    const StringAreaRead read = ReadStringArea(image, area.start, area.end);
    if (!read.status.ok()) {
        const QString why = read.status.file.notRegular ? QStringLiteral("not a regular file") : read.status.file.text;
        throw Refusal(QStringLiteral("cannot open image %1: %2").arg(image.path(), why));
    }
    if (read.bytes.isEmpty())
        throw Refusal(
            QStringLiteral("image %1 holds no bytes at the string table offset %2").arg(image.path(), hex(area.start)));
    return ScanStringTable(Bytes(reinterpret_cast<const std::uint8_t*>(read.bytes.constData()),
                                 static_cast<std::size_t>(read.bytes.size())),
                           static_cast<std::int32_t>(area.start), table);
}

using transfer::Format;

Format formatOf(const cli::ParsedArgs& args, const QString& path)
{
    const QString given = args.value(QStringLiteral("format"));
    if (given == QLatin1String("po"))
        return Format::Po;
    if (given == QLatin1String("csv"))
        return Format::Csv;
    if (!given.isEmpty())
        throw cli::UsageError(QStringLiteral("--format must be po or csv, not '%1'").arg(given));
    return transfer::formatByExtension(path);
}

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
    c.spec.minPositional = c.spec.maxPositional = 1;
    c.run = [](const cli::ParsedArgs& args) {
        const QString image = args.positional.at(0);
        if (!args.has(QStringLiteral("output")))
            throw cli::UsageError(QStringLiteral("-o OUT is required"));
        const QString out = args.value(QStringLiteral("output"));
        const Format format = formatOf(args, out);
        const TableArea area = areaOf(args);
        const TranslationTable table =
            loadTable(args.value(QStringLiteral("table"), QString::fromLatin1(kDefaultTable)));
        FirmwareImage file(image);
        const std::vector<StringSlot> tableSlots = scanImage(file, area, table);

        const transfer::ExportFile exported = transfer::exportStrings(
            tableSlots, format, {area.start, area.end}, QFileInfo(image).fileName(),
            args.value(QStringLiteral("language"), QStringLiteral("ru")), QStringLiteral("orvane-tool"),
            args.has(QStringLiteral("offset-contexts")) ? transfer::PoKeys::Offsets : transfer::PoKeys::Text);
        if (!exported.separatorAt.isEmpty())
            printErr(QStringLiteral("orvane-tool: note: the strings at %1 hold the code 04, which gettext's tools "
                                    "refuse (this tool reads them back); --format csv carries them for other tools\n")
                         .arg(exported.separatorAt.join(QStringLiteral(", "))));
        writeNewFile(out, exported.content, args.has(QStringLiteral("force")));
    };
    return c;
}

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
    c.spec.minPositional = c.spec.maxPositional = 2;
    c.run = [](const cli::ParsedArgs& args) {
        const QString image = args.positional.at(0);
        const QString in = args.positional.at(1);
        if (!args.has(QStringLiteral("srec")))
            throw cli::UsageError(QStringLiteral("--srec OUT.s3 is required"));
        const QString srecPath = args.value(QStringLiteral("srec"));
        const Format format = formatOf(args, in);
        const TableArea area = areaOf(args);
        const TranslationTable table =
            loadTable(args.value(QStringLiteral("table"), QString::fromLatin1(kDefaultTable)));
        const transfer::TranslationsRead read =
            transfer::readTranslations(readInputFile(in, QStringLiteral("file")), in, format);
        if (read.refusal.refused())
            throw Refusal(read.refusal.text, read.refusal.lines);
        const std::vector<transfer::Translation>& translations = read.translations;
        const qsizetype fuzzySkipped = read.fuzzySkipped;
        FirmwareImage file(image);
        const std::vector<StringSlot> tableSlots = scanImage(file, area, table);

        const transfer::TranslationsApplied applied =
            transfer::applyTranslations(tableSlots, translations, table, in, {area.start, area.end});
        if (applied.refusal.refused())
            throw Refusal(applied.refusal.text, applied.refusal.lines);
        for (const QStringList* lines :
             {&applied.notes, &applied.unmatched, &applied.changed, &applied.conflicting, &applied.translatedBefore})
            for (const QString& line : *lines)
                printNote(line);
        const std::vector<StringSlotText>& rows = applied.rows;
        const QByteArray block = BuildStringBlock(rows, table);
        const bool updateImage = !args.has(QStringLiteral("no-image"));
        const FlashOutcome outcome = writeFlashOutput(updateImage, file, {Patch{area.start, block}}, srecPath,
                                                      args.has(QStringLiteral("force")));
        if (!outcome.ok())
            throw Refusal(outcome.englishMessage());
        QStringList left;
        const auto count = [&](qsizetype n, const char* one, const char* many) {
            if (n > 0)
                left.append(n == 1 ? QString::fromLatin1(one) : QString::fromLatin1(many).arg(n));
        };
        count(fuzzySkipped, "1 fuzzy entry skipped", "%1 fuzzy entries skipped");
        count(applied.unmatched.size(), "1 entry for no string", "%1 entries for no string");
        count(applied.changed.size(), "1 string changed in this build left as it is",
              "%1 strings changed in this build left as they are");
        count(applied.conflicting.size(), "1 string translated differently left as it is",
              "%1 strings translated differently left as they are");
        count(applied.translatedBefore.size(), "1 string translated before", "%1 strings translated before");
        printOut(QStringLiteral("%1 of %2 strings translated%7; %3 bytes at %4 written to %5%6\n")
                     .arg(applied.translated.size())
                     .arg(tableSlots.size())
                     .arg(block.size())
                     .arg(hex(area.start), srecPath, updateImage ? QStringLiteral(" and ") + image : QString(),
                          left.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(left.join(QStringLiteral(", ")))));
    };
    return c;
}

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
        const TranslationTable table = loadTable(args.positional.at(0));
        std::array<std::uint8_t, 256> desktop{};
        for (int code = 0; code < 256; ++code)
            desktop[static_cast<std::size_t>(code)] = table.phoneToDesktop(static_cast<std::uint8_t>(code));
        writeNewFile(args.value(QStringLiteral("output")), tableFileText(desktop), args.has(QStringLiteral("force")));
    };
    return c;
}

} // namespace orvane::tool
