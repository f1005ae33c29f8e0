// The loaded variant to and from an X11 bitmap font file, as orvane-tool's
// export-font and import-font do it: Unicode code points in an exported file,
// the font's own charset deciding on import. The window loads no translation
// table, so the phone codes stand for their Windows-1251 characters.
#include "app/Unit1.h"

#include "base/EditHistory.h"
#include "base/FileAccess.h"
#include "interchange/Bdf.h"
#include "interchange/FontEncoding.h"
#include "interchange/FontFile.h"
#include "interchange/FontGlyphs.h"
#include "interchange/GlyphFit.h"
#include "strings/TranslationTable.h"
#include "widgets/MessageService.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

namespace orvane {

namespace {

// A free function has no tr() of the window, so the window's class is named as the context and the
// caption is looked up among the window's own translations.
QString errorCaption() { return QCoreApplication::translate("orvane::TOrvaneFontEditorMain", "Ошибка"); }

// The menu's enabled state, both click handlers and both file methods rest on this one test; an
// open list with no rows counts as not loaded.
bool variantLoaded(const CharacterList& list) { return list.isOpen() && list.recordCount() > 0; }

// The first lines of a list of problems, enough for a box.
QString firstLines(const QStringList& lines)
{
    // Twelve problems give ten lines and then the ellipsis line; exactly ten give no ellipsis.
    constexpr int kShown = 10;
    QString text = lines.mid(0, kShown).join(QLatin1Char('\n'));
    if (lines.size() > kShown)
        text += QStringLiteral("\n…");
    return text;
}

} // namespace

// The grid's menu must exist before this runs, because the two actions are appended to it and its
// aboutToShow signal drives their state.
void TOrvaneFontEditorMain::createBdfActions()
{
    importBdfAction = new QAction(tr("Импорт BDF…"), this);
    importBdfAction->setObjectName(QStringLiteral("N7"));
    exportBdfAction = new QAction(tr("Экспорт BDF…"), this);
    exportBdfAction->setObjectName(QStringLiteral("N8"));
    gridMenu->addAction(importBdfAction);
    gridMenu->addAction(exportBdfAction);

    bdfDialog.defaultExt = QStringLiteral("bdf");
    bdfDialog.filter = tr("Все файлы (*.*)|*.*|Шрифты BDF (*.bdf)|*.bdf");
    bdfDialog.filterIndex = 2;
    // The choice of file is kept as a replaceable callable, so N7Click can get a path without this
    // dialog being shown.
    chooseBdfToImport = [this] {
        return QFileDialog::getOpenFileName(this, tr("Импорт BDF"), QString(),
                                            tr("Шрифты BDF и PCF (*.bdf *.pcf *.bdf.gz *.pcf.gz);;"
                                               "Все файлы (*)"));
    };

    connect(importBdfAction, &QAction::triggered, this, &TOrvaneFontEditorMain::N7Click);
    connect(exportBdfAction, &QAction::triggered, this, &TOrvaneFontEditorMain::N8Click);
    // The state is worked out anew at each opening of the menu, so nothing here has to follow the
    // list as it is opened, closed or refilled.
    connect(gridMenu, &QMenu::aboutToShow, this, [this] {
        const bool loaded = variantLoaded(*characters);
        importBdfAction->setEnabled(loaded);
        exportBdfAction->setEnabled(loaded);
    });
}

void TOrvaneFontEditorMain::N7Click()
{
    if (!variantLoaded(*characters))
        return;
    // An unset chooser counts as a cancelled choice: both give an empty path, and nothing is
    // imported.
    const QString path = chooseBdfToImport ? chooseBdfToImport() : QString();
    if (!path.isEmpty())
        importBdfFile(path);
}

void TOrvaneFontEditorMain::N8Click()
{
    if (!variantLoaded(*characters))
        return;
    const QString path = bdfDialog.execute(this);
    if (!path.isEmpty())
        exportBdfFile(path);
}

// The whole file is built in memory first, from a copy of the rows, and created only at the end; a
// return before that leaves nothing on disk and the character list as it was.
void TOrvaneFontEditorMain::exportBdfFile(const QString& path)
{
    if (!variantLoaded(*characters))
        return;
    const GlyphTableHeader& header = fontSession.LoadedHeader;
    if (header.Height() == 0) {
        showNotice(this, tr("У варианта шрифта высота 0: экспортировать нечего. Файл не создан."), errorCaption(),
                   MsgIcon::Error);
        return;
    }
    // A glyph that lies wholly outside the variant's block holds no byte of
    // it: left out, so that a header with a huge last code makes no huge file.
    std::vector<CharRecord> rows = characters->records();
    // With a block of 2048 bytes, a row with offset 2047 stays and one with offset 2048 goes,
    // since offsets count from zero.
    const std::int64_t blockSize = fontSession.LoadedFontEntry.DataSize();
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [blockSize](const CharRecord& r) { return r.Offset >= blockSize; }),
        rows.end());
    bdf::Font font = tool::variantToBdf(loadedFontName_, loadedVariant_,
                                        QFileInfo(fontSession.LoadedImage.path()).fileName(), header, rows);
    tool::encodeForExport(font, tool::BdfCodes::Unicode, TranslationTable());
    // Loaded rows do not guarantee glyphs, so the result is tested after the filtering and
    // conversion, before any file is made.
    if (font.glyphs.empty()) {
        showNotice(this, tr("В варианте шрифта нет символов ненулевой ширины. Файл не создан."), errorCaption(),
                   MsgIcon::Error);
        return;
    }
    const QByteArray bytes = bdf::write(font);
    // Created new, as every file the editor writes: an existing file is never replaced.
    const CreateOutcome out = createNewFileWith(path, bytes);
    // A refusal goes both to the status line and to a box, while a success is told in the status
    // line alone.
    if (out.result != CreateResult::Written) {
        statusLine->showRefused(out.error.text);
        showErrorText(this, out.error.text);
        return;
    }
    statusLine->showExported(path, bytes.size());
}

// The import runs on the parsed font and on a copy of the rows; the character list is touched only
// in the posting loop near the end. So every return before that loop, a declined question
// included, leaves the list unchanged.
void TOrvaneFontEditorMain::importBdfFile(const QString& path)
{
    if (!variantLoaded(*characters))
        return;
    const GlyphTableHeader& header = fontSession.LoadedHeader;
    // A zero width matters only for a fixed variant, where the header's width holds for all
    // characters; a proportional one is tested for height alone.
    if (header.Height() == 0 || (header.isFixed() && header.Width() == 0)) {
        showNotice(this, tr("В клетке варианта шрифта нет места ни для одного глифа. Ничего не изменено."),
                   errorCaption(), MsgIcon::Error);
        return;
    }
    const WholeFile file = readRegularFile(path, bdf::kMaxFontFileBytes);
    if (!file.ok) {
        showErrorText(this, file.error.uiMessage(path));
        return;
    }
    bdf::ReadResult parsed = bdf::readFontFile(file.bytes);
    if (!parsed.ok) {
        // A line number of zero or less means the error belongs to no line, and then the path
        // stands alone in the message.
        const QString where = parsed.errorLine > 0 ? tr("%1, строка %2").arg(path).arg(parsed.errorLine) : path;
        showNotice(this, tr("Файл %1 не прочитан: %2. Ничего не изменено.").arg(where, parsed.error), errorCaption(),
                   MsgIcon::Error);
        return;
    }

    const tool::DecodedCodes decoded = tool::decodeForImport(parsed.font, tool::BdfCodes::Auto, TranslationTable());
    // The first call, with false, only measures what would be lost, so that the question can give
    // numbers; the cutting waits for the user's consent.
    tool::GlyphFit fit = tool::fitGlyphs(parsed.font, header, 0, false);
    if (fit.glyphs > 0) {
        if (!askQuestion(this, tr("%1 глифов не помещаются в клетку шрифта: будет обрезано %2 из их %3 "
                                  "точек. Обрезать их?")
                                   .arg(fit.glyphs)
                                   .arg(fit.pixelsLost)
                                   .arg(fit.pixelsOf)))
            return;
        // The result replaces the measured one, so the report at the end tells what was really
        // cut.
        fit = tool::fitGlyphs(parsed.font, header, 0, true);
    }

    std::vector<CharRecord> rows = characters->records();
    const tool::GlyphImport imported = tool::importBdfGlyphs(parsed.font, header, rows);
    // One glyph that cannot be placed stops the whole import, so a font is never left half
    // replaced by this path.
    if (!imported.problems.isEmpty()) {
        showNotice(this,
                   tr("%1 глифов нельзя поместить в шрифт. Ничего не изменено.\n%2")
                       .arg(imported.problems.size())
                       .arg(firstLines(imported.problems)),
                   errorCaption(), MsgIcon::Error);
        return;
    }

    // Every changed row is posted within one step, so one undo takes the whole
    // import back.
    try {
        const EditHistory::Step step(*characters, tr("импорт BDF %1").arg(QFileInfo(path).fileName()));
        const std::vector<CharRecord>& before = characters->records();
        // Old and new rows are paired by position, so the import must keep the order of the rows
        // it is given.
        for (std::size_t i = 0; i < rows.size() && i < before.size(); ++i) {
            // Skipping equal rows keeps the posts, and whatever follows each post, to the
            // characters that really changed.
            if (sameRecord(before[i], rows[i]))
                continue;
            // editAndPost takes no row number and works on the current row, so the row has to be
            // made current first.
            characters->setCurrentRow(static_cast<int>(i));
            const CharRecord& after = rows[i];
            characters->editAndPost([&after](CharRecord& row) { row = after; });
        }
    } catch (const DatasetError& e) {
        showException(e);
        return;
    }

    QString report = tr("Импортировано глифов: %1.").arg(imported.replaced);
    // Each further line appears only when it has something to tell. With 12 codes skipped and 5 of
    // them listed, the list ends in an ellipsis; with all listed it does not.
    if (decoded.noPhoneCode)
        report += tr("\nПропущено без кода телефона: %1 (%2%3).")
                      .arg(decoded.noPhoneCode)
                      .arg(decoded.firstLost.join(QStringLiteral(", ")),
                           decoded.noPhoneCode > decoded.firstLost.size() ? QStringLiteral(", …") : QString());
    if (imported.outsideCodes || imported.unencoded)
        report += tr("\nПропущено с кодами вне 0–%1: %2, без кода: %3.")
                      .arg(header.LastCode())
                      .arg(imported.outsideCodes)
                      .arg(imported.unencoded);
    if (fit.glyphs)
        report += tr("\nОбрезано %1 из %2 точек у %3 глифов.").arg(fit.pixelsLost).arg(fit.pixelsOf).arg(fit.glyphs);
    showNotice(this, report, tr("Сообщение"), MsgIcon::Information);
}

} // namespace orvane
