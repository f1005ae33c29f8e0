/*
 * Edits the string list's current row in a fixed-size modal dialog, with a live preview of the
 * drawn text and a count of its bytes. loadCurrentRow brings the row's DATA1 into the
 * length-limited box; a textChanged signal then passes through checkLimit to UpdatePreview, and
 * Button4Click encodes the box and writes text and bytes back together. The preview leaves out
 * characters that have no code, while Button4Click refuses the text. Moving to another row reloads
 * the box, so edits not yet applied are dropped.
 */
#include "string_editor/StringItemEditor.h"

#include "base/CodePage.h"
#include "fonts/FontSession.h"
#include "string_editor/StringEditor.h"
#include "string_editor/StringPreview.h"
#include "strings/TranslationTable.h"
#include "widgets/MessageService.h"
#include "widgets/SvgIcon.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>

namespace orvane {

namespace {

// The hint of "+1", one line per sentence.
const QString kPlusOneHint = QStringLiteral("Увеличить максимальную длину строки на 1.\n"
                                            "Внимание!!! Реально длина строки не увеличивается. \n"
                                            "Эта функция нужна для того, то бы вместо\n"
                                            "пробела можно было вставить перенос строки.");

// Text from the box's selection or clipboard in the box's own form: line breaks as "\n".
QString asBoxText(QString text)
{
    // The pair is folded before single characters: "a\r\nb" would otherwise end up as "a\n\nb"
    // after the last replacement.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

// checkLimit is the last guard, for input that the key and paste handlers let through. The limit
// starts at 0, so typing is refused until setMaxLength is called.
LimitedTextEdit::LimitedTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::textChanged, this, &LimitedTextEdit::checkLimit);
}

// A break costs two places: "a\nb" has 3 characters and a length of 4.
int LimitedTextEdit::lengthOf(const QString& text)
{
    return static_cast<int>(text.size() + text.count(QLatin1Char('\n')));
}

void LimitedTextEdit::loadText(const QString& text)
{
    // setPlainText emits textChanged, and the flag keeps checkLimit from judging the new text by
    // the old limit.
    restoring_ = true;
    // A stored CR LF is one line break in the box, as a typed one is.
    setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    restoring_ = false;
    // checkLimit returned early, so its record is renewed by hand; a stale accepted_ would bring
    // the previous row's text back at the next refusal.
    accepted_ = toPlainText();
    acceptedCursor_ = textCursor().position();
}

int LimitedTextEdit::roomLeft() const
{
    const int selected = lengthOf(asBoxText(textCursor().selectedText()));
    // Replacing a selection frees its places: with limit and length both 12 and "x\ny" selected,
    // 12 - (12 - 4) leaves 4.
    return maxLength_ - (length() - selected);
}

// The refusal comes before the base class acts, so a selection survives a key that does not fit.
// Ctrl and Alt combinations pass, and checkLimit judges any text they produce.
void LimitedTextEdit::keyPressEvent(QKeyEvent* event)
{
    QString typed;
    // The key's own text is a carriage return, which is not printable, so the break is named here
    // to be charged its two places.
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
    // insertPlainText replaces the selection, so the selected places count as free.
    const int room = roomLeft();
    int used = 0;
    qsizetype take = 0;
    while (take < text.size()) {
        const int cost = text.at(take) == QLatin1Char('\n') ? 2 : 1;
        // With room for 4, "a\nbc" costs 1 + 2 + 1 up to "b"; the "c" is left out with a beep.
        if (used + cost > room)
            break;
        used += cost;
        ++take;
    }
    if (take < text.size())
        QApplication::beep();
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
    // A text already over the limit is tolerated while it does not grow: with a limit of 6 and an
    // accepted length of 9, a change to 9 or 8 passes and one to 10 is undone.
    if (lengthOf(now) > maxLength_ && lengthOf(now) > lengthOf(accepted_)) {
        restoring_ = true;
        setPlainText(accepted_);
        // setPlainText leaves the caret at the start, so the position of the last accepted change
        // is put back, clamped to the restored text.
        QTextCursor c = textCursor();
        c.setPosition(std::min(acceptedCursor_, static_cast<int>(accepted_.size())));
        setTextCursor(c);
        restoring_ = false;
        return;
    }
    accepted_ = now;
    acceptedCursor_ = textCursor().position();
}

// The controls sit at fixed coordinates, which works because the window's size is fixed too. Their
// geometry is set at once, so the closing UpdatePreview can already read ScrollBox1's size.
// fontSession may be null and otherwise has to stay valid while the dialog redraws.
TStringItemEditorDlg::TStringItemEditorDlg(TStringEditorForm* owner, const FontSession* fontSession)
    : QDialog(owner), owner_(owner), font_(fontSession)
{
    setObjectName(QStringLiteral("StringItemEditorDlg"));
    setWindowTitle(QStringLiteral("Редактор строки"));
    // A top-level window does not take its parent's font by itself.
    setFont(owner ? owner->font() : font());
    setFixedSize(282, 129);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    // The coordinates have to agree by hand: Button1 ends at 54 + 25 = 79, just before Button2 at
    // 80, and Button3 ends at 194 + 80 = 274, leaving 8 of the window's 282 pixels.
    auto place = [](QWidget* w, const char* name, int left, int top, int width, int height) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(left, top, width, height);
    };

    RichEdit1 = new LimitedTextEdit(this);
    place(RichEdit1, "RichEdit1", 8, 8, 266, 36);

    CheckBox1 = new QCheckBox(QStringLiteral("+1"), this);
    place(CheckBox1, "CheckBox1", 8, 100, 45, 17);
    CheckBox1->setToolTip(kPlusOneHint);

    Button1 = new QToolButton(this);
    place(Button1, "Button1", 54, 96, 25, 25);
    Button1->setIcon(svgIcon(QStringLiteral("previous"), 16, this));
    Button1->setIconSize(QSize(16, 16));
    Button1->setAutoRaise(true);
    Button1->setToolTip(QStringLiteral("Предыдущая строка"));

    Button2 = new QToolButton(this);
    place(Button2, "Button2", 80, 96, 25, 25);
    Button2->setIcon(svgIcon(QStringLiteral("next"), 16, this));
    Button2->setIconSize(QSize(16, 16));
    Button2->setAutoRaise(true);
    Button2->setToolTip(QStringLiteral("Следующая строка"));

    Button4 = new QPushButton(QStringLiteral("Применить"), this);
    place(Button4, "Button4", 110, 96, 80, 25);
    // Turned off here and for Button3, so that Enter in another control does not press a button.
    Button4->setAutoDefault(false);

    Button3 = new QPushButton(QStringLiteral("Закрыть"), this);
    place(Button3, "Button3", 194, 96, 80, 25);
    Button3->setAutoDefault(false);

    ScrollBox1 = new QScrollArea(this);
    place(ScrollBox1, "ScrollBox1", 8, 47, 266, 32);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // UpdatePreview sizes the label; a strip wider than the box is reached by scrolling.
    ScrollBox1->setWidgetResizable(false);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMargin(1);
    // The scroll area becomes the label's owner here.
    ScrollBox1->setWidget(Image1);
    Label1 = new QLabel(this);
    place(Label1, "Label1", 8, 80, 196, 15);
    Label2 = new QLabel(this);
    place(Label2, "Label2", 204, 80, 70, 15);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setToolTip(QStringLiteral("Байты строки / наибольшая длина"));

    // Connected to clicked and not to toggled: setChecked(false) in loadCurrentRow must not reach
    // CheckBox1Click, which would take one off the limit.
    connect(CheckBox1, &QCheckBox::clicked, this, &TStringItemEditorDlg::CheckBox1Click);
    connect(Button4, &QPushButton::clicked, this, &TStringItemEditorDlg::Button4Click);
    connect(Button1, &QToolButton::clicked, this, &TStringItemEditorDlg::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &TStringItemEditorDlg::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::close);
    // The box connected checkLimit in its own constructor, so that slot runs first and this one
    // sees the corrected text.
    connect(RichEdit1, &QPlainTextEdit::textChanged, this, &TStringItemEditorDlg::UpdatePreview);
    UpdatePreview();
}

// Leaves the owner's pointer alone when it already refers to another dialog.
TStringItemEditorDlg::~TStringItemEditorDlg()
{
    if (owner_ && owner_->StringItemEditorDlg == this)
        owner_->StringItemEditorDlg = nullptr;
}

void TStringItemEditorDlg::loadCurrentRow()
{
    if (!owner_ || !owner_->dxMemData1->hasCurrent())
        return;
    const StringRecord& row = owner_->dxMemData1->current();
    // The old limit is still in force here, which does no harm because loadText bypasses it; the
    // new one then governs later input. A Len of 16 allows 15 places, or 16 with "+1".
    RichEdit1->loadText(row.DATA1);
    CheckBox1->setChecked(false);
    RichEdit1->setMaxLength(row.Len - 1);
    UpdatePreview();
}

// The redraw is needed although the text is unchanged, because the byte count takes the state of
// this box into account.
void TStringItemEditorDlg::CheckBox1Click()
{
    RichEdit1->setMaxLength(RichEdit1->maxLength() + (CheckBox1->isChecked() ? 1 : -1));
    UpdatePreview();
}

void TStringItemEditorDlg::Button4Click()
{
    if (!owner_ || !owner_->dxMemData1->hasCurrent())
        return;
    QString text = RichEdit1->toPlainText();
    // Line breaks are stored as a single "\n"; the position in the notice below refers to the text
    // after this removal.
    text.remove(QLatin1Char('\r'));
    const EncodeResult encoded = textToDesktop(text);
    // Returning before editAndPost leaves the row untouched and the text in the box, ready to be
    // corrected.
    if (!encoded.ok) {
        showNotice(this,
                   QStringLiteral("Символ «%1» (U+%2, позиция %3) нельзя записать в строку: в кодировке "
                                  "Windows-1251 его нет. Строка не изменена.")
                       .arg(encoded.badChar)
                       .arg(encoded.badChar.unicode(), 4, 16, QLatin1Char('0'))
                       .arg(encoded.badPosition + 1),
                   QStringLiteral("Ошибка"), MsgIcon::Error);
        return;
    }
    owner_->dxMemData1->editAndPost([&](StringRecord& row) {
        // Both fields come from the same text, so they have to be written together to stay in
        // step.
        row.DATA1 = text;
        row.DATA1Bytes = encoded.bytes;
    });
}

void TStringItemEditorDlg::Button1Click()
{
    StringList* list = owner_ ? owner_->dxMemData1 : nullptr;
    // Covers the first row as well as a negative value for no row.
    if (!list || list->currentRow() <= 0)
        return;
    list->setCurrentRow(list->currentRow() - 1);
    loadCurrentRow();
}

void TStringItemEditorDlg::Button2Click()
{
    StringList* list = owner_ ? owner_->dxMemData1 : nullptr;
    // In an empty list a current row of -1 gives 0 >= 0, so nothing moves.
    if (!list || list->currentRow() + 1 >= list->recordCount())
        return;
    list->setCurrentRow(list->currentRow() + 1);
    loadCurrentRow();
}

void TStringItemEditorDlg::UpdatePreview()
{
    static const QString red = QStringLiteral("color: #C00000;");
    const QString text = RichEdit1->toPlainText();
    const CharacterList* font = font_ ? &font_->characters : nullptr;
    const int fixedWidth = font_ ? font_->loadedFixedWidth() : 0;
    // Static, so that the reference taken below stays valid when there is no owner.
    static const TranslationTable noTable;
    const TranslationTable& table = owner_ ? owner_->session.LoadedTranslationTable : noTable;
    // The text goes in even when it cannot be stored as a whole: previewString drops what has no
    // code and reports the first such character in badChar.
    const StringPreview preview = previewString(text, table, font, fixedWidth);

    if (!preview.fontLoaded) {
        Image1->setPixmap(QPixmap());
        Image1->setWordWrap(true);
        Image1->setText(QStringLiteral("Шрифт не загружен: прочтите вариант шрифта в главном окне"));
        // The box's own size: its viewport is not laid out before the first showing.
        const int frame = ScrollBox1->frameWidth();
        Image1->resize(ScrollBox1->width() - 2 * frame, ScrollBox1->height() - 2 * frame);
        Label1->clear();
        Label1->setStyleSheet(QString());
    } else {
        // Twice the phone's pixels when that fits the strip's height.
        const int room = ScrollBox1->height() - 2 * ScrollBox1->frameWidth() - 2;
        // ScrollBox1 is 32 high; a frame of 1 and the label's margin of 1, each on two sides,
        // leave 28. A strip of 14 rows is doubled, one of 15 is drawn at its own size.
        const int zoom = preview.height() > 0 && preview.height() * 2 <= room ? 2 : 1;
        // fontLoaded implies a list that is not null, so font can be dereferenced.
        const QImage drawn = drawStringPreview(preview, *font, zoom);
        Image1->setWordWrap(false);
        Image1->setText(QString());
        // A null image comes back when the strip has no width, as for an empty text, and the label
        // is then emptied.
        Image1->setPixmap(drawn.isNull() ? QPixmap() : QPixmap::fromImage(drawn));
        // Without this the label would keep the size it had for the earlier text or notice.
        Image1->adjustSize();
        QString status = QStringLiteral("Ширина: %1 пикс.").arg(preview.width);
        if (!preview.missingCodes.empty()) {
            QStringList codes;
            for (std::uint8_t c : preview.missingCodes)
                codes << QStringLiteral("0x") + QString::number(c, 16).toUpper().rightJustified(2, u'0');
            status += QStringLiteral("; нет знаков: ") + codes.join(QStringLiteral(", "));
        }
        if (!preview.encodable)
            status += QStringLiteral("; «%1» нет в Windows-1251").arg(preview.badChar);
        Label1->setText(status);
        Label1->setToolTip(status);
        Label1->setStyleSheet(preview.missingCodes.empty() && preview.encodable ? QString() : red);
    }

    // Bytes against the slot: the row's Len, as the writer keeps it.
    const StringList* list = owner_ ? owner_->dxMemData1 : nullptr;
    if (!list || !list->hasCurrent()) {
        Label2->clear();
        return;
    }
    // count.used stops at count.max, so the colour set below is the sign of an overflow.
    const SlotCount count = slotByteCount(text, list->current().Len, CheckBox1->isChecked());
    Label2->setText(QStringLiteral("%1 / %2").arg(count.used).arg(count.max));
    Label2->setStyleSheet(count.over ? red : QString());
}

} // namespace orvane
