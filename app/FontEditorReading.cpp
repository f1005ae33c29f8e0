// Reading the font directory and a font variant into the character list.
#include "app/FontEditorWindow.h"
#include "fonts/FontDirectory.h"
#include "fonts/ListReading.h"
#include "operations/ReadVariant.h"
#include "widgets/MessageService.h"

namespace orvane {

namespace {

// The font table offset typed in, cut to a whole number.
std::uint64_t fontTableOffset(const HexSpinBox* box)
{
    const auto v = static_cast<std::int64_t>(box->value());
    return v < 0 ? 0 : static_cast<std::uint64_t>(v);
}

} // namespace

// "Прочесть шрифты".
void FontEditorWindow::Button3Click()
{
    if (fontDocument.UnsavedChanges() && !askUnsavedQuestion(this))
        return;
    statusLine->clearMessage();
    characters->close();
    history->markRead();

    // A directory that cannot be read asks for no box: the lists keep what
    // they held, and the status line says why.
    const std::uint64_t offset = fontTableOffset(seFontTableOffset);
    FirmwareImage image(imageField->fileName());
    const DirectoryRead read = ReadFontDirectory(image, offset);
    if (!read.status.ok()) {
        statusLine->showNote(tr("Шрифты не прочитаны: %1").arg(read.status.file.uiMessage(image.path())));
        return;
    }
    rememberImage(image.path());
    if (read.fonts.empty())
        statusLine->showNote(tr("По смещению 0x%1 шрифтов нет: проверьте «Смещение блока шрифтов»")
                                 .arg(QString::number(offset, 16).toUpper()));

    fontList->clear();
    fontSession.setDirectory(read.fonts);
    for (const FoundFont& f : read.fonts)
        fontList->addItem(f.name);
    fontList->setCurrentIndex(-1); // the list is refilled with nothing chosen
    fontList->setEnabled(fontSession.FontCount != 0);
}

// The user chose a font: list its variants.
void FontEditorWindow::ComboBox1Change()
{
    const int i = fontList->currentIndex();
    if (i < 0 || i >= kFontDirectorySlots)
        return;
    variantList->clear();
    for (int n : VariantNumbers(fontSession.CompactDirectory[static_cast<std::size_t>(i)]))
        variantList->addItem(QString::number(n));
    if (variantList->count() > 0)
        variantList->setCurrentIndex(0);
    cbFontVariantsChange();
}

// "Прочесть" is enabled exactly when a font of the directory read last is chosen
// and a variant item is chosen: then the reader has an entry and a variant number
// that the entry has. A font without variants leaves it disabled.
void FontEditorWindow::cbFontVariantsChange()
{
    const int i = fontList->currentIndex();
    readVariantButton->setEnabled(fontSession.font(i) && variantList->currentIndex() >= 0);
}

// "Прочесть".
void FontEditorWindow::Button1Click()
{
    // With no font chosen (after "Прочесть шрифты" the font list has no selection
    // while this button keeps its state) there is no entry to read: the click does
    // nothing at all, with no question and no message.
    const int i = fontList->currentIndex();
    if (!fontSession.font(i))
        return;

    if (fontDocument.UnsavedChanges() && !askUnsavedQuestion(this))
        return;
    statusLine->clearMessage();

    // Item texts are "0".."4"; any other number names no variant.
    bool isNumber = false;
    int n = variantList->currentIndex() >= 0 ? variantList->currentText().toInt(&isNumber) : 0;
    if (!isNumber)
        n = 0;
    ops::ReadVariantRequest request;
    request.imagePath = imageField->fileName();
    request.entry = *fontSession.font(i);
    request.fontName = fontList->itemText(i);
    request.variant = n;
    ops::VariantReadOutcome read = ops::readVariant(request);
    // Each read starts from the file anew: the writer then checks the header
    // and the glyphs of this read, and nothing older. The session keeps the
    // image it read until a read fills the list anew.
    if (read.problem == ops::VariantReadProblem::None && !read.rows.empty())
        fontSession.LoadedImage = std::move(read.image);
    switch (read.problem) {
    case ops::VariantReadProblem::None:
        rememberImage(request.imagePath);
        loadRows(*characters, std::move(read.rows));
        fontSession.LoadedFontEntry = read.entry;
        fontSession.LoadedHeader = read.header;
        loadedFontName_ = fontList->itemText(i);
        loadedVariant_ = n;
        break;
    case ops::VariantReadProblem::ImageNotOpen:
        showErrorText(this, read.imageStatus.file.uiMessage(request.imagePath));
        return;
    case ops::VariantReadProblem::TooManyGlyphs:
        characters->close();
        showErrorText(this, read.message.text());
        break;
    case ops::VariantReadProblem::Unreadable: characters->close(); break;
    case ops::VariantReadProblem::ImageReadFailed:
    case ops::VariantReadProblem::NoFont:
    case ops::VariantReadProblem::NoVariant: break;
    }

    if (characters->isOpen() && characters->recordCount() > 0) {
        writeButton->setEnabled(true);
        setCurrentRow(0);
    } else {
        writeButton->setEnabled(false);
    }
    history->markRead();
    // The list is filled before the variant's entry and header are kept: the
    // meter is brought up to date once both are.
    UpdateSizeMeter();
}

} // namespace orvane
