#pragma once

#include "app/FontEditorWindow.h"
#include "fonts/GlyphFixtures.h"
#include "glyph_editor/GlyphEditorDialog.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orvane::test {

inline constexpr int kRowHeight = 16;
inline constexpr int kRowWidth = 6;

// A font editor window whose list holds the proportional rows 0x40..0x43, and a
// way to open the glyph editor on one of them as a double click does.
class SimbolEditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini = dir.filePath("orvane.ini");
        window = std::make_unique<FontEditorWindow>(nullptr, ini);
        *window->settings.RenderFont = dejaVuSans(12);
        fillList(*ui(window).characters, 0x40, 0x43, kRowWidth, kRowHeight, false);
        window->fontSession.UnsavedChanges = false;
    }
    void TearDown() override { window.reset(); }

    // Opens the editor on `row` as a double click does; `whileOpen` plays the
    // user's part while the dialog is up.
    void openOn(int row, const std::function<void(GlyphEditorDialog&)>& whileOpen)
    {
        ui(window).characters->setCurrentRow(row);
        window->setGlyphEditorShow([&](GlyphEditorDialog& dlg) {
            dlg.show();
            whileOpen(dlg);
            if (dlg.isVisible())
                dlg.closeButton->click();
        });
        ui(window).DBGridPro1DblClick();
    }

    QImage storedPicture(int row) const { return pictureOf(ui(window).characters->at(row)); }

    ScriptedMessages boxes;
    QTemporaryDir dir;
    QString ini;
    std::unique_ptr<FontEditorWindow> window;
};

} // namespace orvane::test
