/*
 * Tests how the main window is laid out, where it opens, how the glyph zoom works and how the
 * keyboard reaches its parts. Most tests open a window on a settings file in a temporary
 * directory, act on its controls and compare geometry, row heights or the current row. Geometry
 * and zoom make a full round trip: closing the form writes them to the file and the next window on
 * the same file takes them back. Where glyph rows are needed, the fixture loads four made-up
 * characters, so no image is read.
 */
#include "widgets/WindowPlacement.h"
#include "app/AppSettings.h"
#include "app/FontEditorWindow.h"
#include "app/WindowSettings.h"
#include "fonts/ListReading.h"
#include "fonts/VariantReading.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"
#include "widgets/GridLook.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace orvane;
using orvane::test::ScriptedMessages;

namespace {

// Holds only the directory and the message script; each test opens its windows itself, because
// many have to write the settings file first.
class WindowPlacement : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString ini() const { return dir.filePath("orvane.ini"); }
    // The window reads its settings while it is constructed, so the file must be complete before
    // this call.
    std::unique_ptr<FontEditorWindow> open() { return std::make_unique<FontEditorWindow>(nullptr, ini()); }
    static QRect screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Four characters 6 to 9 pixels wide, in a font 12 pixels high.
    static void fill(FontEditorWindow& w)
    {
        w.fontSession.LoadedHeader.raw[4] = 12;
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
        // The rows must be in the list before row 1 can be made current, and the session is marked
        // unchanged last, so that loading does not count as an edit.
        loadRows(*ui(w).characters, std::move(rows));
        ui(w).characters->setCurrentRow(1);
        w.fontSession.UnsavedChanges = false;
    }

    QTemporaryDir dir;
    ScriptedMessages boxes;
};

TEST_F(WindowPlacement, TheGridTakesTheRoomAndTheLayoutSetsTheMinimum)
{
    auto w = open();
    // The size is checked before the window is shown and with no settings file, so it is the
    // designed default.
    EXPECT_EQ(w->size(), QSize(443, 502));
    // The right column as designed where the window has its designed size.
    EXPECT_EQ(ui(w).writeButton->height(), 65);
    EXPECT_EQ(ui(w).stringEditorButton->height(), 33);
    EXPECT_EQ(ui(w).sizeMeter->height(), 74);
    // Small enough for a 1280x800 screen at scale 2 (640x400, the frame too).
    EXPECT_LE(w->minimumSize().width(), 443);
    // Of the 400 pixels, those the frame may need above and below are taken off, and the window
    // must manage with the rest.
    EXPECT_LE(w->minimumSize().height(), 400 - kFrameAllowance.top() - kFrameAllowance.bottom());
    w->show();
    // Taken after the window is shown, once the layout has given the controls their places; the
    // resized window is compared with these.
    const QRect grid = ui(w).grid->geometry(), exit = ui(w).exitButton->geometry(),
                write = ui(w).writeButton->geometry();
    const QRect image = ui(w).imageField->geometry(), check = ui(w).cbUpdateFirmwareFile->geometry();
    const QRect recent = ui(w).recentImagesButton->geometry();

    // The window grows by 100 and 60 pixels, different amounts, so a control that followed the
    // wrong axis would be noticed. Below, adjusted means that a control stretches by its far
    // edges, and translated that it moves without changing size.
    w->resize(443 + 100, 502 + 60);
    EXPECT_EQ(ui(w).grid->geometry(), grid.adjusted(0, 0, 100, 60));
    // The status line keeps to the grid's bottom edge and width, inside the window.
    EXPECT_GT(ui(w).statusLine->geometry().top(), ui(w).grid->geometry().bottom());
    EXPECT_EQ(ui(w).statusLine->geometry().width(), ui(w).grid->geometry().width());
    EXPECT_LE(ui(w).statusLine->geometry().bottom(), w->height());
    EXPECT_EQ(ui(w).exitButton->geometry(), exit.translated(100, 60)) << "kept to the bottom right";
    EXPECT_EQ(ui(w).writeButton->geometry(), write.translated(100, 0)) << "kept to the top right";
    // The field takes only the extra width, and the button beside it moves right by the same 100
    // pixels.
    EXPECT_EQ(ui(w).imageField->geometry(), image.adjusted(0, 0, 100, 0));
    EXPECT_EQ(ui(w).recentImagesButton->geometry(), recent.translated(100, 0));
    EXPECT_EQ(ui(w).cbUpdateFirmwareFile->geometry(), check) << "kept to the top left";
    // The picture column must keep some width of its own after the resize.
    EXPECT_GT(ui(w).grid->columnWidth(CharacterList::ColData), 0);

    // Far below what the layout needs; Qt holds a resize to the minimum size.
    w->resize(200, 200);
    EXPECT_EQ(w->size(), w->minimumSize()) << "never below the layout's least";
    for (QWidget* c :
         std::initializer_list<QWidget*>{ui(w).grid, ui(w).exitButton, ui(w).writeButton, ui(w).surveyButton,
                                         ui(w).statusLine, ui(w).readFontsButton, ui(w).cbUpdateFirmwareFile}) {
        SCOPED_TRACE(c->objectName().toStdString());
        // At the least size every listed control must still lie wholly inside the window and keep
        // some height.
        EXPECT_TRUE(w->rect().contains(c->geometry()));
        EXPECT_GT(c->height(), 0);
    }
    EXPECT_FALSE(ui(w).exitButton->geometry().intersects(ui(w).surveyButton->geometry()));
    EXPECT_LT(ui(w).grid->geometry().right(), ui(w).writeButton->geometry().left());
}

// Stored places are taken back as they were when they fit; a place off every
// screen, or a size larger than the screen, is brought wholly onto it; a value
// that is not a geometry, or a file from the Windows editor, leaves the default.
TEST_F(WindowPlacement, AStoredGeometryIsBroughtWhollyOntoTheScreen)
{
    const QRect s = screen();
    // The expected place has three forms: a real rectangle must match exactly, an empty optional
    // asks only that the window keeps its size and lies on the screen, and a null rectangle marks
    // the case stored below the least size.
    struct Case {
        const char* stored;
        std::optional<QRect> expected; // nothing: must only lie wholly on the screen
    };
    const Case cases[] = {
        {"MainWindowGeometry=20,30,500,520\r\n", QRect(20, 30, 500, 520)},
        {"MainWindowGeometry=100,100,300,300\r\n", QRect()}, // at least the least size
        {"MainWindowGeometry=5000,-4000,500,520\r\n", std::nullopt},
        {"MainWindowGeometry=-900,40,500,520\r\n", std::nullopt},
        {"MainWindowGeometry=0,0,9000,9000\r\n", s},
        {"MainWindowGeometry=left\r\n", QRect(265, 105, 443, 502)},
        {"GapTop=3\r\n", QRect(265, 105, 443, 502)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Overwrites the file of the case before, so nothing is carried over from one case to the
        // next.
        test::writeFile(dir, "orvane.ini", QByteArray("[init]\r\n") + c.stored);
        auto w = open();
        EXPECT_TRUE(s.contains(w->frameGeometry()));
        if (c.expected && c.expected->isNull()) {
            // The corner stays at 100,100 and each side grows from 300 to the minimum where that
            // is larger.
            EXPECT_EQ(w->geometry(), QRect(QPoint(100, 100), QSize(300, 300).expandedTo(w->minimumSize())));
            // Shows that the minimum width really is above 300, without which the case would test
            // nothing.
            EXPECT_GT(w->width(), 300);
        } else if (c.expected) {
            EXPECT_EQ(w->geometry(), *c.expected);
        } else {
            // A window stored off the screen is only moved; its 500 by 520 pixels fit and are
            // kept.
            EXPECT_EQ(w->size(), QSize(500, 520));
        }
        w->show();
        // Checked again because the window system may add a frame or move the window when it is
        // shown.
        EXPECT_TRUE(s.contains(w->frameGeometry())) << "still on the screen once shown";
        // The button's geometry is relative to the window, so it is shifted by the window's corner
        // to compare it with the screen.
        EXPECT_TRUE(s.contains(ui(w).exitButton->geometry().translated(w->geometry().topLeft())));
    }
}

TEST_F(WindowPlacement, GeometryAndZoomAreStoredAndRestored)
{
    {
        auto w = open();
        // Two different rectangles, one for each window, so that mixing up their keys would be
        // seen.
        w->setGeometry(40, 50, 520, 540);
        w->settings.Geometry = QRect(60, 70, 600, 510); // as the string editor leaves it
        ui(w).seGlyphZoom->setValue(5);
        // Closing the form writes the settings. The scope then ends this window before the file is
        // read and a second one is opened.
        w->FormClose();
    }
    const ProfileIni stored = ProfileIni::load(ini()).profile;
    // Stored as left, top, width and height, not as two corners: 40,50,520,540.
    EXPECT_EQ(stored.readString(kSettingsSection, "MainWindowGeometry"), QStringLiteral("40,50,520,540"));
    EXPECT_EQ(stored.readString(kSettingsSection, "StringEditorGeometry"), QStringLiteral("60,70,600,510"));
    EXPECT_EQ(stored.readInteger(kSettingsSection, "GlyphZoom", 0), 5);

    auto w = open();
    EXPECT_EQ(w->geometry(), QRect(40, 50, 520, 540));
    EXPECT_EQ(w->settings.Geometry, QRect(60, 70, 600, 510));
    EXPECT_EQ(ui(w).seGlyphZoom->value(), 5);
    fill(*w);
    // With characters 12 pixels high and zoom 5 the row is 12 * 5 + 4 = 64 pixels.
    EXPECT_EQ(ui(w).grid->rowHeight(0), 12 * 5 + 4) << "the rows follow the stored zoom once a variant is read";
}

TEST_F(WindowPlacement, ZoomGrowsTheRowsFromEveryControl)
{
    auto w = open();
    fill(*w);
    // The row height at zoom 1 is kept as the lower limit for the steps below.
    const int designed = ui(w).grid->rowHeight(0);
    EXPECT_EQ(ui(w).seGlyphZoom->value(), 1);
    EXPECT_GE(designed, 12 + 4);
    w->show();
    w->activateWindow();
    // Key presses and focus reach the grid reliably only when the window is active, so the test
    // waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ui(w).grid->setFocus();

    // Sends a wheel event straight to the grid's viewport, with the global position worked out
    // from the local one. A delta of 120 is one notch of a usual wheel.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(10, 10);
        QWheelEvent e(at, ui(w).grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(ui(w).grid->viewport(), &e);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        int zoom;
    };
    // Each step starts from the zoom the one before left: the box sets 3, one notch away gives 4,
    // two notches back give 2, and the wheel without Ctrl leaves 2. The last two steps ask for 20
    // and 0 and are held to the range 1 to 8.
    const Step steps[] = {
        {"the box", [&] { ui(w).seGlyphZoom->setValue(3); }, 3},
        {"Ctrl+wheel away", [&] { wheel(120, Qt::ControlModifier); }, 4},
        {"Ctrl+wheel towards", [&] { wheel(-240, Qt::ControlModifier); }, 2},
        {"a plain wheel scrolls", [&] { wheel(120, Qt::NoModifier); }, 2},
        {"Ctrl+plus", [&] { QTest::keyClick(ui(w).grid, Qt::Key_Plus, Qt::ControlModifier); }, 3},
        {"Ctrl+=", [&] { QTest::keyClick(ui(w).grid, Qt::Key_Equal, Qt::ControlModifier); }, 4},
        {"Ctrl+minus", [&] { QTest::keyClick(ui(w).grid, Qt::Key_Minus, Qt::ControlModifier); }, 3},
        {"beyond 8", [&] { ui(w).SetGlyphZoom(20); }, 8},
        {"below 1", [&] { ui(w).SetGlyphZoom(0); }, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        // The box, the delegate that draws the pictures and the row height must agree after every
        // step, whichever control made the change.
        EXPECT_EQ(ui(w).seGlyphZoom->value(), s.zoom);
        const auto* pictures =
            qobject_cast<PictureDelegate*>(ui(w).grid->itemDelegateForColumn(CharacterList::ColData));
        ASSERT_NE(pictures, nullptr);
        EXPECT_EQ(pictures->zoom(), s.zoom);
        // A row never shrinks below its height at zoom 1. Above that it follows the picture: at
        // zoom 8 it is 12 * 8 + 4 = 100 pixels.
        EXPECT_EQ(ui(w).grid->rowHeight(0), std::max(designed, 12 * s.zoom + 4));
    }
}

// Enter and F2 open the glyph editor on the current row; Delete asks the first
// question of "Удалить символ"; other keys still move in the grid.
TEST_F(WindowPlacement, GridKeysReachTheirHandlers)
{
    auto w = open();
    fill(*w);
    int opened = 0, openedOnRow = -1;
    // The hook counts and returns at once, so no dialog waits for input. It also notes the row
    // that was current at that moment.
    w->setGlyphEditorShow([&](GlyphEditorDialog&) {
        ++opened;
        openedOnRow = ui(w).characters->currentRow();
    });
    struct Case {
        Qt::Key key;
        int opened;
        int questions;
        int row;
    };
    // Each case gives the key, how often the editor opens, how many questions appear and the row
    // that is current afterwards. Only Down moves, from row 1 to row 2.
    const Case cases[] = {
        {Qt::Key_Return, 1, 0, 1}, {Qt::Key_Enter, 1, 0, 1}, {Qt::Key_F2, 1, 0, 1},
        {Qt::Key_Delete, 0, 1, 1}, {Qt::Key_Down, 0, 0, 2},  {Qt::Key_Space, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Put back for every case, because the one before may have moved the row or left a box.
        ui(w).characters->setCurrentRow(1);
        opened = 0;
        boxes.clear();
        QTest::keyClick(ui(w).grid, c.key);
        EXPECT_EQ(opened, c.opened);
        if (c.opened) {
            EXPECT_EQ(openedOnRow, 1);
        }
        // An ASSERT, since the text of the first box is read next and there has to be one.
        ASSERT_EQ(static_cast<int>(boxes.shown().size()), c.questions);
        if (c.questions) {
            EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Эта операция выставит ширину символа в 1")));
        }
        EXPECT_EQ(ui(w).characters->currentRow(), c.row);
        // Row 1 was loaded with a width of 6 + 1 = 7.
        EXPECT_EQ(ui(w).characters->at(1).CharWidth, 7) << "answered No: nothing changed";
    }
    // Closing and opening the list drops the rows, so Delete is pressed with no current character.
    ui(w).characters->close();
    ui(w).characters->open(); // open and empty, as before any variant is read
    boxes.clear();
    QTest::keyClick(ui(w).grid, Qt::Key_Delete);
    EXPECT_TRUE(boxes.shown().empty()) << "no row, no question";
}

// Tab reaches every push button and the zoom box, in the designed order, with
// the new controls after the ones they stand beside.
TEST_F(WindowPlacement, EveryButtonIsReachedByTab)
{
    auto w = open();
    std::vector<QString> chain;
    QWidget* at = ui(w).readVariantButton;
    // The focus chain is a ring, so the walk ends when it is back at its starting widget. The test
    // comes after the body because the start would otherwise end the loop at once.
    do {
        // A field made of several controls counts once, under its own name.
        QWidget* control = at;
        // Climbs to the direct child of the window, so the inner edit of a spin box is recorded
        // under the name of the box.
        while (control->parentWidget() && control->parentWidget() != w.get())
            control = control->parentWidget();
        // Controls that Tab does not stop at are left out, and neighbours with the same name are
        // merged, because several parts of one field follow each other in the chain.
        if (at->focusPolicy() & Qt::TabFocus && control != w.get() &&
            (chain.empty() || chain.back() != control->objectName()))
            chain.push_back(control->objectName());
        at = at->nextInFocusChain();
    } while (at != ui(w).readVariantButton);
    // Gives the length of the chain for a name that is not in it, which is what the ASSERT below
    // tests for.
    const auto position = [&](const char* name) {
        return std::find(chain.begin(), chain.end(), QString::fromLatin1(name)) - chain.begin();
    };
    // Only the order among these names is fixed; newer controls may stand between them without
    // failing the test.
    const char* designed[] = {"Button3", "seFontTableOffset", "cbFontVariants", "Button4",
                              "Button5", "Button6",           "Button7"};
    for (std::size_t i = 0; i < std::size(designed); ++i) {
        SCOPED_TRACE(designed[i]);
        ASSERT_LT(position(designed[i]), static_cast<long>(chain.size()));
        if (i > 0) {
            EXPECT_LT(position(designed[i - 1]), position(designed[i]));
        }
    }
}

} // namespace
