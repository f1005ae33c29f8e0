// Reading the font directory and a font variant into the character list.
#include "app/FontSource.h"

#include "fonts/FontDirectory.h"
#include "fonts/ListReading.h"
#include "operations/ReadVariant.h"
#include "widgets/MessageService.h"

namespace orvane {

namespace {

constexpr int kDefaultFontTableOffset = 0x3CB5AC;

template <typename W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

FontSource::FontSource(QWidget* window, FontSession& session, StatusLine* statusLine)
    : QObject(window), window_(window), session_(session), statusLine_(statusLine)
{
    imageLabel = named(new QLabel(tr("Файл с прошивкой:"), window), "Label4");
    imageField = named(new FilenameEdit(window), "FilenameEdit1");
    imageField->setFilter(tr("Все файлы (*.*)|*.*|Файлы прошивки (*.bin)|*.bin"));
    imageField->setFilterIndex(2);

    fontListLabel = named(new QLabel(tr("Список шрифтов"), window), "Label1");
    fontList = named(new QComboBox(window), "ComboBox1");
    fontList->setEnabled(false);

    offsetLabel = named(new QLabel(tr("Смещение блока шрифтов"), window), "Label3");
    offsetLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    offsetLabel->setWordWrap(true);
    seFontTableOffset = named(new HexSpinBox(window), "seFontTableOffset");
    seFontTableOffset->setAlignment(Qt::AlignCenter);
    seFontTableOffset->setValue(kDefaultFontTableOffset);

    variantListLabel = named(new QLabel(tr("Доступные варианты"), window), "Label2");
    variantList = named(new QComboBox(window), "cbFontVariants");

    readVariantButton = named(new QPushButton(tr("Прочесть"), window), "Button1");
    readVariantButton->setEnabled(false);
    readFontsButton = named(new QPushButton(tr("Прочесть шрифты"), window), "Button3");

    cbUpdateFirmwareFile =
        named(new QCheckBox(tr("Вносить изменения в файл прошивки"), window), "cbUpdateFirmwareFile");
    cbUpdateFirmwareFile->setChecked(true);

    connect(readFontsButton, &QPushButton::clicked, this, &FontSource::Button3Click);
    connect(fontList, &QComboBox::activated, this, &FontSource::ComboBox1Change);
    connect(variantList, &QComboBox::activated, this, &FontSource::cbFontVariantsChange);
    connect(readVariantButton, &QPushButton::clicked, this, &FontSource::Button1Click);
}

std::uint64_t FontSource::fontTableOffset() const
{
    const auto v = static_cast<std::int64_t>(seFontTableOffset->value());
    return v < 0 ? 0 : static_cast<std::uint64_t>(v);
}

void FontSource::Button3Click()
{
    if (session_.UnsavedChanges && !askUnsavedQuestion(window_))
        return;
    statusLine_->clearMessage();
    session_.characters.close();
    session_.UnsavedChanges = false;

    // A directory that cannot be read asks for no box: the lists keep what
    // they held, and the status line says why.
    const std::uint64_t offset = fontTableOffset();
    FirmwareImage image(imageField->fileName());
    const DirectoryRead read = ReadFontDirectory(image, offset);
    if (!read.status.ok()) {
        statusLine_->showNote(tr("Шрифты не прочитаны: %1").arg(read.status.file.uiMessage(image.path())));
        return;
    }
    emit imageUsed(image.path());
    if (read.fonts.empty())
        statusLine_->showNote(tr("По смещению 0x%1 шрифтов нет: проверьте «Смещение блока шрифтов»")
                                  .arg(QString::number(offset, 16).toUpper()));

    fontList->clear();
    session_.setDirectory(read.fonts);
    for (const FoundFont& f : read.fonts)
        fontList->addItem(f.name);
    fontList->setCurrentIndex(-1); // the list is refilled with nothing chosen
    fontList->setEnabled(session_.FontCount != 0);
}

void FontSource::ComboBox1Change()
{
    const int i = fontList->currentIndex();
    if (i < 0 || i >= kFontDirectorySlots)
        return;
    variantList->clear();
    for (int n : VariantNumbers(session_.CompactDirectory[static_cast<std::size_t>(i)]))
        variantList->addItem(QString::number(n));
    if (variantList->count() > 0)
        variantList->setCurrentIndex(0);
    cbFontVariantsChange();
}

// "Прочесть" is enabled exactly when a font of the directory read last is chosen
// and a variant item is chosen: then the reader has an entry and a variant number
// that the entry has. A font without variants leaves it disabled.
void FontSource::cbFontVariantsChange()
{
    const int i = fontList->currentIndex();
    readVariantButton->setEnabled(session_.font(i) && variantList->currentIndex() >= 0);
}

void FontSource::Button1Click()
{
    // With no font chosen (after "Прочесть шрифты" the font list has no selection
    // while this button keeps its state) there is no entry to read: the click does
    // nothing at all, with no question and no message.
    const int i = fontList->currentIndex();
    if (!session_.font(i))
        return;

    if (session_.UnsavedChanges && !askUnsavedQuestion(window_))
        return;
    statusLine_->clearMessage();

    // Item texts are "0".."4"; any other number names no variant.
    bool isNumber = false;
    int n = variantList->currentIndex() >= 0 ? variantList->currentText().toInt(&isNumber) : 0;
    if (!isNumber)
        n = 0;
    ops::ReadVariantRequest request;
    request.imagePath = imageField->fileName();
    request.entry = *session_.font(i);
    request.fontName = fontList->itemText(i);
    request.variant = n;
    ops::VariantReadOutcome read = ops::readVariant(request);
    // Each read starts from the file anew: the writer then checks the header
    // and the glyphs of this read, and nothing older. The session keeps the
    // image it read until a read fills the list anew.
    if (read.problem == ops::VariantReadProblem::None && !read.rows.empty())
        session_.LoadedImage = std::move(read.image);
    CharacterList& characters = session_.characters;
    switch (read.problem) {
    case ops::VariantReadProblem::None:
        emit imageUsed(request.imagePath);
        loadRows(characters, std::move(read.rows));
        session_.LoadedFontEntry = read.entry;
        session_.LoadedHeader = read.header;
        loadedFontName_ = fontList->itemText(i);
        loadedVariant_ = n;
        break;
    case ops::VariantReadProblem::ImageNotOpen:
        showErrorText(window_, read.imageStatus.file.uiMessage(request.imagePath));
        return;
    case ops::VariantReadProblem::TooManyGlyphs:
        characters.close();
        showErrorText(window_, read.message.text());
        break;
    case ops::VariantReadProblem::Unreadable: characters.close(); break;
    case ops::VariantReadProblem::ImageReadFailed:
    case ops::VariantReadProblem::NoFont:
    case ops::VariantReadProblem::NoVariant: break;
    }

    if (characters.isOpen() && characters.recordCount() > 0)
        characters.first();
    session_.UnsavedChanges = false;
    // The list is filled before the variant's entry and header are kept: the
    // writer's button and meter are brought up to date once both are.
    emit variantReadEnded();
}

} // namespace orvane
