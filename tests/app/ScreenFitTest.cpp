// Every window opens wholly on its screen and over the window it was opened
// from. ctest runs these on screens of 1600x1000 and 1280x800 at scales 1
// and 2 (ORVANE_SCREEN names the size the screen must have in logical
// pixels); on the plain offscreen screen they run as well.
#include "app/FontEditorWindow.h"
#include "fonts/ListReading.h"
#include "sample/SampleFiles.h"
#include "string_editor/StringItemDialog.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"
#include "survey_window/ImageMapWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace orvane;
using orvane::test::ScriptedMessages;

namespace {

// The available geometry leaves out what the desktop reserves, such as a task bar, so a window
// inside it is not covered by one.
QRect screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Wholly on the screen, and centred on `owner` unless the screen's edge
// pushed it aside (then it stands against that edge).
void expectPlaced(const QWidget* window, const QWidget* owner)
{
    // The trace adds the window's name and both rectangles to a failure in this helper, which
    // several tests call for different windows.
    SCOPED_TRACE(window->objectName().toStdString() + " at " + text(window->frameGeometry()) + " on " + text(screen()));
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(screen().contains(frame));
    if (!owner)
        return;
    // The frame is compared, not the client area, because the title bar and borders must fit too.
    // Each axis is judged by itself: a window may be pushed aside horizontally and still be
    // centred vertically.
    const QPoint off = frame.center() - owner->frameGeometry().center();
    const QRect s = screen();
    // Integer centres of odd and even sizes can differ by one pixel, so an offset of one still
    // counts as centred.
    if (std::abs(off.x()) > 1) {
        EXPECT_TRUE(frame.left() == s.left() || frame.right() == s.right()) << "moved aside only by the screen";
    }
    if (std::abs(off.y()) > 1) {
        EXPECT_TRUE(frame.top() == s.top() || frame.bottom() == s.bottom()) << "moved aside only by the screen";
    }
}

// Every visible control of `window` inside it.
void expectControlsInside(const QWidget* window)
{
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // Hidden controls have no valid place yet, unnamed ones are mostly Qt's inner parts, and
        // child windows have screen positions of their own.
        if (!w->isVisibleTo(window) || w->objectName().isEmpty() || w->isWindow())
            continue;
        // A nested control's position is relative to its own parent, so it is mapped to the window
        // before the comparison.
        const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
        EXPECT_TRUE(window->rect().contains(inWindow)) << w->objectName().toStdString() << " " << text(inWindow);
    }
}

// Shows the main window with a sample image set, on whatever screen the run provides, and keeps a
// second image that differs from it for the diff.
class ScreenFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Without the variable the check is skipped and the tests take the screen as it is. With
        // it, a wrong size stops the test in set-up, before any placement could pass on a screen
        // it was not meant for.
        if (const QByteArray wanted = qgetenv("ORVANE_SCREEN"); !wanted.isEmpty()) {
            ASSERT_EQ(QStringLiteral("%1x%2").arg(screen().width()).arg(screen().height()).toLatin1(), wanted)
                << "the screen the test was run for";
        }
        // Static, so the sample is built once and shared by all tests of this fixture.
        static const QByteArray sample = makeSampleImage();
        image = test::writeFile(dir, QStringLiteral("S10XEVL1.BIN"), sample);
        // Two bytes replace two bytes on a copy, so the second image keeps the length of the
        // first.
        other = test::writeFile(dir, QStringLiteral("other.bin"), QByteArray(sample).replace(0x4000, 2, "\x55\xAA"));
        main = std::make_unique<FontEditorWindow>(nullptr, dir.filePath(QStringLiteral("orvane.ini")));
        ui(main).imageField->setFileName(image);
        main->show();
    }
    // The window is destroyed here, before the message script and the directory that it was opened
    // with.
    void TearDown() override { main.reset(); }

    // Four characters, the second current, so that the glyph editor opens.
    void fill()
    {
        // The same 12 as the height of every row below, so that header and characters agree.
        main->fontSession.LoadedHeader.raw[4] = 12;
        std::vector<CharRecord> rows;
        for (int c = 0; c < 4; ++c) {
            CharRecord r;
            r.Index = c;
            r.CharCode = codeText(c);
            r.CharWidth = 6 + c;
            r.CharHeight = 12;
            r.CharPresent = 1;
            rows.push_back(r);
        }
        loadRows(*ui(main).characters, std::move(rows));
        // The row can be made current only once the rows are loaded.
        ui(main).characters->setCurrentRow(1);
    }

    QTemporaryDir dir;
    QString image, other;
    ScriptedMessages boxes;
    std::unique_ptr<FontEditorWindow> main;
};

TEST_F(ScreenFit, TheMainWindowOpensWhollyOnItsScreen)
{
    expectPlaced(main.get(), nullptr);
    expectControlsInside(main.get());
    const auto* exit = main->findChild<QPushButton*>(QStringLiteral("Button4"));
    ASSERT_NE(exit, nullptr);
    EXPECT_GT(exit->height(), 0);
    // If the least size were larger than the screen, no resizing could bring the window wholly
    // onto it.
    EXPECT_LE(main->minimumSize().height(), screen().height());
    EXPECT_LE(main->minimumSize().width(), screen().width());
}

TEST_F(ScreenFit, TheGlyphEditorOpensOverTheMainWindowAndStaysOnTheScreenWithItsMagnifier)
{
    fill();
    int opened = 0;
    // The hook takes the place of the normal showing of the editor, so the checks run inside the
    // double-click handler while the dialog exists. The counter proves that they ran at all.
    main->setGlyphEditorShow([&](GlyphEditorDialog& dlg) {
        ++opened;
        dlg.show();
        expectPlaced(&dlg, main.get());
        auto* magnifier = dlg.findChild<QToolButton*>(QStringLiteral("SpeedButton9"));
        ASSERT_NE(magnifier, nullptr);
        const int closedWidth = dlg.width();
        // Opening the magnifier widens a dialog that was already placed, so its position has to be
        // checked a second time.
        magnifier->click();
        EXPECT_GT(dlg.width(), closedWidth);
        EXPECT_TRUE(screen().contains(dlg.frameGeometry())) << text(dlg.frameGeometry());
        expectControlsInside(&dlg);
        dlg.close();
    });
    ui(main).DBGridPro1DblClick();
    EXPECT_EQ(opened, 1);
    // Opened with the magnifier already open in its last place: centred, whole.
    main->settings.SimbolEditorLeft = screen().right() - 100;
    // The stored place is 100 pixels from the right edge, where a dialog wider than that would
    // hang off the screen if it were taken literally.
    main->settings.SimbolEditorTop = screen().top() + 10;
    main->setGlyphEditorShow([&](GlyphEditorDialog& dlg) {
        ++opened;
        dlg.show();
        dlg.findChild<QToolButton*>(QStringLiteral("SpeedButton9"))->click();
        EXPECT_TRUE(screen().contains(dlg.frameGeometry())) << text(dlg.frameGeometry());
        dlg.close();
    });
    ui(main).DBGridPro1DblClick();
    EXPECT_EQ(opened, 2);
}

TEST_F(ScreenFit, TheStringEditorAndItsItemEditorOpenOverTheirOwners)
{
    bool checked = false;
    // The timer is queued before the click because the click does not return until the string
    // editor is closed. The checks then run inside its event loop, and closing the form at their
    // end lets the test go on.
    QTimer::singleShot(0, main.get(), [&] {
        auto* form = main->findChild<StringEditorWindow*>();
        ASSERT_NE(form, nullptr);
        expectPlaced(form, main.get());
        expectControlsInside(form);
        StringItemDialog item(form);
        item.show();
        expectPlaced(&item, form);
        expectControlsInside(&item);
        item.close();
        checked = true;
        form->close();
    });
    ui(main).stringEditorButton->click();
    // Stays false if the timer never fired or an assertion left the lambda early, as an ASSERT
    // there ends only the lambda and not the test.
    EXPECT_TRUE(checked);
}

TEST_F(ScreenFit, TheMapAndTheDiffOpenWhollyOnTheScreen)
{
    ui(main).mapAction->trigger();
    // The map does not block, so it can be looked up as a child of the main window straight after
    // the trigger. If it is missing, the first message box tells why.
    auto* map = main->findChild<ImageMapWindow*>();
    ASSERT_NE(map, nullptr) << (boxes.shown().empty() ? "" : boxes.shown()[0].text.toStdString());
    expectPlaced(map, main.get());
    EXPECT_LE(map->width(), 1280);

    ui(main).ShowImageDiff(other);
    auto* diff = main->findChild<ImageDiffDialog*>();
    ASSERT_NE(diff, nullptr) << (boxes.shown().empty() ? "" : boxes.shown()[0].text.toStdString());
    expectPlaced(diff, main.get());
    const auto* close = diff->findChild<QPushButton*>(QStringLiteral("Button1"));
    ASSERT_NE(close, nullptr);
    // The button's corner is mapped to screen coordinates, since its own geometry is relative to
    // its parent.
    const QRect closeOnScreen(close->mapToGlobal(QPoint(0, 0)), close->size());
    EXPECT_TRUE(screen().contains(closeOnScreen)) << "\"Закрыть\" at " << text(closeOnScreen);
}

} // namespace
