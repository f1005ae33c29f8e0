// Editing aids of the font editor window: undo and redo of the character list,
// the size meter, and the PNG sheet of the loaded variant.
#include "app/Unit1.h"

#include "app/ProcessState.h"
#include "base/EditHistory.h"
#include "base/FileAccess.h"
#include "fonts/FontSheet.h"
#include "fonts/FontWriter.h"
#include "widgets/MessageService.h"

#include <QBuffer>
#include <QKeySequence>

namespace orvane {

namespace {

const QString kUndo = QStringLiteral("Отменить");
const QString kRedo = QStringLiteral("Повторить");
// Meter colours: the window's text colour while the font fits, red when it does not.
const QString kOverStyle = QStringLiteral("color: #C00000;");

QString withLabel(const QString& verb, const QString& label)
{
    return label.isEmpty() ? verb : verb + QStringLiteral(": ") + label;
}

} // namespace

void TOrvaneFontEditorMain::createEditingAids()
{
    dxMemData1History = new EditHistory(dxMemData1);

    // The right column has room between "Редактор строк" (ends at 281) and
    // "Выход" (472): the two history buttons, then the meter.
    Button5 = new QPushButton(kUndo, this);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->setGeometry(328, 292, 105, 25);
    Button5->setFocusPolicy(Qt::NoFocus);
    Button6 = new QPushButton(kRedo, this);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->setGeometry(328, 320, 105, 25);
    Button6->setFocusPolicy(Qt::NoFocus);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(328, 356, 105, 74);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Label5 = new QLabel(QStringLiteral("Размер шрифта"), Panel1);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(4, 3, 97, 14);
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label6 = new QLabel(Panel1);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setGeometry(4, 18, 97, 53);
    Label6->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label6->setWordWrap(true);

    // Window-wide shortcuts, so they work whichever control has the focus; the
    // same actions stand in the grid's pop-up menu.
    N2 = new QAction(kUndo, this);
    N2->setObjectName(QStringLiteral("N2"));
    N2->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    N2->setShortcutContext(Qt::WindowShortcut);
    N3 = new QAction(kRedo, this);
    N3->setObjectName(QStringLiteral("N3"));
    N3->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    N3->setShortcutContext(Qt::WindowShortcut);
    addAction(N2);
    addAction(N3);
    N4 = new QAction(QStringLiteral("Экспорт в PNG…"), this);
    N4->setObjectName(QStringLiteral("N4"));
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(N2);
    PopupMenu1->addAction(N3);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(N4);

    SaveDialog2.defaultExt = QStringLiteral("png");
    SaveDialog2.filter = QStringLiteral("Все файлы (*.*)|*.*|Картинки PNG (*.png)|*.png");
    SaveDialog2.filterIndex = 2;

    connect(Button5, &QPushButton::clicked, this, &TOrvaneFontEditorMain::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TOrvaneFontEditorMain::Button6Click);
    connect(N2, &QAction::triggered, this, &TOrvaneFontEditorMain::Button5Click);
    connect(N3, &QAction::triggered, this, &TOrvaneFontEditorMain::Button6Click);
    connect(N4, &QAction::triggered, this, &TOrvaneFontEditorMain::N4Click);
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { N4->setEnabled(dxMemData1->isOpen() && dxMemData1->recordCount() > 0); });
    connect(dxMemData1History, &EditHistory::changed, this, &TOrvaneFontEditorMain::UpdateHistoryControls);

    // The meter follows every post and every refill of the list.
    connect(dxMemData1, &CharacterList::afterPost, this, &TOrvaneFontEditorMain::UpdateSizeMeter);
    connect(dxMemData1, &QAbstractItemModel::modelReset, this, &TOrvaneFontEditorMain::UpdateSizeMeter);

    // The string item editor draws its text in this window's variant.
    FontEditorCharacterList = dxMemData1;
    connect(dxMemData1, &QObject::destroyed, [](QObject* gone) {
        if (static_cast<QObject*>(FontEditorCharacterList) == gone)
            FontEditorCharacterList = nullptr;
    });

    UpdateHistoryControls();
    UpdateSizeMeter();
}

void TOrvaneFontEditorMain::UpdateHistoryControls()
{
    const bool undo = dxMemData1History->canUndo();
    const bool redo = dxMemData1History->canRedo();
    Button5->setEnabled(undo);
    Button6->setEnabled(redo);
    N2->setEnabled(undo);
    N3->setEnabled(redo);
    const QString undoText = withLabel(kUndo, dxMemData1History->undoLabel());
    const QString redoText = withLabel(kRedo, dxMemData1History->redoLabel());
    N2->setText(undoText);
    N3->setText(redoText);
    Button5->setToolTip(undoText + QStringLiteral(" (Ctrl+Z)"));
    Button6->setToolTip(redoText + QStringLiteral(" (Ctrl+Shift+Z, Ctrl+Y)"));
}

void TOrvaneFontEditorMain::Button5Click()
{
    try {
        dxMemData1History->undo();
    } catch (const DatasetError& e) {
        showException(e);
    }
}

void TOrvaneFontEditorMain::Button6Click()
{
    try {
        dxMemData1History->redo();
    } catch (const DatasetError& e) {
        showException(e);
    }
}

// T and A of the font writer for the list as it is now; the writer refuses the
// list when T > A, so the numbers turn red then.
void TOrvaneFontEditorMain::UpdateSizeMeter()
{
    const bool rows = dxMemData1->isOpen() && dxMemData1->recordCount() > 0;
    const FontSize size = rows ? measureFont(LoadedFontEntry, LoadedHeader, dxMemData1->records()) : FontSize{};
    if (size.kind != FontSize::Kind::Proportional) {
        Label6->setText(QStringLiteral("—"));
        Label6->setStyleSheet(QString());
        Label6->setToolTip(size.kind == FontSize::Kind::Fixed
                               ? QStringLiteral("Шрифт постоянной ширины: его размер не меняется")
                               : QStringLiteral("Вариант шрифта не прочитан"));
        return;
    }
    const std::int64_t rest = size.available - size.total;
    // The writer also refuses a list whose kept (last) character changed its
    // width since the read: A then no longer matches the block in the image.
    const bool keptChanged = size.fits() && size.available != LoadedFontEntry.DataSize();
    Label6->setText(QStringLiteral("нужно %1\nесть %2 байт\n%3")
                        .arg(size.total)
                        .arg(size.available)
                        .arg(keptChanged ? QStringLiteral("не запишется")
                             : rest >= 0 ? QStringLiteral("свободно %1").arg(rest)
                                         : QStringLiteral("лишних %1").arg(-rest)));
    Label6->setStyleSheet(size.fits() && !keptChanged ? QString() : kOverStyle);
    if (keptChanged)
        Label6->setToolTip(QStringLiteral("Ширина символа с кодом 0x%1, последнего в блоке шрифта, изменена после "
                                          "чтения: шрифт не запишется. Верните символу прежнюю ширину.")
                               .arg(QString::number(size.keptIndex, 16).toUpper().rightJustified(2, u'0')));
    else
        Label6->setToolTip(size.fits() ? QStringLiteral("Шрифт помещается в прошивку")
                                       : QStringLiteral("Шрифт не поместится в прошивку: удалите из шрифта "
                                                        "неиспользуемые символы"));
}

void TOrvaneFontEditorMain::N4Click()
{
    if (!dxMemData1->isOpen() || dxMemData1->recordCount() == 0)
        return;
    const QString path = SaveDialog2.execute(this);
    if (path.isEmpty())
        return;

    FontSheetOptions options;
    if (LoadedHeader.BitmapOffset() != 0 && LoadedHeader.isFixed())
        options.fixedWidth = LoadedHeader.Width();
    const QImage sheet = buildFontSheet(dxMemData1->records(), options);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (sheet.isNull() || !sheet.save(&buffer, "PNG")) {
        showNotice(this, QStringLiteral("Не удалось составить картинку шрифта. Файл не создан."),
                   QStringLiteral("Ошибка"), MsgIcon::Error);
        return;
    }
    // Created new, as every file the editor writes: an existing file is never replaced.
    const CreateOutcome out = createNewFileWith(path, png);
    if (out.result != CreateResult::Written)
        showErrorText(this, out.error.text);
}

} // namespace orvane
