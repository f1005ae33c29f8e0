#pragma once

#include "app/FontEditorWindow.h"
#include "fonts/FontDirectory.h"
#include "fonts/FontImageBuilder.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane::test {

// The main window on an image whose directory at `kTwoFontDirectory` lists two
// fonts of four codes each, "Prop" (proportional) and "Fixed"; each test file
// makes the image its cases need. The directory's whole 1040 bytes lie after
// the fonts, so that a write into a font covers nothing it does not own.
inline constexpr std::uint32_t kTwoFontDirectory = 0x600;

// That image, with the glyph bytes given. Font 0 "Prop": proportional, height
// 8, widths 3 4 2 5 laid from 8 without gaps, the last code kept (T = 14,
// A = 22; its block takes 22 bytes). Font 1 "Fixed": width 5, height 8, codes
// 0-3 (20 bytes).
inline QByteArray twoFontImage(const QByteArray& propGlyphs, const QByteArray& fixedGlyphs)
{
    constexpr std::uint32_t kPropHeader = 0x300, kPropTable = 0x340, kPropBlock = 0x400;
    constexpr std::uint32_t kFixedHeader = 0x320, kFixedBlock = 0x500;
    const std::vector<TableSpec> propRecords{{1, 3, 8}, {1, 4, 11}, {1, 2, 15}, {1, 5, 17}};
    FontImageBuilder img(kTwoFontDirectory + kFontDirectoryBytes, '\0');
    img.emptyDirectory(kTwoFontDirectory);
    img.slot(kTwoFontDirectory, 0, SlotSpec{"Prop", 1, 1, 0, {kPropHeader, 0, 0, 0, 0}});
    img.slot(kTwoFontDirectory, 1, SlotSpec{"Fixed", 1, 1, 20, {kFixedHeader, 0, 0, 0, 0}});
    img.header(kPropHeader, {0, 8, 3, kPropTable, kPropBlock}).table(kPropTable, propRecords);
    img.put(kPropBlock, propGlyphs);
    img.header(kFixedHeader, {5, 8, 3, 0, kFixedBlock}).put(kFixedBlock, fixedGlyphs);
    return img.bytes();
}

class TwoFontWindow : public ::testing::Test {
protected:
    virtual QByteArray imageBytes() const = 0;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        image = writeFile(dir, "S10XEVL1.BIN", imageBytes());
        window = std::make_unique<FontEditorWindow>(nullptr, dir.filePath("orvane.ini"));
        ui(window).imageField->setFileName(image);
        ui(window).seFontTableOffset->setValue(static_cast<int>(kTwoFontDirectory));
    }
    void TearDown() override { window.reset(); }

    // Reads font 0 or 1 into the grid, with no box left over.
    void read(int font)
    {
        ui(window).Button3Click();
        ASSERT_EQ(ui(window).fontList->count(), 2);
        ui(window).fontList->setCurrentIndex(font);
        ui(window).ComboBox1Change();
        ui(window).Button1Click();
        ASSERT_EQ(ui(window).characters->recordCount(), 4);
        boxes.clear();
    }

    QTemporaryDir dir;
    QString image;
    ScriptedMessages boxes;
    std::unique_ptr<FontEditorWindow> window;
};

} // namespace orvane::test
