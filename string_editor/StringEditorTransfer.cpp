// The string editor's PO and CSV files: the rows sent out for translation and
// translations taken back, through the same checks as orvane-tool's
// export-strings and import-strings.
#include "string_editor/StringEditor.h"

#include "base/CodePage.h"
#include "base/EditHistory.h"
#include "base/FileAccess.h"
#include "interchange/StringsTransfer.h"
#include "widgets/MessageService.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace orvane {

namespace {

QString exportCaption() { return QCoreApplication::translate("orvane::TStringEditorForm", "Экспорт PO"); }

QString importCaption() { return QCoreApplication::translate("orvane::TStringEditorForm", "Импорт PO"); }

// A translation file larger than this is not one of a string table.
constexpr std::int64_t kTranslationFileLimit = 64 * 1024 * 1024;

// The rows as they stand, as the tableSlots the interchange code works on.
std::vector<StringSlot> slotsOf(const StringList& list)
{
    std::vector<StringSlot> out;
    out.reserve(list.records().size());
    for (const StringRecord& r : list.records())
        out.push_back(StringSlot{r.Offset, r.Len, r.DATA1Bytes, r.Unterminated});
    return out;
}

// From the start of the table read to the end of its last slot.
transfer::TableArea areaOf(const std::vector<StringSlot>& tableSlots, std::int32_t start)
{
    transfer::TableArea area{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(start)};
    if (!tableSlots.empty())
        area.end =
            static_cast<std::uint32_t>(tableSlots.back().Offset) + static_cast<std::uint32_t>(tableSlots.back().Len);
    return area;
}

QString refusalText(const transfer::Refusal& refusal)
{
    QString text =
        QCoreApplication::translate("orvane::TStringEditorForm", "Перевод не внесён: ни одна строка не изменена.\n\n") +
        refusal.text;
    for (const QString& line : refusal.lines)
        text += QLatin1Char('\n') + line;
    return text;
}

} // namespace

// The "PO/CSV" button beside "Прочесть" and its menu.
void TStringEditorForm::createTransferControls()
{
    transferButton = new QToolButton(this);
    transferButton->setObjectName(QStringLiteral("PoCsvButton"));
    transferButton->setGeometry(385, 88, 63, 25);
    transferButton->setText(QStringLiteral("PO/CSV"));
    transferButton->setToolTip(tr("Обмен строками с программами переводчиков (PO или CSV)"));
    transferButton->setPopupMode(QToolButton::InstantPopup);
    transferButton->setFocusPolicy(Qt::NoFocus);
    auto* menu = new QMenu(transferButton);
    menu->setObjectName(QStringLiteral("PoCsvMenu"));
    exportPoAction = menu->addAction(tr("Экспорт PO…"));
    exportPoAction->setObjectName(QStringLiteral("ExportPoAction"));
    importPoAction = menu->addAction(tr("Импорт PO…"));
    importPoAction->setObjectName(QStringLiteral("ImportPoAction"));
    menu->addSeparator();
    // The earlier form: one entry per row, bound to its offset, so it does not
    // carry to another build; for a text translated differently in two rows.
    offsetContextsAction = menu->addAction(tr("Экспорт PO: запись на каждое смещение (msgctxt)"));
    offsetContextsAction->setObjectName(QStringLiteral("OffsetContextsAction"));
    offsetContextsAction->setCheckable(true);
    transferButton->setMenu(menu);

    exportDialog.defaultExt = QStringLiteral("po");
    exportDialog.filter = tr("Файлы PO (*.po)|*.po|Файлы CSV (*.csv)|*.csv|Все файлы (*.*)|*.*");
    exportDialog.filterIndex = 1;

    connect(exportPoAction, &QAction::triggered, this, &TStringEditorForm::ExportPoClick);
    connect(importPoAction, &QAction::triggered, this, &TStringEditorForm::ImportPoClick);
}

void TStringEditorForm::ExportPoClick()
{
    if (strings->isEmpty()) {
        showNotice(this, tr("Список строк пуст: сначала прочтите таблицу строк."), exportCaption(), MsgIcon::Warning);
        return;
    }
    const QString path = exportDialog.execute(this);
    if (path.isEmpty())
        return;
    const std::vector<StringSlot> rows = slotsOf(*strings);
    const transfer::Format format = transfer::formatByExtension(path);
    const transfer::ExportFile file = transfer::exportStrings(
        rows, format, areaOf(rows, session.StringTableOffset), QFileInfo(session.LoadedImage.path()).fileName(),
        QStringLiteral("ru"), QStringLiteral("orvane"),
        offsetContextsAction->isChecked() ? transfer::PoKeys::Offsets : transfer::PoKeys::Text);
    const CreateOutcome created = createNewFileWith(path, file.content);
    if (created.result != CreateResult::Written) {
        showNotice(this, tr("Файл %1 не создан: %2").arg(path, created.error.uiMessage(path)), exportCaption(),
                   MsgIcon::Error);
        return;
    }
    if (!file.separatorAt.isEmpty())
        showNotice(this,
                   tr("Строки по адресам %1 содержат код 04, который программы gettext не "
                      "принимают (этот редактор и orvane-tool читают его). Формат CSV передаёт их "
                      "для других программ.")
                       .arg(file.separatorAt.join(QStringLiteral(", "))),
                   exportCaption(), MsgIcon::Warning);
}

void TStringEditorForm::ImportPoClick()
{
    if (strings->isEmpty()) {
        showNotice(this, tr("Список строк пуст: сначала прочтите таблицу строк."), importCaption(), MsgIcon::Warning);
        return;
    }
    const QString path = chooseImportFile ? chooseImportFile()
                                          : QFileDialog::getOpenFileName(this, importCaption(), QString(),
                                                                         tr("Файлы PO и CSV (*.po *.csv);;"
                                                                            "Все файлы (*)"));
    if (path.isEmpty())
        return;
    const WholeFile input = readRegularFile(path, kTranslationFileLimit);
    if (!input.ok) {
        showNotice(this, tr("Файл %1 не прочитан: %2").arg(path, input.error.uiMessage(path)), importCaption(),
                   MsgIcon::Error);
        return;
    }
    const transfer::TranslationsRead read =
        transfer::readTranslations(input.bytes, path, transfer::formatByExtension(path));
    if (read.refusal.refused()) {
        showNotice(this, refusalText(read.refusal), importCaption(), MsgIcon::Error);
        return;
    }
    const std::vector<StringSlot> rows = slotsOf(*strings);
    const transfer::TranslationsApplied applied = transfer::applyTranslations(
        rows, read.translations, session.LoadedTranslationTable, path, areaOf(rows, session.StringTableOffset));
    if (applied.refusal.refused()) {
        showNotice(this, refusalText(applied.refusal), importCaption(), MsgIcon::Error);
        return;
    }

    // Every changed row of the file is one step: one undo takes the file back.
    int changed = 0;
    {
        const EditHistory::Step step(*strings, tr("импорт %1").arg(QFileInfo(path).fileName()));
        for (const std::size_t index : applied.translated) {
            const QByteArray& bytes = applied.rows[index].Text;
            if (strings->at(static_cast<int>(index)).DATA1Bytes == bytes)
                continue;
            strings->setCurrentRow(static_cast<int>(index));
            strings->editAndPost([&](StringRecord& row) {
                row.DATA1 = desktopToText(bytes);
                row.DATA1Bytes = bytes;
            });
            ++changed;
        }
    }

    QString report = tr("Переведено строк: %1 из %2, изменено в списке: %3.")
                         .arg(applied.translated.size())
                         .arg(rows.size())
                         .arg(changed);
    if (read.fuzzySkipped > 0)
        report += tr("\nНеточных (fuzzy) переводов пропущено: %1.").arg(read.fuzzySkipped);
    if (changed > 0)
        report += tr("\nВ прошивку строки попадут кнопкой «Создать SREC-файл».");
    if (!applied.notes.isEmpty())
        report += tr("\n\nЗамечания:\n") + applied.notes.join(QLatin1Char('\n'));
    if (!applied.unmatched.isEmpty())
        report += tr("\n\nЗаписи, текста которых нет ни в одной строке:\n") + applied.unmatched.join(QLatin1Char('\n'));
    if (!applied.changed.isEmpty())
        report += tr("\n\nСтроки, изменившиеся в этой прошивке (оставлены как есть):\n") +
                  applied.changed.join(QLatin1Char('\n'));
    if (!applied.conflicting.isEmpty())
        report += tr("\n\nСтроки, которые файл переводит по-разному (оставлены как есть):\n") +
                  applied.conflicting.join(QLatin1Char('\n'));
    if (!applied.translatedBefore.isEmpty())
        report +=
            tr("\n\nСтроки, в которых этот перевод уже стоит:\n") + applied.translatedBefore.join(QLatin1Char('\n'));
    const bool clean = applied.notes.isEmpty() && applied.unmatched.isEmpty() && applied.changed.isEmpty() &&
                       applied.conflicting.isEmpty();
    showNotice(this, report, importCaption(), clean ? MsgIcon::Information : MsgIcon::Warning);
}

} // namespace orvane
