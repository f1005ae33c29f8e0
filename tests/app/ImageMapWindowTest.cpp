/*
 * Drives the firmware map window and the comparison of two images through the main window and
 * checks what appears on screen. Each test gets a fresh sample image in a temporary folder and a
 * FontEditorWindow whose image field points at it; the map window and the comparison dialog are
 * then looked up as children of that window. Expected ranges, click positions and glyph pictures
 * are taken from the map and from the diff operations, not written out as numbers. The record of
 * message boxes in the fixture separates a silent success from a reported failure.
 */
#include "survey_window/ImageMapWindow.h"
#include "app/FontEditorWindow.h"
#include "operations/DiffImages.h"
#include "sample/SampleFiles.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using orvane::test::ScriptedMessages;

namespace {

class ImageMapWindowTest : public ::testing::Test {
protected:
    // The sample bytes are built once for the whole run, but each test writes its own file from
    // them, so an edit made by one test can't reach another.
    void SetUp() override
    {
        static const QByteArray sample = makeSampleImage();
        image = test::writeFile(dir, QStringLiteral("S10XEVL1.BIN"), sample);
        window = std::make_unique<FontEditorWindow>(nullptr, dir.filePath(QStringLiteral("orvane.ini")));
        ui(window).imageField->setFileName(image);
    }
    void TearDown() override { window.reset(); }
    // Returns the map window that the menu action left behind, or null when the action opened
    // none. The lookup runs after trigger() returns, so it relies on the map being shown without a
    // modal loop of its own.
    ImageMapWindow* openMap()
    {
        ui(window).mapAction->trigger();
        return window->findChild<ImageMapWindow*>();
    }

    QTemporaryDir dir;
    QString image;
    ScriptedMessages boxes;
    // Declared last, so it is destroyed first even without TearDown: the message record and the
    // folder with the image outlive the window that uses them.
    std::unique_ptr<FontEditorWindow> window;
};

TEST_F(ImageMapWindowTest, ClickOnARangeSelectsItsFontAndVariant)
{
    ImageMapWindow* form = openMap();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Карта прошивки"));
    // One row per range, so an index into ranges is also a row number; the check of currentRow()
    // below depends on this.
    ASSERT_EQ(form->ListBox1->count(), static_cast<int>(form->map().ranges.size()));
    struct Case {
        int font;
        int variant;
        RangeKind kind;
    };
    // Each click after another, so that every one has to move both lists.
    const Case cases[] = {{2, 2, RangeKind::GlyphBlock},
                          {4, 1, RangeKind::Header},
                          {1, 1, RangeKind::GlyphBlock},
                          {3, 0, RangeKind::CharTable},
                          {0, 0, RangeKind::Header}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.font << "/" << c.variant);
        const VariantMap* v = form->map().variant(c.font, c.variant);
        ASSERT_NE(v, nullptr);
        // The variant stores indices into the map's ranges, one for each kind. The same index then
        // finds the picture's boxes and the list row.
        const int range = c.kind == RangeKind::Header      ? v->headerRange
                          : c.kind == RangeKind::CharTable ? v->tableRange
                                                           : v->blockRange;
        // A range can be drawn as several rectangles, and the centre of the first is enough to hit
        // it. A negative index would turn into a huge size_t, for which at() throws instead of
        // reading out of bounds.
        const QRect box = form->picture().boxes.at(static_cast<std::size_t>(range)).front();
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, box.center());
        EXPECT_EQ(ui(window).fontList->currentIndex(), c.font);
        EXPECT_EQ(ui(window).variantList->currentText(), QString::number(c.variant));
        EXPECT_TRUE(ui(window).readVariantButton->isEnabled());
        EXPECT_EQ(form->ListBox1->currentRow(), range);
    }
    // The string area belongs to no font: the lists stay as they are.
    const QRect strings = form->picture().boxes.at(static_cast<std::size_t>(form->map().strings.range)).front();
    QTest::mouseClick(form->Image1, Qt::LeftButton, {}, strings.center());
    // The last case above selected font 0, so an untouched list still reads 0 here.
    EXPECT_EQ(ui(window).fontList->currentIndex(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

// The map of a file that cannot be read is no window: one box names the file.
TEST_F(ImageMapWindowTest, MapOfAnUnreadableImageSaysWhichFile)
{
    const QString missing = dir.filePath(QStringLiteral("none.bin"));
    ui(window).imageField->setFileName(missing);
    EXPECT_EQ(openMap(), nullptr);
    // Fatal on purpose: the next check indexes the first box, which must exist.
    ASSERT_EQ(boxes.shown().size(), 1u);
    // Only the beginning is compared; what follows the colon is left open.
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Не удалось открыть файл прошивки %1: ").arg(missing)))
        << boxes.shown()[0].text.toStdString();
}

TEST_F(ImageMapWindowTest, CompareShowsTheDiffTextOrSaysWhatFailed)
{
    QByteArray changed = test::readFile(image);
    // Flipping one bit changes exactly one byte, which gives the "1 в 1" of the second case: one
    // changed byte in one range, counted among the other bytes and not under a font.
    changed[10] = static_cast<char>(changed[10] ^ 0x20);
    const QString other = test::writeFile(dir, QStringLiteral("other.bin"), changed);
    struct Case {
        QString path;
        const char* expected; // in the dialog's text, or in the error box
        bool dialog;
    };
    const Case cases[] = {{image, "совпадают", true},
                          {other, "прочие байты: изменено 1 в 1 диапазонах", true},
                          {dir.filePath(QStringLiteral("none.bin")), "Не удалось сравнить прошивки", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Without this the count of one box in the last case would include whatever earlier cases
        // had shown.
        boxes.clear();
        ui(window).ShowImageDiff(c.path);
        auto* dialog = window->findChild<ImageDiffDialog*>();
        if (c.dialog) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->Memo1->toPlainText().contains(QString::fromUtf8(c.expected)));
            // The dialog is a child of the window and would stay there. The next findChild could
            // return it again, and the failing case, which expects null, would find the old one.
            delete dialog;
            EXPECT_TRUE(boxes.shown().empty());
        } else {
            EXPECT_EQ(dialog, nullptr);
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_TRUE(boxes.shown()[0].text.contains(QString::fromUtf8(c.expected)));
        }
    }
}

} // namespace

namespace {

// "Карта прошивки" as a style sheet without the menu's arrow drew it.
QImage styleSheetSurveyButton(const QPushButton& like, bool focused)
{
    QWidget top;
    top.setFont(like.window()->font());
    // Text, geometry, font and the size of the surrounding window are copied from the real button,
    // so the arrow is the one thing the two could paint differently.
    auto* button = new QPushButton(like.text(), &top);
    button->setGeometry(like.geometry());
    button->setFont(like.font());
    auto* menu = new QMenu(button);
    menu->addAction(QStringLiteral("a"));
    button->setMenu(menu);
    button->setStyleSheet(QStringLiteral("QPushButton::menu-indicator { image: none; width: 0px; }"));
    top.resize(like.window()->size());
    // Shown before the focus is set, because a widget in a hidden window doesn't take the focus
    // yet.
    top.show();
    if (focused)
        button->setFocus();
    return button->grab().toImage();
}

} // namespace

// The button with its menu looks as it did with the style sheet that hid the
// menu's arrow, pixel for pixel, with and without the focus.
TEST_F(ImageMapWindowTest, SurveyButtonPaintsWithoutTheMenusArrowAsBefore)
{
    window->show();
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        if (focused)
            ui(window).surveyButton->setFocus();
        // Grabbed before the reference window is shown, since that window may become the active
        // one and change how the focus is painted here.
        const QImage now = ui(window).surveyButton->grab().toImage();
        const QImage before = styleSheetSurveyButton(*ui(window).surveyButton, focused);
        ASSERT_EQ(now.size(), before.size());
        EXPECT_EQ(now, before);
    }
}

// "Сравнить с…" shows what changed since the chosen file: that file is the old
// side, the image in the field the new one, and every variant whose glyphs
// changed is drawn old beside new, as the tool's --png draws it.
TEST_F(ImageMapWindowTest, CompareShowsWhatChangedSinceTheChosenFileWithItsGlyphs)
{
    const std::optional<ImageMap> map = buildImageMap(image, MapOptions{kSampleFontDirectory});
    ASSERT_TRUE(map.has_value());
    const VariantMap* v = map->variant(1, 1);
    ASSERT_NE(v, nullptr);
    const MapRange& block = map->ranges.at(static_cast<std::size_t>(v->blockRange));
    QByteArray edited = test::readFile(image);
    // Changes the lowest bit of the first byte in the glyph block of variant 1/1, so exactly one
    // variant differs and one sheet is expected below.
    edited[static_cast<qsizetype>(block.offset)] = static_cast<char>(edited[static_cast<qsizetype>(block.offset)] ^ 1);
    const QString older = test::writeFile(dir, QStringLiteral("older.bin"), test::readFile(image));
    const QString newer = test::writeFile(dir, QStringLiteral("newer.bin"), edited);
    // The dialog has to read the fonts from the same directory offset as the request built below,
    // or the two results couldn't be compared.
    ui(window).seFontTableOffset->setValue(static_cast<int>(kSampleFontDirectory));
    ui(window).imageField->setFileName(newer);
    ui(window).ShowImageDiff(older);
    auto* dialog = window->findChild<ImageDiffDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(boxes.shown().empty());
    const QStringList lines = dialog->Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(older)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(newer)) << lines[1].toStdString();

    ops::DiffImagesRequest request;
    request.directoryOffset = kSampleFontDirectory;
    request.pathA = older;
    request.pathB = newer;
    // Runs the comparison a second time without the window; its result is the expectation for the
    // dialog's sheets.
    const ops::DiffImagesOutcome outcome = ops::diffImages(request);
    ASSERT_EQ(outcome.diff.variants.size(), 1u);
    const VariantDiff& changed = outcome.diff.variants.front();
    ASSERT_EQ(dialog->sheets().size(), 1u);
    EXPECT_EQ(dialog->sheets()[0].variant, QStringLiteral("%1/%2").arg(changed.font).arg(changed.number));
    EXPECT_EQ(dialog->sheets()[0].image, ops::changedGlyphs(request, changed));
    ASSERT_NE(dialog->GlyphSheets, nullptr);
    const auto pictures = dialog->GlyphSheets->findChildren<QLabel*>(QStringLiteral("GlyphSheet"));
    ASSERT_EQ(pictures.size(), 1);
    // Passing through a pixmap may change the pixel format, and images of different formats can
    // compare unequal, so both sides are converted to RGB32 first.
    EXPECT_EQ(pictures[0]->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              dialog->sheets()[0].image.convertToFormat(QImage::Format_RGB32));
    // The other way round the sheet is another: old and new swap sides.
    std::swap(request.pathA, request.pathB);
    // Shows that the equality above depends on the order: had the dialog swapped old and new, the
    // earlier check would have failed.
    EXPECT_NE(ops::changedGlyphs(request, changed), dialog->sheets()[0].image);
    delete dialog;
}
