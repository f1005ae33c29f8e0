// Writing the font back, and the size meter that foretells the write.
#include "app/FontWriting.h"

#include "base/EditHistory.h"
#include "operations/Delivery.h"
#include "operations/WriteFont.h"
#include "widgets/BusyFeedback.h"
#include "widgets/FlashOutcomeBox.h"
#include "widgets/MessageService.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// The meter's frame asks for its designed height, not the height its wrapped
// text would take at its width: where the window is short it gives up room.
class SizeMeterFrame : public QFrame {
public:
    using QFrame::QFrame;
    QSize sizeHint() const override { return QSize(105, 74); }
    bool hasHeightForWidth() const override { return false; }
};

// Meter colours: the window's text colour while the font fits, red when it does not.
const QString kOverStyle = QStringLiteral("color: #C00000;");

} // namespace

FontWriting::FontWriting(QWidget* window, FontSession& session, const FontSource& source, StatusLine* statusLine)
    : QObject(window), window_(window), session_(session), characters_(&session.characters), source_(source),
      statusLine_(statusLine)
{
    writeButton = new SpeedButton(window);
    writeButton->setObjectName(QStringLiteral("Button2"));
    writeButton->setCaption(tr("Создать SREC-файл"));
    writeButton->setEnabled(false);
    connect(writeButton, &QToolButton::clicked, this, &FontWriting::Button2Click);

    sRecordDialog.defaultExt = QStringLiteral("s3");
    sRecordDialog.filter = QStringLiteral("All Files (*.*)|*.*|SREC Files (*.s3)|*.s3");
    sRecordDialog.filterIndex = 2;

    sizeMeter = new SizeMeterFrame(window);
    sizeMeter->setObjectName(QStringLiteral("Panel1"));
    sizeMeter->setFrameShape(QFrame::StyledPanel);
    sizeMeterTitle = new QLabel(tr("Размер шрифта"), sizeMeter);
    sizeMeterTitle->setObjectName(QStringLiteral("Label5"));
    sizeMeterTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sizeMeterText = new QLabel(sizeMeter);
    sizeMeterText->setObjectName(QStringLiteral("Label6"));
    sizeMeterText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sizeMeterText->setWordWrap(true);
    auto* meterLayout = new QVBoxLayout(sizeMeter);
    meterLayout->setContentsMargins(4, 3, 4, 3);
    meterLayout->setSpacing(1);
    meterLayout->addWidget(sizeMeterTitle);
    meterLayout->addWidget(sizeMeterText, 1);

    // The meter follows every post and every refill of the list. The posts of
    // one step (a range fill) or of an undo or redo count once, when it ends:
    // the meter measures every row, so once per post would make a fill of
    // 65,536 codes take seconds.
    EditHistory* history = characters_->history();
    connect(characters_, &CharacterList::afterPost, this, [this, history] {
        if (!history->inStep() && !history->applying())
            UpdateSizeMeter();
    });
    connect(history, &EditHistory::changed, this, &FontWriting::UpdateSizeMeter);
    connect(characters_, &QAbstractItemModel::modelReset, this, &FontWriting::UpdateSizeMeter);
    UpdateSizeMeter();
}

void FontWriting::variantRead()
{
    writeButton->setEnabled(characters_->isOpen() && characters_->recordCount() > 0);
    UpdateSizeMeter();
}

void FontWriting::Button2Click()
{
    const FontEntry& entry = session_.LoadedFontEntry;
    const GlyphTableHeader& header = session_.LoadedHeader;
    const ops::FontWriteCheck check = ops::checkFontWrite(entry, header, characters_->records());
    if (check.refusal == ops::FontWriteRefusal::NoVariant)
        return; // no variant has been read
    statusLine_->clearMessage();

    // Every check that needs no file name comes before the dialog asks for
    // one: a refused font never costs the user a name.
    // Walk the list as the writer always has: a closed list fails here with its
    // own error. The row current before stays current.
    const int currentBefore = characters_->currentRow();
    try {
        characters_->first();
        while (!characters_->eof())
            characters_->next();
    } catch (const DatasetError& e) {
        statusLine_->showRefused(QString::fromUtf8(e.what()));
        showException(e);
        return;
    }
    characters_->setCurrentRow(currentBefore);

    if (check.refused()) {
        showWriteRefusal(check.message.text(), check.tooLarge());
        return;
    }

    // The session keeps the image it read: a field naming another file is
    // refused, and naming the file read again makes the write possible.
    const QString imagePath = source_.imageField->fileName();
    const bool updateImage = source_.cbUpdateFirmwareFile->isChecked();
    if (const std::optional<Message> other = ops::otherImageNamed(session_.LoadedImage, imagePath, updateImage)) {
        statusLine_->showRefused(other->text());
        showNotice(window_, other->text(), tr("Ошибка"), MsgIcon::Error);
        return;
    }

    const QString sRecordPath = sRecordDialog.execute(window_, {session_.LoadedImage.path(), imagePath});
    if (sRecordPath.isEmpty()) {
        statusLine_->showRefused(tr("имя файла не выбрано"));
        return;
    }

    FirmwareImage other(imagePath);
    FirmwareImage& image = ops::imageToWrite(session_.LoadedImage, imagePath, other);
    ops::FontWriteGuard guard;
    guard.areas.directoryOffset = static_cast<std::uint32_t>(std::max<qint64>(source_.seFontTableOffset->value(), 0));
    guard.headerOffset = entry.VariantOffset(source_.loadedVariant());
    guard.sRecordPath = sRecordPath;
    ops::DeliveryRequest request;
    request.sRecordPath = sRecordPath;
    request.updateImage = updateImage;
    const ops::FontWriteOutcome outcome = [&] {
        const BusyCursor busy; // a big image on a slow disk
        return ops::writeFont(entry, header, characters_->records(), image, request, ownPictureGlyph, &guard);
    }();
    if (outcome.refusal == ops::FontWriteRefusal::Guard) {
        statusLine_->showRefused(outcome.message.text());
        QStringList lines{outcome.message.text()};
        lines.append(outcome.details);
        showNotice(window_, lines.join(QLatin1Char('\n')), tr("Ошибка"), MsgIcon::Error);
        return;
    }
    if (outcome.refused() && outcome.refusal != ops::FontWriteRefusal::Delivery) {
        showWriteRefusal(outcome.message.text(), outcome.refusal == ops::FontWriteRefusal::Layout &&
                                                     outcome.layout.status == FontLayoutStatus::TooLarge);
        return;
    }
    // The status line says what the box says.
    if (outcome.done())
        statusLine_->showWritten(sRecordPath, QFileInfo(sRecordPath).size(), outcome.imageUpdated);
    else
        statusLine_->showRefused(outcome.flash.uiMessage());
    if (showFlashOutcome(window_, outcome.flash)) {
        session_.UnsavedChanges = false;
        emit imageWritten(image.path());
    }
}

void FontWriting::showWriteRefusal(const QString& text, bool tooLarge)
{
    statusLine_->showRefused(text);
    // The size message has always come in a box without caption; the other
    // refusals are our own and say "Ошибка".
    if (tooLarge)
        showErrorText(window_, text);
    else
        showNotice(window_, text, tr("Ошибка"), MsgIcon::Error);
}

// T and A of the font writer for the list as it is now, and the writer's own
// verdict on it: the meter says the font fits exactly when "Создать
// SREC-файл" would write it, and turns red when it would not.
void FontWriting::UpdateSizeMeter()
{
    // While rows are appended or changed with the display stopped (a read, a
    // fill) the meter waits for the refresh at its end: asking the writer on
    // every one of 65,536 appended rows would cost seconds.
    if (characters_->displayStopped())
        return;
    const bool rows = characters_->isOpen() && characters_->recordCount() > 0;
    const ops::FontWriteCheck check =
        rows ? ops::checkFontWrite(session_.LoadedFontEntry, session_.LoadedHeader, characters_->records())
             : ops::FontWriteCheck{};
    const FontSize& size = check.size;
    const bool writes = rows && check.done();
    if (size.kind != FontSize::Kind::Proportional) {
        sizeMeterText->setText(QStringLiteral("—"));
        sizeMeterText->setStyleSheet(size.kind == FontSize::Kind::Fixed && !writes ? kOverStyle : QString());
        if (size.kind == FontSize::Kind::Fixed)
            sizeMeterText->setToolTip(writes ? tr("Шрифт постоянной ширины: его размер не меняется")
                                             : check.message.text());
        else
            sizeMeterText->setToolTip(tr("Вариант шрифта не прочитан"));
        return;
    }
    const std::int64_t rest = size.available - size.total;
    sizeMeterText->setText(tr("нужно %1\nесть %2 байт\n%3")
                               .arg(size.total)
                               .arg(size.available)
                               .arg(writes             ? tr("свободно %1").arg(rest)
                                    : check.tooLarge() ? tr("лишних %1").arg(-rest)
                                                       : tr("не запишется")));
    sizeMeterText->setStyleSheet(writes ? QString() : kOverStyle);
    if (!size.keptNote().isEmpty())
        sizeMeterText->setToolTip(size.keptNote());
    else if (writes)
        sizeMeterText->setToolTip(tr("Шрифт помещается в прошивку"));
    else if (check.tooLarge())
        sizeMeterText->setToolTip(tr("Шрифт не поместится в прошивку: удалите из шрифта неиспользуемые символы"));
    else if (check.layout.status == FontLayoutStatus::BlockSizeWrapped)
        sizeMeterText->setToolTip(tr("Блок шрифта длиннее 65535 байт: шрифт не запишется"));
    else
        sizeMeterText->setToolTip(check.message.text());
}

} // namespace orvane
