// Writing the font back, and reducing a character to width 1.
#include "app/FontEditorWindow.h"

#include "operations/Delivery.h"
#include "operations/WriteFont.h"
#include "widgets/BusyFeedback.h"
#include "widgets/FlashOutcomeBox.h"
#include "widgets/MessageService.h"
#include "widgets/StatusLine.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orvane {

namespace {

QString errorCaption() { return QCoreApplication::translate("orvane::FontEditorWindow", "Ошибка"); }

} // namespace

void FontEditorWindow::Button2Click()
{
    const FontEntry& entry = fontSession.LoadedFontEntry;
    const GlyphTableHeader& header = fontSession.LoadedHeader;
    const ops::FontWriteCheck check = ops::checkFontWrite(entry, header, characters->records());
    if (check.refusal == ops::FontWriteRefusal::NoVariant)
        return; // no variant has been read
    statusLine->clearMessage();

    // Every check that needs no file name comes before the dialog asks for
    // one: a refused font never costs the user a name.
    // A closed list fails here with its own error, as the writer's walk over
    // the rows always has.
    try {
        characters->requireOpen();
    } catch (const DatasetError& e) {
        statusLine->showRefused(QString::fromUtf8(e.what()));
        showException(e);
        return;
    }

    if (check.refused()) {
        showWriteRefusal(check.message.text(), check.tooLarge());
        return;
    }

    // The session keeps the image it read: a field naming another file is
    // refused, and naming the file read again makes the write possible.
    const bool updateImage = cbUpdateFirmwareFile->isChecked();
    if (const std::optional<Message> other =
            ops::otherImageNamed(fontSession.LoadedImage, imageField->fileName(), updateImage)) {
        statusLine->showRefused(other->text());
        showNotice(this, other->text(), errorCaption(), MsgIcon::Error);
        return;
    }

    const QString sRecordPath = sRecordDialog.execute(this, {fontSession.LoadedImage.path(), imageField->fileName()});
    if (sRecordPath.isEmpty()) {
        statusLine->showRefused(tr("имя файла не выбрано"));
        return;
    }

    FirmwareImage other(imageField->fileName());
    FirmwareImage& image = ops::imageToWrite(fontSession.LoadedImage, imageField->fileName(), other);
    ops::FontWriteGuard guard;
    guard.areas.directoryOffset = static_cast<std::uint32_t>(std::max<qint64>(seFontTableOffset->value(), 0));
    guard.headerOffset = entry.VariantOffset(loadedVariant_);
    guard.sRecordPath = sRecordPath;
    ops::DeliveryRequest request;
    request.sRecordPath = sRecordPath;
    request.updateImage = updateImage;
    const ops::FontWriteOutcome outcome = [&] {
        const BusyCursor busy; // a big image on a slow disk
        return ops::writeFont(entry, header, characters->records(), image, request, ownPictureGlyph, &guard);
    }();
    if (outcome.refusal == ops::FontWriteRefusal::Guard) {
        statusLine->showRefused(outcome.message.text());
        QStringList lines{outcome.message.text()};
        lines.append(outcome.details);
        showNotice(this, lines.join(QLatin1Char('\n')), errorCaption(), MsgIcon::Error);
        return;
    }
    if (outcome.refused() && outcome.refusal != ops::FontWriteRefusal::Delivery) {
        showWriteRefusal(outcome.message.text(), outcome.refusal == ops::FontWriteRefusal::Layout &&
                                                     outcome.layout.status == FontLayoutStatus::TooLarge);
        return;
    }
    // The status line says what the box says.
    if (outcome.done())
        statusLine->showWritten(sRecordPath, QFileInfo(sRecordPath).size(), outcome.imageUpdated);
    else
        statusLine->showRefused(outcome.flash.uiMessage());
    if (showFlashOutcome(this, outcome.flash)) {
        history->setClean();
        rememberImage(image.path());
    }
}

void FontEditorWindow::showWriteRefusal(const QString& text, bool tooLarge)
{
    statusLine->showRefused(text);
    // The size message has always come in a box without caption; the other
    // refusals are our own and say "Ошибка".
    if (tooLarge)
        showErrorText(this, text);
    else
        showNotice(this, text, errorCaption(), MsgIcon::Error);
}

void FontEditorWindow::PopupMenu1Popup()
{
    removeCharacterAction->setEnabled(characters->isOpen() && characters->recordCount() > 0);
}

void FontEditorWindow::N1Click()
{
    if (!askInsistently(
            tr("Эта операция выставит ширину символа в 1, что позволит уменьшить общий размер шрифта. Продолжить?")))
        return;
    showNotice(this, tr("Ладно, уломал. Поехали..."), errorCaption(), MsgIcon::Error);

    try {
        characters->editRow(currentRow(), [](CharRecord& row) { row.CharWidth = 1; });
    } catch (const DatasetError& e) {
        showException(e);
        return;
    }

    showNotice(this, tr("Операция вызвала системный сбой. Пожалуйста, перезапустите Windows"), errorCaption(),
               MsgIcon::Error);
    showNotice(this, tr("Гы... Шутка. Не парься, все OK"), tr("Шутка"), MsgIcon::None);
}

} // namespace orvane
