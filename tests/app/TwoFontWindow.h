#pragma once

#include "app/Unit1.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace orvane::test {

// The main window on an image whose directory at `kTwoFontDirectory` lists two
// fonts of four codes each, "Prop" (proportional) and "Fixed"; each test file
// makes the image its cases need.
inline constexpr std::uint32_t kTwoFontDirectory = 0x100;

class TwoFontWindow : public ::testing::Test {
protected:
    virtual QByteArray imageBytes() const = 0;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        image = writeFile(dir, "S10XEVL1.BIN", imageBytes());
        window = std::make_unique<TOrvaneFontEditorMain>(nullptr, dir.filePath("orvane.ini"));
        window->imageField->setFileName(image);
        window->seFontTableOffset->setValue(static_cast<int>(kTwoFontDirectory));
    }
    void TearDown() override { window.reset(); }

    // Reads font 0 or 1 into the grid, with no box left over.
    void read(int font)
    {
        window->Button3Click();
        ASSERT_EQ(window->fontList->count(), 2);
        window->fontList->setCurrentIndex(font);
        window->ComboBox1Change();
        window->Button1Click();
        ASSERT_EQ(window->characters->recordCount(), 4);
        boxes.clear();
    }

    QTemporaryDir dir;
    QString image;
    ScriptedMessages boxes;
    std::unique_ptr<TOrvaneFontEditorMain> window;
};

} // namespace orvane::test
