/*
 * Lets the user edit the string list's current row in a small modal dialog while a preview, a
 * pixel width and a byte count follow the typing. LimitedTextEdit guards the length, and its
 * textChanged signal drives UpdatePreview, which turns the box's text into bytes, draws them and
 * measures them against the slot. Loading keeps the row's original bytes in loaded_; the preview
 * and Button4Click both encode against that copy, so what is drawn is what would be stored. The
 * constructor leaves the box empty, so loadCurrentRow has to follow it.
 */
#include "string_editor/StringItemDialog.h"

#include "base/CodePage.h"
#include "fonts/FontSession.h"
#include "string_editor/StringEditorWindow.h"
#include "string_editor/StringPreview.h"
#include "strings/TranslationTable.h"
#include "widgets/MessageService.h"
#include "widgets/SvgIcon.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>

namespace orvane {

namespace {

// Text from the box's selection or clipboard in the box's own form: line breaks as "\n".
QString asBoxText(QString text)
{
    // CR LF has to go first: were the lone CR replaced before it, "\r\n" would become two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

// checkLimit is connected before the dialog connects its own slot, and Qt calls slots in
// connection order, so an overlong change is already undone when UpdatePreview reads the box.
LimitedTextEdit::LimitedTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::textChanged, this, &LimitedTextEdit::checkLimit);
}

// "ab\ncd" is 5 characters with one break, so it counts as 6.
int LimitedTextEdit::lengthOf(const QString& text)
{
    return static_cast<int>(text.size() + text.count(QLatin1Char('\n')));
}

// restoring_ mutes checkLimit while setPlainText emits textChanged; otherwise a text longer than
// the limit still set for the previous row could be undone at once.
void LimitedTextEdit::loadText(const QString& text)
{
    restoring_ = true;
    // A stored CR LF is one line break in the box, as a typed one is.
    setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    restoring_ = false;
    accepted_ = toPlainText();
    acceptedCursor_ = textCursor().position();
}

int LimitedTextEdit::roomLeft() const
{
    // selectedText marks paragraph breaks with U+2029, which lengthOf would count as one place, so
    // asBoxText turns them into "\n" first.
    const int selected = lengthOf(asBoxText(textCursor().selectedText()));
    // With a limit of 10, a full box and 3 places selected, 10 - (10 - 3) leaves 3. The result is
    // negative while a loaded text is over the limit and too little of it is selected.
    return maxLength_ - (length() - selected);
}

// Keys without printable text, such as Backspace and the arrows, go straight to the base class, as
// do Ctrl and Alt combinations; what those insert is left to insertFromMimeData or checkLimit.
void LimitedTextEdit::keyPressEvent(QKeyEvent* event)
{
    QString typed;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        typed = QStringLiteral("\n");
    else if (!event->text().isEmpty() && event->text().at(0).isPrint())
        typed = event->text();
    if (!typed.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        lengthOf(typed) > roomLeft()) {
        QApplication::beep();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    // As much of the text as fits, cut so that a line break is never halved.
    const QString text = asBoxText(source->text());
    const int room = roomLeft();
    int used = 0;
    qsizetype take = 0;
    while (take < text.size()) {
        const int cost = text.at(take) == QLatin1Char('\n') ? 2 : 1;
        // With room for 3, "ab\nc" is cut to "ab", because the break would bring the cost to 4. A
        // negative room stops at the first character.
        if (used + cost > room)
            break;
        used += cost;
        ++take;
    }
    if (take < text.size())
        QApplication::beep();
    // When nothing fits, the selection stays in place instead of being replaced by an empty text.
    if (take > 0)
        insertPlainText(text.left(take));
}

void LimitedTextEdit::checkLimit()
{
    if (restoring_)
        return;
    // Any other way in (input methods, drops) is checked here: a change that
    // makes the text longer than allowed is undone.
    const QString now = toPlainText();
    // With a limit of 5 and a loaded text of 8, deleting down to 7 passes because it is shorter
    // than accepted_. The 7 then becomes the new accepted_, so growing back to 8 is undone.
    if (lengthOf(now) > maxLength_ && lengthOf(now) > lengthOf(accepted_)) {
        restoring_ = true;
        // This emits textChanged again: restoring_ ends the nested checkLimit early, while
        // UpdatePreview still hears the signal and redraws.
        setPlainText(accepted_);
        QTextCursor c = textCursor();
        // acceptedCursor_ dates from the last accepted change, not from later caret moves; the
        // clamp keeps it inside the restored text.
        c.setPosition(std::min(acceptedCursor_, static_cast<int>(accepted_.size())));
        setTextCursor(c);
        restoring_ = false;
        return;
    }
    accepted_ = now;
    acceptedCursor_ = textCursor().position();
}

// The text, the preview under it with its width and count, then "+1", the
// neighbours, "Применить" and "Закрыть" along the bottom, in a dialog of one
// size.
void StringItemDialog::layOutControls()
{
    // The fixed heights, gaps and margins add up to 8 + 36 + 3 + 32 + 1 + 15 + 25 + 8 = 128 of the
    // window's 129 pixels, so a taller row needs a larger setFixedSize too.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(0);
    textBox->setFixedHeight(36);
    previewBox->setFixedHeight(32);
    rows->addWidget(textBox);
    rows->addSpacing(3);
    rows->addWidget(previewBox);
    rows->addSpacing(1);
    auto* counts = new QHBoxLayout;
    counts->setSpacing(0);
    counts->addWidget(widthLabel, 1);
    counts->addWidget(countLabel);
    widthLabel->setFixedHeight(15);
    countLabel->setFixedHeight(15);
    countLabel->setMinimumWidth(70);
    rows->addLayout(counts);
    rows->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    buttons->addWidget(plusOneBox);
    buttons->addWidget(previousButton);
    buttons->addWidget(nextButton);
    buttons->addSpacing(4);
    buttons->addWidget(applyButton, 1);
    buttons->addSpacing(3);
    buttons->addWidget(closeButton, 1);
    for (QToolButton* b : {previousButton, nextButton})
        b->setFixedSize(25, 25);
    for (QPushButton* b : {applyButton, closeButton})
        b->setFixedHeight(25);
    rows->addLayout(buttons);
    // The preview is drawn to the box's size before the first showing.
    rows->activate();
}

// The widgets have to exist before layOutControls, and the layout before UpdatePreview, which
// reads previewBox's size. fontSession may be null; it is kept as a plain pointer and read at each
// redraw, so it must stay valid as long as the dialog.
StringItemDialog::StringItemDialog(StringEditorWindow* owner, const FontSession* fontSession)
    : QDialog(owner), owner_(owner), font_(fontSession)
{
    setObjectName(QStringLiteral("StringItemEditorDlg"));
    setWindowTitle(tr("Редактор строки"));
    setFont(owner ? owner->font() : font());
    setFixedSize(282, 129);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    textBox = new LimitedTextEdit(this);
    textBox->setObjectName(QStringLiteral("RichEdit1"));

    plusOneBox = new QCheckBox(QStringLiteral("+1"), this);
    plusOneBox->setObjectName(QStringLiteral("CheckBox1"));
    // One line per sentence.
    plusOneBox->setToolTip(tr("Увеличить максимальную длину строки на 1.\n"
                              "Внимание!!! Реально длина строки не увеличивается. \n"
                              "Эта функция нужна для того, то бы вместо\n"
                              "пробела можно было вставить перенос строки."));

    previousButton = new QToolButton(this);
    previousButton->setObjectName(QStringLiteral("Button1"));
    setSvgIcon(previousButton, QStringLiteral("previous"), 16);
    previousButton->setIconSize(QSize(16, 16));
    previousButton->setAutoRaise(true);
    previousButton->setToolTip(tr("Предыдущая строка"));

    nextButton = new QToolButton(this);
    nextButton->setObjectName(QStringLiteral("Button2"));
    setSvgIcon(nextButton, QStringLiteral("next"), 16);
    nextButton->setIconSize(QSize(16, 16));
    nextButton->setAutoRaise(true);
    nextButton->setToolTip(tr("Следующая строка"));

    applyButton = new QPushButton(tr("Применить"), this);
    applyButton->setObjectName(QStringLiteral("Button4"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in another
    // control could then press one.
    applyButton->setAutoDefault(false);

    closeButton = new QPushButton(tr("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("Button3"));
    closeButton->setAutoDefault(false);

    previewBox = new QScrollArea(this);
    previewBox->setObjectName(QStringLiteral("ScrollBox1"));
    previewBox->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label keeps its own size, so a string wider than the box scrolls instead of being
    // squeezed.
    previewBox->setWidgetResizable(false);
    // Created without a parent because setWidget below takes ownership.
    previewImage = new QLabel;
    previewImage->setObjectName(QStringLiteral("Image1"));
    previewImage->setMargin(1);
    previewBox->setWidget(previewImage);
    widthLabel = new QLabel(this);
    widthLabel->setObjectName(QStringLiteral("Label1"));
    countLabel = new QLabel(this);
    countLabel->setObjectName(QStringLiteral("Label2"));
    countLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    countLabel->setToolTip(tr("Байты строки / наибольшая длина"));

    layOutControls();

    // clicked is not emitted by setChecked, so the reset in loadCurrentRow does not run
    // CheckBox1Click and lower the limit by one.
    connect(plusOneBox, &QCheckBox::clicked, this, &StringItemDialog::CheckBox1Click);
    connect(applyButton, &QPushButton::clicked, this, &StringItemDialog::Button4Click);
    connect(previousButton, &QToolButton::clicked, this, &StringItemDialog::Button1Click);
    connect(nextButton, &QToolButton::clicked, this, &StringItemDialog::Button2Click);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(textBox, &QPlainTextEdit::textChanged, this, &StringItemDialog::UpdatePreview);
    UpdatePreview();
}

// The owner's pointer is cleared just when it still refers to this dialog, so a pointer to another
// one survives.
StringItemDialog::~StringItemDialog()
{
    if (owner_ && owner_->StringItemEditorDlg == this)
        owner_->StringItemEditorDlg = nullptr;
}

void StringItemDialog::loadCurrentRow()
{
    if (!owner_ || !owner_->strings->hasCurrent())
        return;
    const StringRecord& row = owner_->strings->current();
    // loaded_ has to be set before loadText: that call emits textChanged, and UpdatePreview would
    // otherwise encode the new text against the previous row's bytes.
    loaded_ = slotTextOf(row.DATA1Bytes);
    textBox->loadText(loaded_.shown);
    plusOneBox->setChecked(false);
    // A Len of 20 allows 19 places, and 20 once "+1" is ticked.
    textBox->setMaxLength(row.Len - 1);
    UpdatePreview();
}

// The limit moves relative to its current value, so ticking and unticking returns to Len - 1.
// Unticking does not cut the text: one left over the limit may then shrink but not grow.
void StringItemDialog::CheckBox1Click()
{
    textBox->setMaxLength(textBox->maxLength() + (plusOneBox->isChecked() ? 1 : -1));
    UpdatePreview();
}

// The text is encoded before the row is edited, so a failure leaves the row as it was. loaded_ is
// not refreshed afterwards: a second click still compares with the bytes read by loadCurrentRow.
void StringItemDialog::Button4Click()
{
    if (!owner_ || !owner_->strings->hasCurrent())
        return;
    // Characters the user did not touch keep the bytes they were read from.
    const EncodeResult encoded = bytesOfEditedText(loaded_, textBox->toPlainText());
    if (!encoded.ok) {
        // The code is padded to four hex digits and the position counts from one: U+00E9 at index
        // 0 is reported as U+00e9, position 1.
        showNotice(this,
                   tr("Символ «%1» (U+%2, позиция %3) нельзя записать в строку: в кодировке "
                      "Windows-1251 его нет. Строка не изменена.")
                       .arg(encoded.badChar)
                       .arg(encoded.badChar.unicode(), 4, 16, QLatin1Char('0'))
                       .arg(encoded.badPosition + 1),
                   tr("Ошибка"), MsgIcon::Error);
        return;
    }
    owner_->strings->editAndPost([&](StringRecord& row) {
        // DATA1 is made from the encoded bytes and not from the box, so both fields describe the
        // same content.
        row.DATA1 = desktopToText(encoded.bytes);
        row.DATA1Bytes = encoded.bytes;
    });
}

// A current row of 0 or below stops the move. Text not applied yet is replaced by the new row's.
void StringItemDialog::Button1Click()
{
    StringList* list = owner_ ? owner_->strings : nullptr;
    if (!list || list->currentRow() <= 0)
        return;
    list->setCurrentRow(list->currentRow() - 1);
    loadCurrentRow();
}

void StringItemDialog::Button2Click()
{
    StringList* list = owner_ ? owner_->strings : nullptr;
    // With 5 records, row 4 gives 5 >= 5 and the dialog stays where it is.
    if (!list || list->currentRow() + 1 >= list->recordCount())
        return;
    list->setCurrentRow(list->currentRow() + 1);
    loadCurrentRow();
}

// Copes with a missing owner, font session or current row, since the constructor calls it before a
// row is loaded.
void StringItemDialog::UpdatePreview()
{
    static const QString red = QStringLiteral("color: #C00000;");
    const QString text = textBox->toPlainText();
    const CharacterList* font = font_ ? &font_->characters : nullptr;
    const int fixedWidth = font_ ? font_->loadedFixedWidth() : 0;
    static const TranslationTable noTable;
    const TranslationTable& table = owner_ ? owner_->session.LoadedTranslationTable : noTable;
    const EncodeResult stored = bytesOfEditedText(loaded_, text);
    const StringPreview preview = previewString(stored, table, font, fixedWidth);

    if (!preview.fontLoaded) {
        previewImage->setPixmap(QPixmap());
        previewImage->setWordWrap(true);
        previewImage->setText(tr("Шрифт не загружен: прочтите вариант шрифта в главном окне"));
        // The box's own size: its viewport is not laid out before the first showing.
        const int frame = previewBox->frameWidth();
        previewImage->resize(previewBox->width() - 2 * frame, previewBox->height() - 2 * frame);
        widthLabel->clear();
        widthLabel->setStyleSheet(QString());
    } else {
        // Twice the phone's pixels when that fits the strip's height.
        const int room = previewBox->height() - 2 * previewBox->frameWidth() - 2;
        // The last 2 taken from room is the label's margin of 1 on both sides. With a frame of 1,
        // room is 32 - 2 - 2 = 28, so a strip 14 high is doubled and one 15 high is not.
        const int zoom = preview.height() > 0 && preview.height() * 2 <= room ? 2 : 1;
        // font is not null here: previewString sets fontLoaded just for a list that is given, open
        // and not empty.
        const QImage drawn = drawStringPreview(preview, *font, zoom);
        previewImage->setWordWrap(false);
        previewImage->setText(QString());
        previewImage->setPixmap(drawn.isNull() ? QPixmap() : QPixmap::fromImage(drawn));
        // The scroll area does not resize the label, so it has to take the new pixmap's size
        // itself.
        previewImage->adjustSize();
        QString status = tr("Ширина: %1 пикс.").arg(preview.width);
        if (!preview.missingCodes.empty()) {
            QStringList codes;
            for (std::uint8_t c : preview.missingCodes)
                codes << QStringLiteral("0x") + QString::number(c, 16).toUpper().rightJustified(2, u'0');
            status += tr("; нет знаков: ") + codes.join(QStringLiteral(", "));
        }
        if (!preview.encodable)
            status += tr("; «%1» нет в Windows-1251").arg(preview.badChar);
        widthLabel->setText(status);
        widthLabel->setToolTip(status);
        widthLabel->setStyleSheet(preview.missingCodes.empty() && preview.encodable ? QString() : red);
    }

    // Bytes against the slot: the row's Len, as the writer keeps it.
    const StringList* list = owner_ ? owner_->strings : nullptr;
    if (!list || !list->hasCurrent()) {
        countLabel->clear();
        return;
    }
    // The row's own Unterminated flag takes part in the room, not the state of "+1". count.used is
    // capped at the maximum, so an overflow shows by the red colour.
    const SlotCount count = slotByteCount(stored.bytes.size(), list->current().Len, list->current().Unterminated);
    countLabel->setText(QStringLiteral("%1 / %2").arg(count.used).arg(count.max));
    countLabel->setStyleSheet(count.over ? red : QString());
}

} // namespace orvane
