/*
 * Makes a PO or CSV file from the session's strings, or a hex editor's table file from a
 * translation table. Both exports build their content in memory first and then share one writing
 * step, which checks the path against the files read, writes, and turns a failure into a refusal.
 * The success message is set after that step, so a refusal's own message survives.
 */
#include "operations/ExportTranslations.h"

#include "interchange/StringsTransfer.h"
#include "interchange/TableFile.h"
#include "operations/ReadStrings.h"
#include "operations/WriteGuard.h"

#include <QFileInfo>

#include <array>

namespace orvane::ops {

namespace {

// Writes the content as a new file (or in place of the old one), or only keeps
// it when there is no file to write.
void writeOut(ExportOutcome& out, const QString& path, bool replace, const QStringList& inputs)
{
    // The outcome keeps its status, so the caller goes on as after a successful write, with the
    // content filled in and no file listed as written.
    if (path.isEmpty())
        return;
    // Checked before the file is touched and without regard to `replace`, since replacing an input
    // would destroy what was read.
    if (Outcome same = checkOutputsAreNotInputs({path}, inputs); !same.done()) {
        // Assigns just the base part, so the content and row count already in `out` stay.
        static_cast<Outcome&>(out) = std::move(same);
        return;
    }
    out.created = replace ? replaceFileWith(path, out.content) : createNewFileWith(path, out.content);
    if (out.created.result == CreateResult::Written) {
        out.written.append(path);
        return;
    }
    out.status = OutcomeStatus::Refused;
    const QString why = out.created.error.uiMessage(path);
    // The branches choose the wording by how far the write got and whether an older file was at
    // stake; the path and the reason are filled in once, after them.
    if (out.created.result == CreateResult::CreateFailed)
        out.message = Message("orvane::ops::ExportTranslations",
                              QT_TRANSLATE_NOOP("orvane::ops::ExportTranslations", "Файл %1 не создан: %2"));
    else if (replace)
        out.message = Message(
            "orvane::ops::ExportTranslations",
            QT_TRANSLATE_NOOP("orvane::ops::ExportTranslations", "Файл %1 не записан: %2 (прежний файл не изменён)"));
    else
        out.message =
            Message("orvane::ops::ExportTranslations",
                    QT_TRANSLATE_NOOP("orvane::ops::ExportTranslations", "Файл %1 не записан: %2 (файл удалён)"));
    out.message.arg(path).arg(why);
}

} // namespace

ExportTranslationsOutcome exportTranslations(const StringSession& session, const ExportTranslationsRequest& request)
{
    ExportTranslationsOutcome out;
    if (const Outcome none = requireStrings(session); !none.done()) {
        static_cast<Outcome&>(out) = none;
        return out;
    }
    // Slots follow the order of the session's records, edits included, because the records are
    // taken as they stand now.
    std::vector<StringSlot> tableSlots;
    tableSlots.reserve(session.strings.records().size());
    for (const StringRecord& r : session.strings.records())
        tableSlots.push_back(StringSlot{r.Offset, r.Len, r.DATA1Bytes, r.Unterminated});
    // An explicit format wins over the file name. With ByExtension and an empty path there is no
    // ".csv" ending, so standard output gets PO.
    const transfer::Format format = request.format == TranslationFormat::Po ? transfer::Format::Po
                                    : request.format == TranslationFormat::Csv
                                        ? transfer::Format::Csv
                                        : transfer::formatByExtension(request.path);
    const transfer::TableArea area{static_cast<std::uint32_t>(session.StringTableOffset),
                                   static_cast<std::uint32_t>(session.StringTableEnd)};
    transfer::ExportFile file = transfer::exportStrings(
        tableSlots, format, area, QFileInfo(session.LoadedImage.path()).fileName(), request.language, request.generator,
        request.offsetContexts ? transfer::PoKeys::Offsets : transfer::PoKeys::Text);
    out.content = std::move(file.content);
    out.separatorAt = file.separatorAt;
    // Counts slots, not PO entries: three slots sharing one text give 3 here, though a file keyed
    // by text holds one entry for them.
    out.rows = static_cast<int>(tableSlots.size());
    QStringList inputs = request.inputs;
    inputs.prepend(session.LoadedImage.path());
    writeOut(out, request.path, request.replace, inputs);
    // Leaves before the success message below could overwrite the refusal.
    if (!out.done())
        return out;
    out.message = Message("orvane::ops::ExportTranslations",
                          QT_TRANSLATE_NOOP("orvane::ops::ExportTranslations", "Строк выгружено: %1"));
    out.message.arg(out.rows);
    // This list is empty for CSV, so the note appears for PO alone. It does not change the status:
    // the export has already succeeded.
    if (!out.separatorAt.isEmpty()) {
        Message note("orvane::ops::ExportTranslations",
                     QT_TRANSLATE_NOOP("orvane::ops::ExportTranslations",
                                       "Строки по адресам %1 содержат код 04, который программы gettext не "
                                       "принимают (этот редактор и orvane-tool читают его). Формат CSV передаёт "
                                       "их для других программ."));
        note.arg(out.separatorAt.join(QStringLiteral(", ")));
        out.notes.push_back(std::move(note));
    }
    return out;
}

ExportOutcome exportTableFile(const TranslationTable& table, const QString& path, bool replace,
                              const QStringList& inputs)
{
    ExportOutcome out;
    std::array<std::uint8_t, 256> desktop{};
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
    // loop. Code 00 is filled in too, so that the array can be indexed by phone code directly.
    for (int code = 0; code < 256; ++code)
        desktop[static_cast<std::size_t>(code)] = table.phoneToDesktop(static_cast<std::uint8_t>(code));
    out.content = tableFileText(desktop);
    out.rows = 255;
    writeOut(out, path, replace, inputs);
    // On a refusal the message from the writing step is kept.
    if (out.done()) {
        out.message = Message("orvane::ops::ExportTranslations",
                              QT_TRANSLATE_NOOP("orvane::ops::ExportTranslations",
                                                "Таблица перекодировки записана для шестнадцатеричного редактора"));
    }
    return out;
}

} // namespace orvane::ops
