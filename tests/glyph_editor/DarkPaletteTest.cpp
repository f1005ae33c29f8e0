#include "glyph_editor/GlyphEditorDialog.h"

#include "glyph_editor/GlyphEditorFixture.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace orvane;
using namespace orvane::test;

namespace {

// Light, and tinted so that no grey of a light palette passes for it.
const QColor kLightText(255, 230, 150);
const QColor kDarkWindow(40, 40, 44);

QPalette darkPalette()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p = fusion->standardPalette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, kDarkWindow);
        p.setColor(g, QPalette::Base, kDarkWindow.darker(120));
        p.setColor(g, QPalette::Button, kDarkWindow);
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(g, r, kLightText);
    }
    return p;
}

int distance(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The widget as shown: pixels in (nearly) the light text colour, and whether
// the background behind them is dark.
struct Ink {
    int light = 0;
    bool darkBackground = false;
};

Ink inkOf(QWidget* w)
{
    const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Ink ink;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (distance(shot.pixelColor(x, y), kLightText) <= 24)
                ++ink.light;
    ink.darkBackground = distance(shot.pixelColor(0, 0), kLightText) > 120;
    return ink;
}

class DarkPalette : public SimbolEditorWindowTest {
protected:
    void SetUp() override
    {
        SimbolEditorWindowTest::SetUp();
        oldStyle = QApplication::style()->name();
        oldPalette = QApplication::palette();
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
    void TearDown() override
    {
        QApplication::setPalette(oldPalette);
        QApplication::setStyle(oldStyle);
        SimbolEditorWindowTest::TearDown();
    }
    QString oldStyle;
    QPalette oldPalette;
};

// The gap arrows and the ◀ ▶ buttons are drawn in the palette's text colour,
// whether the dark palette was the application's when the editor opened or
// was given to the window while it was open.
TEST_F(DarkPalette, PicturesTakeTheLightTextColourOnTheDarkBackground)
{
    for (const bool whileOpen : {true, false}) { // the light palette first
        if (!whileOpen)
            QApplication::setPalette(darkPalette());
        openOn(1, [&](GlyphEditorDialog& dlg) {
            if (whileOpen) {
                EXPECT_EQ(inkOf(dlg.gapArrows).light, 0) << "light ink on the light palette";
                dlg.setPalette(darkPalette()); // the window's own palette, as a theme change gives it
            }
            for (QWidget* w : std::initializer_list<QWidget*>{dlg.gapArrows, dlg.previousButton, dlg.nextButton}) {
                const Ink ink = inkOf(w);
                EXPECT_TRUE(ink.darkBackground) << w->objectName().toStdString() << " while open " << whileOpen;
                EXPECT_GT(ink.light, 10) << w->objectName().toStdString() << " while open " << whileOpen;
            }
        });
    }
}

} // namespace
