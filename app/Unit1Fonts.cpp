// Reading the font directory and a font variant into the character list.
#include "app/ProcessState.h"
#include "app/Unit1.h"
#include "fonts/FontDirectory.h"
#include "fonts/GlyphTableReader.h"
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
void TOrvaneFontEditorMain::Button3Click()
{
    if (UnsavedChanges && !askUnsavedQuestion(this))
        return;
    dxMemData1->close();
    UnsavedChanges = false;

    // A directory that cannot be read is not reported: the lists keep what they held.
    FirmwareImage image(FilenameEdit1->fileName());
    const DirectoryRead read = ReadFontDirectory(image, fontTableOffset(seFontTableOffset));
    if (!read.status.ok())
        return;

    ComboBox1->clear();
    FontCount = 0;
    for (const FoundFont& f : read.fonts) {
        CompactDirectory[static_cast<std::size_t>(FontCount)] = f.entry;
        SlotDataSize[static_cast<std::size_t>(FontCount)] = f.entry.DataSize();
        ++FontCount;
        ComboBox1->addItem(f.name);
    }
    ComboBox1->setCurrentIndex(-1); // the list is refilled with nothing chosen
    ComboBox1->setEnabled(FontCount != 0);
}

// The user chose a font: list its variants.
void TOrvaneFontEditorMain::ComboBox1Change()
{
    const int i = ComboBox1->currentIndex();
    if (i < 0 || i >= kDirectorySlots)
        return;
    cbFontVariants->clear();
    for (int n : VariantNumbers(CompactDirectory[static_cast<std::size_t>(i)]))
        cbFontVariants->addItem(QString::number(n));
    if (cbFontVariants->count() > 0)
        cbFontVariants->setCurrentIndex(0);
    cbFontVariantsChange();
}

// "Прочесть" is enabled exactly when a font of the directory read last is chosen
// and a variant item is chosen: then the reader has an entry and a variant number
// that the entry has. A font without variants leaves it disabled.
void TOrvaneFontEditorMain::cbFontVariantsChange()
{
    const int i = ComboBox1->currentIndex();
    Button1->setEnabled(i >= 0 && i < FontCount && cbFontVariants->currentIndex() >= 0);
}

// "Прочесть".
void TOrvaneFontEditorMain::Button1Click()
{
    // With no font chosen (after "Прочесть шрифты" the font list has no selection
    // while this button keeps its state) there is no entry to read: the click does
    // nothing at all, with no question and no message.
    const int i = ComboBox1->currentIndex();
    if (i < 0 || i >= FontCount)
        return;

    if (UnsavedChanges && !askUnsavedQuestion(this))
        return;

    // Each read starts from the file anew: the writer then checks the header
    // and the glyphs of this read, and nothing older.
    LoadedImage = FirmwareImage(FilenameEdit1->fileName());
    const ImageStatus opened = LoadedImage.open();
    if (!opened.ok()) {
        showErrorText(this, opened.file.russian(LoadedImage.path()));
        return;
    }

    FontEntry& entry = CompactDirectory[static_cast<std::size_t>(i)];
    bool isNumber = false;
    int n = cbFontVariants->currentIndex() >= 0 ? cbFontVariants->currentText().toInt(&isNumber) : 0;
    if (!isNumber)
        n = 0;
    // Item texts are "0".."4"; any other number names no variant.
    const std::uint32_t offset = (n >= 0 && n < FontEntry::kVariantCount) ? entry.VariantOffset(n) : 0;
    if (offset != 0) {
        const GlyphTableHeader header =
            GlyphTableHeader::fromBytes(bytesOf(LoadedImage.read(offset, GlyphTableHeader::kSize).bytes));
        if (header.isFixed()) {
            FontEntry fixedEntry = entry;
            fixedEntry.setDataSize(SlotDataSize[static_cast<std::size_t>(i)]);
            ReadFixedGlyphs(fixedEntry, header, LoadedImage, *dxMemData1, LoadedFontEntry, LoadedHeader);
        } else {
            ReadProportionalGlyphs(entry, header, LoadedImage, *dxMemData1, LoadedFontEntry, LoadedHeader);
        }
    }

    if (dxMemData1->isOpen() && dxMemData1->recordCount() > 0) {
        Button2->setEnabled(true);
        dxMemData1->first();
    } else {
        Button2->setEnabled(false);
    }
    UnsavedChanges = false;
    // The list is filled before the variant's entry and header are kept: the
    // meter is brought up to date once both are.
    UpdateSizeMeter();
}

} // namespace orvane
