/*
 * Takes a translation file into the session's list in two halves. Everything up to
 * applyTranslations only reads and checks, working on a copy of the list's texts; the list itself
 * is edited only after both the file and its entries have passed. The results come back under the
 * same indices as the list's rows, which is what ties the two halves together. The strings must
 * have been read into the session beforehand, or requireStrings refuses.
 */
#include "operations/ImportTranslations.h"

#include "base/CodePage.h"
#include "base/EditRecorder.h"
#include "interchange/StringsTransfer.h"
#include "operations/ReadStrings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orvane::ops {

namespace {

transfer::Format formatOf(TranslationFormat format, const QString& path)
{
    switch (format) {
    case TranslationFormat::Po: return transfer::Format::Po;
    case TranslationFormat::Csv: return transfer::Format::Csv;
    case TranslationFormat::ByExtension: break;
    }
    // ByExtension leaves the switch to get here; an explicit Po or Csv wins over whatever the path
    // ends in.
    return transfer::formatByExtension(path);
}

// `reason` keeps the refusal's bare words, while `message` puts them after the sentence saying
// that no string was changed.
void refuse(ImportTranslationsOutcome& out, const transfer::Refusal& refusal)
{
    out.status = OutcomeStatus::Refused;
    out.reason = refusal.text;
    out.details = refusal.lines;
    out.message = Message(
        "orvane::ops::ImportTranslations",
        QT_TRANSLATE_NOOP("orvane::ops::ImportTranslations", "Перевод не внесён: ни одна строка не изменена.\n\n%1"));
    out.message.arg(refusal.text);
}

} // namespace

ImportTranslationsOutcome importTranslations(StringSession& session, const ImportTranslationsRequest& request)
{
    ImportTranslationsOutcome out;
    StringList& list = session.strings;
    // Filled before the first check, so refused outcomes also tell the size of the list.
    out.rows = list.recordCount();
    if (const Outcome none = requireStrings(session); !none.done()) {
        // Assigns only the Outcome part, which leaves the import's own fields, such as `rows`, as
        // they are.
        static_cast<Outcome&>(out) = none;
        return out;
    }

    QByteArray bytes;
    if (request.content) {
        bytes = *request.content;
    } else {
        WholeFile input = readRegularFile(request.path, kTranslationFileLimit);
        if (!input.ok) {
            out.status = OutcomeStatus::Refused;
            out.fileUnread = true;
            out.fileError = input.error;
            out.message = Message("orvane::ops::ImportTranslations",
                                  QT_TRANSLATE_NOOP("orvane::ops::ImportTranslations", "Файл %1 не прочитан: %2"));
            out.message.arg(request.path).arg(input.error.uiMessage(request.path));
            return out;
        }
        bytes = std::move(input.bytes);
    }

    const transfer::TranslationsRead read =
        transfer::readTranslations(bytes, request.path, formatOf(request.format, request.path));
    if (read.refusal.refused()) {
        refuse(out, read.refusal);
        return out;
    }
    // One slot per record in list order, so an index in the applied result is also a row of the
    // list. The slots carry DATA1Bytes, the current text, so edits made earlier in the session are
    // seen by the checks.
    std::vector<StringSlot> tableSlots;
    tableSlots.reserve(list.records().size());
    for (const StringRecord& r : list.records())
        tableSlots.push_back(StringSlot{r.Offset, r.Len, r.DATA1Bytes, r.Unterminated});
    const transfer::TableArea area{static_cast<std::uint32_t>(session.StringTableOffset),
                                   static_cast<std::uint32_t>(session.StringTableEnd)};
    const transfer::TranslationsApplied applied =
        transfer::applyTranslations(tableSlots, read.translations, session.LoadedTranslationTable, request.path, area);
    if (applied.refusal.refused()) {
        refuse(out, applied.refusal);
        return out;
    }

    {
        // The step lives for this block only, which gathers the edits of the loop into it and
        // closes it before the outcome is filled. Its label uses the bare file name: "work/ru.po"
        // gives "импорт ru.po".
        const EditRecorder::Step step(list, QCoreApplication::translate("orvane::ops::ImportTranslations", "импорт %1")
                                                .arg(QFileInfo(request.path).fileName()));
        for (const std::size_t index : applied.translated) {
            const QByteArray& text = applied.rows[index].Text;
            // A row that already holds the text is not edited and not counted: 10 translated with
            // 3 already equal gives `changed` 7.
            if (list.at(static_cast<int>(index)).DATA1Bytes == text)
                continue;
            list.editRow(static_cast<int>(index), [&](StringRecord& row) {
                // DATA1 is the decoded form of DATA1Bytes, so the two must be set together or the
                // text shown and the bytes held disagree.
                row.DATA1 = desktopToText(text);
                row.DATA1Bytes = text;
            });
            ++out.changed;
        }
    }
    out.translated = static_cast<int>(applied.translated.size());
    out.fuzzySkipped = read.fuzzySkipped;
    out.message = Message(
        "orvane::ops::ImportTranslations",
        QT_TRANSLATE_NOOP("orvane::ops::ImportTranslations", "Переведено строк: %1 из %2, изменено в списке: %3."));
    out.message.arg(out.translated).arg(out.rows).arg(out.changed);
    if (out.fuzzySkipped > 0) {
        out.fuzzyNote =
            Message("orvane::ops::ImportTranslations",
                    QT_TRANSLATE_NOOP("orvane::ops::ImportTranslations", "Неточных (fuzzy) переводов пропущено: %1."));
        out.fuzzyNote.arg(out.fuzzySkipped);
    }
    for (const QString& note : applied.notes)
        out.notes.push_back(Message::plain(note));
    out.unmatched = applied.unmatched;
    out.changedInBuild = applied.changed;
    out.conflicting = applied.conflicting;
    out.translatedBefore = applied.translatedBefore;
    return out;
}

} // namespace orvane::ops
