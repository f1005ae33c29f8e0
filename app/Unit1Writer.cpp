// Writing the font back, and reducing a character to width 1.
#include "app/Unit1.h"

#include "fonts/FontWriter.h"
#include "image/FlashOutput.h"
#include "widgets/BusyFeedback.h"
#include "widgets/FlashOutcomeBox.h"
#include "widgets/MessageService.h"
#include "widgets/StatusLine.h"

#include <QFileInfo>

namespace orvane {

namespace {

const QString kErrorCaption = QStringLiteral("Ошибка");
const QString kNoNameChosen = QStringLiteral("имя файла не выбрано");

} // namespace

void TOrvaneFontEditorMain::Button2Click()
{
    const FontEntry& entry = fontSession.LoadedFontEntry;
    const GlyphTableHeader& header = fontSession.LoadedHeader;
    if (entry.Mark1() == 0 || header.BitmapOffset() == 0)
        return; // no variant has been read

    // Every check that needs no file name comes before the dialog asks for
    // one: a refused font never costs the user a name.
    // Walk the list as the writer always has: a closed list fails here with its
    // own error. The row current before stays current.
    const int currentBefore = characters->currentRow();
    try {
        characters->first();
        while (!characters->eof())
            characters->next();
    } catch (const DatasetError& e) {
        statusLine->showRefused(QString::fromUtf8(e.what()));
        showException(e);
        return;
    }
    characters->setCurrentRow(currentBefore);

    const FontLayout layout = layoutFont(entry, header, characters->records());
    if (!layout.ok()) {
        statusLine->showRefused(layout.russianMessage());
        // The size message has always come in a box without caption; the other
        // refusals are our own and say "Ошибка".
        if (layout.status == FontLayoutStatus::TooLarge)
            showErrorText(this, layout.russianMessage());
        else
            showNotice(this, layout.russianMessage(), kErrorCaption, MsgIcon::Error);
        return;
    }

    const QString sRecordPath = sRecordDialog.execute(this);
    if (sRecordPath.isEmpty()) {
        statusLine->showRefused(kNoNameChosen);
        return;
    }

    // A file field that names another file than the one read gets an image
    // that knows nothing read, which refuses the write.
    FirmwareImage& image = fontSession.LoadedImage;
    if (image.path() != imageField->fileName())
        image = FirmwareImage(imageField->fileName());
    const bool updateImage = cbUpdateFirmwareFile->isChecked();
    const FlashOutcome outcome = [&] {
        const BusyCursor busy; // a big image on a slow disk
        return writeFlashOutput(updateImage, image, layout.patches(), sRecordPath);
    }();
    if (outcome.ok())
        statusLine->showWritten(sRecordPath, QFileInfo(sRecordPath).size(), updateImage);
    else
        statusLine->showRefused(outcome.russianMessage());
    if (showFlashOutcome(this, outcome)) {
        fontSession.UnsavedChanges = false;
        rememberImage(image.path());
    }
}

void TOrvaneFontEditorMain::PopupMenu1Popup()
{
    removeCharacterAction->setEnabled(characters->isOpen() && characters->recordCount() > 0);
}

void TOrvaneFontEditorMain::N1Click()
{
    static const char16_t* const questions[] = {
        u"Эта операция выставит ширину символа в 1, что позволит уменьшить общий размер шрифта. Продолжить?",
        u"Точно?",
        u"А если еще раз подумать?",
        u"Ну все-же? А то мало-ли что...",
        u"Ну смотрите, я вас упрашивать не буду. Последний раз спрашиваю: Продолжаем?",
    };
    for (const char16_t* q : questions)
        if (!askQuestion(this, QString::fromUtf16(q)))
            return;

    const QString message = QStringLiteral("Сообщение");
    showNotice(this,
               QStringLiteral("Не, ну вы на него посмотрите, настырный какой. А может, я сама не хочу этого делать"),
               message, MsgIcon::Information);
    showNotice(this, QStringLiteral("Аааа, ламер за компьютером, спасайся кто может"), message, MsgIcon::Information);
    showNotice(this, QStringLiteral("Ладно, уломал. Поехали..."), kErrorCaption, MsgIcon::Error);

    try {
        characters->editAndPost([](CharRecord& row) { row.CharWidth = 1; });
    } catch (const DatasetError& e) {
        showException(e);
        return;
    }

    showNotice(this, QStringLiteral("Операция вызвала системный сбой. Пожалуйста, перезапустите Windows"),
               kErrorCaption, MsgIcon::Error);
    showNotice(this, QStringLiteral("Гы... Шутка. Не парься, все OK"), QStringLiteral("Шутка"), MsgIcon::None);
}

} // namespace orvane
