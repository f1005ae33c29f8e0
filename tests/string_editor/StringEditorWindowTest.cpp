/*
 * Drives the string editor window and its item dialog through their own controls, with message
 * boxes recorded and file dialogs answered by the tests. Small images and translation tables are
 * built byte by byte in a temporary folder; a read turns an area of the image into rows, an edit
 * changes a row, and a write puts the rows back into the image and into an S-record file. Files,
 * rows and boxes are checked after each path, including refusals. Settings are shared with the
 * window by pointer, so they must be filled in before it is created.
 */
#include "string_editor/StringEditorWindow.h"
#include "app/FontEditorWindow.h"
#include "string_editor/StringItemDialog.h"
#include "strings/TranslationTable.h"
#include "support/ByteList.h"
#include "support/FileDrops.h"
#include "support/FileLinks.h"
#include "support/FontEditorControls.h"
#include "support/SRecordPeer.h"
#include "support/ScriptedMessages.h"
#include "support/SmallFileSystem.h"
#include "support/TempDir.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace orvane;
using orvane::test::ScriptedMessages;

namespace {

using orvane::test::bytesOf;

// A translation table file in the 4-byte form (both ways).
QByteArray tableFile(const std::vector<std::pair<int, int>>& phoneToDesktop)
{
    // A 12-byte header and 4 bytes per pair: the letters, 01 00, the number of pairs with the low
    // byte first, four zeros, then phone and desktop code as two bytes each. For {{0x80, 0xC0}}
    // the count is 01 00 and the entry 80 00 C0 00, 16 bytes in all. Two count bytes allow up to
    // 65535 pairs.
    QByteArray f("TMBK");
    f.append('\x01');
    f.append('\0');
    f.append(static_cast<char>(phoneToDesktop.size() & 0xFF));
    f.append(static_cast<char>(phoneToDesktop.size() >> 8));
    f.append(QByteArray(4, '\0'));
    for (const auto& [phone, desktop] : phoneToDesktop)
        f.append(bytesOf({phone, 0, desktop, 0}));
    return f;
}

// An image of `size` bytes of filler with `area` at `at`.
QByteArray imageWith(qsizetype size, qsizetype at, const QByteArray& area)
{
    QByteArray image(size, '\xEE');
    // Replaces as many bytes as the area has, so the image keeps its size as long as the area fits
    // behind `at`. The filler is neither zero nor a space, so it cannot be taken for the end of a
    // text or for an end mark.
    image.replace(at, area.size(), area);
    return image;
}

// Holds what a window needs around it: the folder for its files, the settings it reads and writes,
// and the recorder for message boxes. A window made in a test keeps a pointer to paths, and the
// fixture's members outlive the test body's local variables.
class StringEditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A table that loads and maps nothing, so that creation shows no box.
        paths.TranslationTablePath = test::writeFile(dir, "empty.tra", tableFile({}));
    }

    // A form over an image holding `area` at offset 0x40, with its fields set to read it.
    std::unique_ptr<StringEditorWindow> formOver(const QByteArray& area, const QString& name = "image.bin")
    {
        // The image has 0x40 bytes of filler before the area and 0x20 behind it. The end field is
        // exclusive: an area of 4 bytes is read from 40 to 44 (hex), and the filler behind it
        // stays outside. Nothing is read yet; tests call Button1Click for that, often after
        // changing a field or the file.
        imagePath = test::writeFile(dir, name, imageWith(0x40 + area.size() + 0x20, 0x40, area));
        paths.StringImagePath = imagePath;
        // The window takes its file names from paths when it is created, so the image path has to
        // be set before this.
        auto form = std::make_unique<StringEditorWindow>(nullptr, &paths);
        form->seStringOffset->setValue(0x40);
        form->seEndAddress->setValue(0x40 + static_cast<int>(area.size()));
        return form;
    }

    std::vector<QString> texts(const StringEditorWindow& form) const
    {
        // DATA1 is the text that can be edited; DATA keeps the text as it was read.
        std::vector<QString> out;
        for (const StringRecord& r : form.strings->records())
            out.push_back(r.DATA1);
        return out;
    }

    QTemporaryDir dir;
    QString imagePath;
    // The values the main window would share with the editor.
    StringEditorSettings paths;
    // Notes the boxes the code would show and gives the answers set by a test, so that no box
    // waits for a user.
    ScriptedMessages boxes;
};

TEST_F(StringEditorWindowTest, OpensAsDesigned)
{
    // The name is just put into the field. Creating the window fills no rows and shows no box,
    // whatever the path leads to.
    paths.StringImagePath = "./S10XEVL1.BIN";
    StringEditorWindow form(nullptr, &paths);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Редактор строк"));
    EXPECT_EQ(form.size(), QSize(555, 497));
    // Both address fields show hexadecimal digits without a prefix, while the grid shows offsets
    // in decimal.
    EXPECT_EQ(form.seStringOffset->text(), QStringLiteral("227670"));
    EXPECT_EQ(form.seEndAddress->text(), QStringLiteral("229A30"));
    EXPECT_EQ(form.seStringOffset->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(form.writeButton->isEnabled());
    EXPECT_EQ(form.writeButton->text(), QStringLiteral("Создать SREC-файл"));
    EXPECT_EQ(form.readButton->text(), QStringLiteral("Прочесть"));
    EXPECT_EQ(form.exitButton->text(), QStringLiteral("Выход"));
    EXPECT_EQ(form.addressBox->title(), QStringLiteral("Адреса таблицы строк"));
    EXPECT_EQ(form.startLabel->text(), QStringLiteral("Начало"));
    EXPECT_EQ(form.endLabel->text(), QStringLiteral("Конец"));
    EXPECT_EQ(form.imageLabel->text(), QStringLiteral("Файл прошивки"));
    EXPECT_EQ(form.tableLabel->text(), QStringLiteral("Таблица перекодировки"));
    EXPECT_TRUE(form.startUnitLabel->font().bold());
    EXPECT_TRUE(form.cbUpdateFirmwareFile->isChecked());
    EXPECT_EQ(form.cbUpdateFirmwareFile->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(form.imageField->fileName(), QStringLiteral("./S10XEVL1.BIN"));
    EXPECT_EQ(form.tableField->fileName(), paths.TranslationTablePath);
    EXPECT_EQ(form.imageField->filter(), QStringLiteral("Все файлы (*.*)|*.*|Файлы прошивки (*.bin)|*.bin"));
    // Filter numbers start at 1: the list has two filters, and 2 selects the *.bin one.
    EXPECT_EQ(form.imageField->filterIndex(), 2);
    EXPECT_TRUE(form.tableField->filter().endsWith(QStringLiteral("|*.tra")));
    EXPECT_EQ(form.tableField->filterIndex(), 2);
    EXPECT_EQ(form.sRecordDialog.defaultExt, QStringLiteral("s3"));
    EXPECT_EQ(form.sRecordDialog.filter, QStringLiteral("All Files (*.*)|*.*|SREC Files (*.s3)|*.s3"));
    EXPECT_EQ(form.sRecordDialog.filterIndex, 2);
    EXPECT_EQ(form.strings->recordCount(), 0);
    EXPECT_EQ(form.parentWidget(), nullptr);

    // The fourth caption is empty because that column, DATA, is hidden below. Widths are checked
    // for the first three columns alone.
    const QStringList captions = {"Поз", "Смещение", "Длина", "", "Строка"};
    const int widths[] = {43, 83, 64};
    for (int c = 0; c < StringList::ColumnCount; ++c) {
        EXPECT_EQ(form.strings->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), captions[c]) << c;
        if (c < 3) {
            EXPECT_EQ(form.grid->horizontalHeader()->sectionSize(c), widths[c]) << c;
        }
    }
    EXPECT_TRUE(form.grid->isColumnHidden(StringList::ColDATA));
    EXPECT_EQ(form.grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(StringEditorWindowTest, NoTextIsClippedInTheWindows)
{
    // Two rows, one Latin and one Cyrillic. The second literal has six letters, and the length 7
    // takes in its terminating zero, which ends the slot.
    auto owned = formOver(QByteArray("Hello") + QByteArray(3, 0) + QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2", 7));
    StringEditorWindow& form = *owned;
    form.Button1Click();
    form.show();
    // The dialog is a child of the form, so the search for widgets below finds its controls as
    // well. Being declared later, it is destroyed before the form.
    StringItemDialog item(&form);
    item.loadCurrentRow();
    item.show();
    // Lets the pending show and layout events run; before that the widgets need not have their
    // final sizes.
    QApplication::processEvents();
    QList<QWidget*> widgets = form.findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QPushButton*>(w)) {
            // Hidden widgets have no size that matters, and those without an object name are left
            // out, so a new control needs a name to be checked here.
            if (!w->isVisible() || w->objectName().isEmpty())
                continue;
            EXPECT_LE(w->sizeHint().width(), w->width()) << w->objectName().toStdString();
            EXPECT_LE(w->fontMetrics().height(), w->height()) << w->objectName().toStdString();
        }
    }
    // The group's title must fit over the group.
    EXPECT_LE(form.addressBox->fontMetrics().horizontalAdvance(form.addressBox->title()) + 16,
              form.addressBox->width());
    // With the environment variable set to a folder, pictures of both windows are saved there; the
    // test's result does not depend on it.
    if (const QByteArray out = qgetenv("ORVANE_SCREENSHOT_DIR"); !out.isEmpty()) {
        form.grab().save(QString::fromLocal8Bit(out) + "/string-editor.png");
        item.grab().save(QString::fromLocal8Bit(out) + "/string-item-editor.png");
    }
}

TEST_F(StringEditorWindowTest, FailedTableLoadAtCreationShowsTheBoxAndKeepsThePath)
{
    // The window's own table stays empty after the failure.
    const QStringList names = {dir.filePath("missing.tra"), test::writeFile(dir, "bad.tra", "TMBX" + QByteArray(8, 0))};
    for (const QString& name : names) {
        // The recorder belongs to the fixture, so the box of the first round would otherwise be
        // counted in the second.
        boxes.clear();
        paths.TranslationTablePath = name;
        StringEditorWindow form(nullptr, &paths);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Ошибка загрузки таблицы перекодировки"));
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Ошибка"));
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
        EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::Ok);
        // The name stays in the field although its table did not load, so the user can see which
        // file was meant.
        EXPECT_EQ(form.tableField->fileName(), name);
        EXPECT_TRUE(form.session.LoadedTranslationTable.isEmpty());
    }
}

TEST_F(StringEditorWindowTest, BrowsingForATableLoadsItOrKeepsEverything)
{
    const QString good = test::writeFile(dir, "good.tra", tableFile({{0x80, 0xC0}}));
    // The header promises five pairs, but the file ends after the count, so loading has to fail on
    // the contents and not on the name.
    const QString bad = test::writeFile(dir, "bad.tra", QByteArray("TMBK\x01\0\x05\0", 8));
    struct Case {
        const char* name;
        QString inField;
        QString chosen; // empty: the dialog is cancelled
        bool loads;
    };
    const Case cases[] = {
        {"GoodFileChosen", bad, good, true},
        {"BadFileChosen", good, bad, false},
        {"MissingFileChosen", good, dir.filePath("none.tra"), false},
        {"CancelReloadsTheFieldsName", good, QString(), true},
        {"CancelWithBadNameInField", bad, QString(), false},
        {"CancelWithEmptyField", QString(), QString(), false},
    };
    for (const Case& c : cases) {
        // A name that leads to no file, unlike any in the cases, so the checks can tell whether
        // the setting was replaced or kept.
        paths.TranslationTablePath = "before.tra";
        StringEditorWindow form(nullptr, &paths); // its own load fails: one box
        boxes.clear();
        form.tableField->setFileName(c.inField);
        form.tableField->chooseFile = [&](const QString&) { return c.chosen; };
        form.tableField->browse();
        // Cancelling does not end the matter: the name already in the field is loaded again. That
        // is why a cancelled dialog can succeed with a good name and shows the error box with a
        // bad or empty one.
        const QString name = c.chosen.isEmpty() ? c.inField : c.chosen;
        // Setting, field and table change together or not at all. After a failure the field goes
        // back to the name it had, not to the one chosen.
        if (c.loads) {
            EXPECT_TRUE(boxes.shown().empty()) << c.name;
            EXPECT_EQ(paths.TranslationTablePath, name) << c.name;
            EXPECT_EQ(form.tableField->fileName(), name) << c.name;
            EXPECT_EQ(form.session.LoadedTranslationTable.phoneToDesktop(0x80), 0xC0) << c.name;
        } else {
            ASSERT_EQ(boxes.texts(), QStringList{"Ошибка загрузки таблицы перекодировки"}) << c.name;
            EXPECT_EQ(paths.TranslationTablePath, QStringLiteral("before.tra")) << c.name;
            // For a bad choice this is the field's earlier name, even though the setting still
            // says before.tra.
            EXPECT_EQ(form.tableField->fileName(), c.inField) << c.name;
            EXPECT_TRUE(form.session.LoadedTranslationTable.isEmpty()) << c.name;
        }
    }
}

TEST_F(StringEditorWindowTest, ReadListsTheSlotsThroughTheTable)
{
    paths.TranslationTablePath = test::writeFile(dir, "ru.tra", tableFile({{0x80, 0xC0}, {0x81, 0xE0}}));
    // The first slot is 80 81 42 00 00 at 40 with Len 5, the second 43 00 at 45 with Len 2
    // (offsets in hex). Then 20 00 00 00 ends the table, so the 44 behind it gives no row. The
    // table turns 80 and 81 into C0 and E0, the Cyrillic capital and small A of Windows-1251; 42
    // has no entry and stays B.
    auto form = formOver(bytesOf({0x80, 0x81, 0x42, 0x00, 0x00, 0x43, 0x00, 0x20, 0x00, 0x00, 0x00, 0x44}));
    form->Button1Click();
    ASSERT_EQ(form->strings->recordCount(), 2);
    const StringRecord& a = form->strings->at(0);
    const StringRecord& b = form->strings->at(1);
    EXPECT_EQ(a.RecId, 1);
    EXPECT_EQ(a.Offset, 0x40);
    EXPECT_EQ(a.Len, 5);
    EXPECT_EQ(a.DATA, QStringLiteral("Аа") + "B");
    EXPECT_EQ(a.DATA1, a.DATA);
    EXPECT_EQ(b.RecId, 2);
    EXPECT_EQ(b.Offset, 0x45);
    EXPECT_EQ(b.Len, 2);
    EXPECT_EQ(b.DATA1, QStringLiteral("C"));
    // The session keeps the start of the area that was read, apart from the field, which the user
    // may change afterwards.
    EXPECT_EQ(form->session.StringTableOffset, 0x40);
    EXPECT_TRUE(form->writeButton->isEnabled());
    EXPECT_EQ(form->currentRow(), 0);
    EXPECT_EQ(form->grid->currentIndex().row(), 0);
    // Offsets and lengths are shown in decimal.
    EXPECT_EQ(form->strings->index(1, StringList::ColOffset).data().toString(), QStringLiteral("69"));

    // A second read replaces every row and numbers from 1 again.
    form->setCurrentRow(1);
    form->strings->editRow(form->currentRow(), [](StringRecord& r) { r.DATA1 = "edited"; });
    // 45 (hex) is the start of the second slot and the end field is unchanged, so this read finds
    // just "C", now as row 1.
    form->seStringOffset->setValue(0x45);
    form->Button1Click();
    ASSERT_EQ(form->strings->recordCount(), 1);
    EXPECT_EQ(form->strings->at(0).RecId, 1);
    EXPECT_EQ(form->strings->at(0).DATA1, QStringLiteral("C"));
    EXPECT_EQ(form->session.StringTableOffset, 0x45);
}

TEST_F(StringEditorWindowTest, ReadOfMissingImageChangesNothing)
{
    auto form = formOver(bytesOf({0x41, 0x00, 0x42, 0x00}));
    form->Button1Click();
    ASSERT_EQ(form->strings->recordCount(), 2);
    form->imageField->setFileName(dir.filePath("gone.bin"));
    // The start field is changed as well, to show that a read that cannot open its image leaves
    // the session's offset at 40 (hex), along with the rows and the write button. No message box
    // comes up either.
    form->seStringOffset->setValue(0x10);
    form->Button1Click();
    EXPECT_EQ(form->strings->recordCount(), 2);
    EXPECT_EQ(form->session.StringTableOffset, 0x40);
    EXPECT_TRUE(form->writeButton->isEnabled());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(StringEditorWindowTest, AreasWithoutBytesGiveAnEmptyListAndNoWriter)
{
    auto form = formOver(bytesOf({0x41, 0x00, 0x42, 0x00}));
    struct Case {
        int start;
        int end;
    };
    // End equal to or below the start; a start past the end of the image.
    for (const Case c : {Case{0x40, 0x40}, Case{0x44, 0x40}, Case{0x1000, 0x2000}}) {
        // Each case begins with a good read, so the empty list and the disabled button after it
        // are the result of the second read and not left over from creation.
        form->seStringOffset->setValue(0x40);
        form->seEndAddress->setValue(0x44);
        form->Button1Click();
        ASSERT_TRUE(form->writeButton->isEnabled());
        form->seStringOffset->setValue(c.start);
        form->seEndAddress->setValue(c.end);
        form->Button1Click();
        EXPECT_EQ(form->strings->recordCount(), 0) << c.start;
        EXPECT_FALSE(form->writeButton->isEnabled()) << c.start;
        // Unlike a read that cannot open the image, this one counts as done: the new start is
        // taken over although no row was found.
        EXPECT_EQ(form->session.StringTableOffset, c.start);
    }
}

TEST_F(StringEditorWindowTest, ImageShorterThanTheEndIsScannedAsFarAsItGoes)
{
    auto form = formOver(bytesOf({0x41, 0x00, 0x42, 0x00}));
    // The area is cut to 41 00 42. The last slot has lost its zero, so its Len is 1 and covers the
    // text alone.
    QFile::resize(imagePath, 0x40 + 3); // the image now ends inside the second slot
    // The largest value of a signed 32-bit number, so the end must be limited to the size of the
    // image and must not overflow in the arithmetic.
    form->seEndAddress->setValue(0x7FFFFFFF);
    form->Button1Click();
    ASSERT_EQ(form->strings->recordCount(), 2);
    EXPECT_EQ(form->strings->at(1).Len, 1);
    EXPECT_EQ(form->strings->at(1).DATA1, QStringLiteral("B"));
}

// Runs the writer with the save dialog answering `sRecordName` (empty: cancelled).
void writeWith(StringEditorWindow& form, const QString& sRecordName)
{
    // The name is captured by value because the function stays in the dialog after this call has
    // returned, when the parameter may be gone.
    form.sRecordDialog.choose = [sRecordName] { return sRecordName; };
    form.Button2Click();
}

TEST_F(StringEditorWindowTest, WriterPutsTheBlockIntoTheImageAndTheSRecordFile)
{
    // The rows "AB" (Len 4) and "C" (Len 2) at 227670 (hex).
    const QByteArray area = bytesOf({0x41, 0x42, 0x00, 0x00, 0x43, 0x00, 0x20, 0x00, 0x00, 0x00});
    // The area lies at the start address a new window shows, so the read below needs no change to
    // the fields. The shown end lies behind the image, and the end mark stops the scan after two
    // rows.
    const QByteArray image = imageWith(0x227670 + 0x40, 0x227670, area);
    paths.StringImagePath = test::writeFile(dir, "big.bin", image);
    StringEditorWindow form(nullptr, &paths);
    form.Button1Click();
    ASSERT_EQ(texts(form), (std::vector<QString>{"AB", "C"}));
    // Changing the start field after the read does not move the table.
    form.seStringOffset->setValue(0x100);
    // The writer takes DATA1Bytes. One byte in a slot with Len 4 is filled up with zeros, so 41 42
    // 00 00 becomes 58 00 00 00 and "C" stays in its place.
    form.strings->editRow(0, [](StringRecord& r) { r.DATA1Bytes = "X"; });

    const QString s3 = dir.filePath("out.s3");
    // The current row is moved off the first one to see that a write leaves it where it was.
    form.setCurrentRow(1);
    writeWith(form, s3);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(" | ").toStdString();
    const QByteArray written = test::readFile(s3);
    EXPECT_EQ(form.statusLine->text(),
              QStringLiteral("Записано: out.s3, %1 байт; прошивка обновлена").arg(written.size()));
    EXPECT_EQ(form.currentRow(), 1);
    const QList<QByteArray> lines = written.split('\n');
    ASSERT_EQ(lines.size(), 4) << written.toStdString();
    EXPECT_TRUE(lines[0].startsWith("S00E0000"));
    // Count 0B = 4 address bytes + 6 data bytes + 1. The sum 0B + 22 + 76 + 70 + 58 + 43 is 1AE
    // (hex), and the complement of AE is 51. The address is that of the read, not the 100 now in
    // the field.
    EXPECT_EQ(lines[1], QByteArray("S30B0022767058000000430051\r"));
    EXPECT_EQ(lines[2], QByteArray("S705A002000058\r"));
    EXPECT_TRUE(lines[3].isEmpty());
    QByteArray expected = image;
    // The block is as long as all Len values together, 4 + 2 = 6 bytes.
    expected.replace(0x227670, 6, bytesOf({0x58, 0x00, 0x00, 0x00, 0x43, 0x00}));
    EXPECT_EQ(test::readFile(paths.StringImagePath), expected) << "the end mark and what follows are not written";

    // Unedited, the rows give back exactly the bytes they were read from.
    test::writeFile(dir, "big.bin", image);
    // The field still holds 100 (hex) from above. The edit has been written, so this read drops
    // nothing and asks no question.
    form.seStringOffset->setValue(0x227670);
    form.Button1Click();
    const QString again = dir.filePath("again.s3");
    writeWith(form, again);
    // value(1) gives an empty array when there is no such line, where an index would be out of
    // range. The sum is 1D9 (hex) this time, so the checksum is 26.
    EXPECT_EQ(test::readFile(again).split('\n').value(1), QByteArray("S30B0022767041420000430026\r"));
    EXPECT_EQ(test::readFile(paths.StringImagePath), image);

    if (!test::peersRunHere())
        GTEST_SKIP() << test::kNoPeersHere;
    const test::SRecordReadBack back = test::runSrecCat(again);
    ASSERT_TRUE(back.ok) << back.complaint.toStdString();
    EXPECT_EQ(back.bytes, test::expectedBytes({{0x227670u, area.left(6)}}));
}

TEST_F(StringEditorWindowTest, ReadThenWriteLeavesTheImageByteIdentical)
{
    // A table that maps every code back to itself but not to itself in the
    // other set: phone 80-FF <-> desktop FF-80, and a 150-character string.
    std::vector<std::pair<int, int>> swap;
    // Each code c goes to 17F - c (hex): 80 to FF, 81 to FE, FF to 80. The map is its own inverse
    // and changes all the codes it covers, so leaving out one of the two conversions would alter
    // the image.
    for (int c = 0x80; c <= 0xFF; ++c)
        swap.emplace_back(c, 0x80 + 0xFF - c);
    paths.TranslationTablePath = test::writeFile(dir, "swap.tra", tableFile(swap));
    QByteArray area;
    QByteArray longText;
    for (int i = 0; i < 150; ++i)
        longText.append(static_cast<char>(0x41 + i % 26));
    area += longText + QByteArray(3, 0);
    area += bytesOf({0x98, 0x80, 0xFF, 0x0D, 0x0A, 0x41, 0x00});
    // The two leading zeros still belong to the slot before, which gets Len 9. Then come 20 00, 20
    // 00 00 and 41 00 as slots of their own: both spaces are followed by fewer than three zeros,
    // so neither is the end mark 20 00 00 00.
    area += bytesOf({0x00, 0x00, 0x20, 0x00, 0x20, 0x00, 0x00, 0x41, 0x00});
    auto form = formOver(area);
    form->Button1Click();
    // The lengths are 153, 9, 2, 3 and 2, together the 169 bytes of the area. Nothing lies between
    // slots, which is what lets the write restore the area exactly.
    ASSERT_EQ(form->strings->recordCount(), 5);
    EXPECT_EQ(form->strings->at(0).Len, 153);
    EXPECT_EQ(form->strings->at(0).DATA1.size(), 150) << "long texts are kept whole";
    EXPECT_EQ(form->strings->at(0).DATA.size(), 150);
    // The hash covers the whole image, so a change outside the area would show as well.
    const QByteArray before = test::sha256Of(imagePath);
    writeWith(*form, dir.filePath("same.s3"));
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(" | ").toStdString();
    EXPECT_EQ(test::sha256Of(imagePath), before);
    if (!test::peersRunHere())
        GTEST_SKIP() << test::kNoPeersHere;
    const test::SRecordReadBack back = test::runSrecCat(dir.filePath("same.s3"));
    ASSERT_TRUE(back.ok) << back.complaint.toStdString();
    EXPECT_EQ(back.bytes, test::expectedBytes({{0x40u, area}}));
}

// Undo and redo through the window's controls: the buttons trigger the undo
// stack's actions and keep their captions, the row put back becomes current in
// the grid, and a write makes the stack clean.
TEST_F(StringEditorWindowTest, TheHistoryButtonsShowTheRowTheyPutBack)
{
    auto form = formOver(bytesOf({0x41, 0x00, 0x42, 0x00, 0x43, 0x00}));
    form->Button1Click();
    ASSERT_EQ(form->strings->recordCount(), 3);
    // The controls are looked up by object name, so renaming one makes the ASSERT below fail.
    auto* undo = form->findChild<QPushButton*>(QStringLiteral("Button3"));
    auto* redo = form->findChild<QPushButton*>(QStringLiteral("Button4"));
    auto* grid = form->findChild<QTableView*>(QStringLiteral("DBGridPro1"));
    ASSERT_TRUE(undo && redo && grid);
    EXPECT_EQ(grid->currentIndex().row(), 0); // a read starts on the first row
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(form->history->isModified());

    // The shown text and the bytes to be written are separate fields, and both are set here as an
    // edit in the dialog would do it.
    form->strings->editRow(1, [](StringRecord& r) {
        r.DATA1 = QStringLiteral("Z");
        r.DATA1Bytes = "Z";
    });
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Отменить"));
    // The tool tip counts rows from 1, so row index 1 is named as 2.
    EXPECT_EQ(undo->toolTip(), QStringLiteral("Отменить: строка 2 (Ctrl+Z)"));
    EXPECT_TRUE(form->history->isModified());

    undo->click();
    EXPECT_EQ(form->strings->at(1).DATA1, QStringLiteral("B"));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->toolTip(), QStringLiteral("Повторить: строка 2 (Ctrl+Shift+Z, Ctrl+Y)"));

    // Moves the current row to the third one, so that redo has to bring it back to the row it
    // changes.
    grid->selectionModel()->setCurrentIndex(form->strings->index(2, 0), QItemSelectionModel::ClearAndSelect);
    redo->click();
    EXPECT_EQ(form->strings->at(1).DATA1, QStringLiteral("Z"));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_FALSE(redo->isEnabled());

    writeWith(*form, dir.filePath(QStringLiteral("undo.s3")));
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("undo.s3"))));
    // A write marks the present state as the saved one without emptying the stack, so undoing
    // after it is an unsaved change again.
    EXPECT_FALSE(form->history->isModified()); // written: the stack is clean
    EXPECT_TRUE(undo->isEnabled());            // and the edit can still be undone
}

TEST_F(StringEditorWindowTest, CancelledSaveDialogWritesNothing)
{
    auto form = formOver(bytesOf({0x41, 0x00}));
    form->Button1Click();
    // There is something to write, so the unchanged image below is due to the cancelled dialog and
    // not to the lack of an edit.
    form->strings->editRow(form->currentRow(), [](StringRecord& r) { r.DATA1Bytes = "Z"; });
    const QByteArray before = test::readFile(imagePath);
    writeWith(*form, QString());
    EXPECT_EQ(test::readFile(imagePath), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "only the image and the table";
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(StringEditorWindowTest, WriterRefusalsLeaveBothFilesAsTheyWere)
{
    struct Case {
        const char* name;
        // Runs after the read and the edit, just before the write, to set up what the writer has
        // to refuse.
        std::function<void(StringEditorWindow&, const QString& s3)> prepare;
        bool systemText; // caption-less error box
        bool sRecordExistsAfter;
    };
    const Case cases[] = {
        {"ExistingSRecordFile",
         [this](StringEditorWindow&, const QString& s3) { test::writeFile(dir, QFileInfo(s3).fileName(), "keep"); },
         true, true},
        {"MissingImage",
         [this](StringEditorWindow& f, const QString&) { f.imageField->setFileName(dir.filePath("none.bin")); }, true,
         false},
        {"ImageTooShortForTheBlock",
         [this](StringEditorWindow& f, const QString&) {
             f.imageField->setFileName(test::writeFile(dir, "short.bin", QByteArray(0x42, '\x11')));
         },
         false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        boxes.clear();
        // The images and S-record files get a number per case, because all cases share one folder
        // and a file left by one could decide the next. n is raised on the next line, after both
        // names have used the same value.
        auto form = formOver(bytesOf({0x41, 0x42, 0x00, 0x43, 0x00}), QStringLiteral("img%1.bin").arg(n));
        const QString s3 = dir.filePath(QStringLiteral("out%1.s3").arg(n++));
        form->Button1Click();
        form->strings->editRow(form->currentRow(), [](StringRecord& r) { r.DATA1Bytes = "ZZ"; });
        c.prepare(*form, s3);
        // Taken after prepare, which may have put another name into the field; this is the file
        // the write would touch.
        const QString target = form->imageField->fileName();
        const QByteArray before = test::readFile(target);
        const QByteArray s3Before = test::readFile(s3);
        writeWith(*form, s3);
        ASSERT_EQ(boxes.shown().size(), 1u) << c.name;
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error) << c.name;
        EXPECT_EQ(boxes.shown()[0].caption.isEmpty(), c.systemText) << c.name;
        EXPECT_FALSE(boxes.shown()[0].text.isEmpty()) << c.name;
        EXPECT_EQ(test::readFile(target), before) << c.name;
        EXPECT_EQ(QFile::exists(s3), c.sRecordExistsAfter) << c.name;
        EXPECT_EQ(test::readFile(s3), s3Before) << c.name;
        // A refused write keeps the edit, so the user can correct the cause and write again.
        EXPECT_EQ(form->strings->at(0).DATA1Bytes, QByteArray("ZZ")) << c.name;
        // simplified() turns line breaks and runs of spaces into single spaces, as the box's text
        // has to fit on one status line.
        EXPECT_EQ(form->statusLine->text(), QStringLiteral("Не записано: ") + boxes.shown()[0].text.simplified())
            << c.name;
    }
}

TEST_F(StringEditorWindowTest, UncheckedBoxWritesOnlyTheSRecordFile)
{
    auto form = formOver(bytesOf({0x41, 0x00, 0x42, 0x00}));
    form->Button1Click();
    form->cbUpdateFirmwareFile->setChecked(false);
    // With the box unchecked the write works from the rows in memory. Removing the image proves
    // it, since an attempt to open it would bring up an error box.
    QFile::remove(imagePath); // not even opened
    writeWith(*form, dir.filePath("only.s3"));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(form->statusLine->text(), QStringLiteral("Записано: only.s3, %1 байт; прошивка не изменялась")
                                            .arg(QFileInfo(dir.filePath("only.s3")).size()));
    if (!test::peersRunHere())
        GTEST_SKIP() << test::kNoPeersHere;
    const test::SRecordReadBack back = test::runSrecCat(dir.filePath("only.s3"));
    ASSERT_TRUE(back.ok) << back.complaint.toStdString();
    EXPECT_EQ(back.bytes, test::expectedBytes({{0x40u, bytesOf({0x41, 0x00, 0x42, 0x00})}}));
}

TEST_F(StringEditorWindowTest, FullDiskLeavesNoHalfSRecordFileAndTheImageUntouched)
{
    test::SmallFileSystem small("size=4k");
    if (!small.mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    // 3001 bytes make 188 data records, about 9 KB of text, which cannot fit into the 4 KB file
    // system. The image itself lies in the ordinary temporary folder.
    auto form = formOver(QByteArray(3000, 'A') + QByteArray(1, 0));
    form->Button1Click();
    // The shorter text does not make the output smaller, since the slot is filled with zeros up to
    // its Len of 3001. The edit makes sure that an image written before the failure would differ.
    form->strings->editRow(form->currentRow(), [](StringRecord& r) { r.DATA1Bytes = "B"; });
    const QByteArray before = test::readFile(imagePath);
    const QString s3 = small.filePath("full.s3");
    writeWith(*form, s3);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(QFile::exists(s3));
    EXPECT_EQ(test::readFile(imagePath), before);
}

TEST_F(StringEditorWindowTest, TypeAheadSearchesTheFocusedColumnDownwardsIgnoringCase)
{
    QByteArray area;
    // The rows are Alpha 0, beta 1, Бета 2, Bravo 3 and alto 4. They start at 40, 46, 4B, 51 and
    // 57 (hex); the third offset, 64 + 11 = 75 in decimal, is typed in the last case.
    for (const char* s : {"Alpha", "beta", "\xC1\xE5\xF2\xE0", "Bravo", "alto"}) // the third is "Бета"
        area += QByteArray(s) + QByteArray(1, 0);
    auto form = formOver(area);
    form->Button1Click();
    ASSERT_EQ(form->strings->recordCount(), 5);
    // Makes a cell current as a click would. Its column decides what the search looks through.
    auto at = [&](int row, int column) {
        form->grid->selectionModel()->setCurrentIndex(form->strings->index(row, column),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    struct Case {
        int fromRow;
        int column;
        QStringList keys; // typed one after the other, quickly
        // The search runs from the current row downwards and does not start again at the top. "b"
        // from row 0 stops at beta, and a following "r" makes it "br" and goes on to Bravo.
        // Cyrillic and Latin letters that look alike are kept apart, and "4" in the first column
        // finds row index 3, as the numbers start at 1.
        int row;          // where the current row ends up
    };
    const Case cases[] = {
        {0, StringList::ColDATA1, {"B"}, 1},
        {0, StringList::ColDATA1, {"b", "r"}, 3},
        {0, StringList::ColDATA1, {"б"}, 2},
        {1, StringList::ColDATA1, {"Б", "Е"}, 2},
        {3, StringList::ColDATA1, {"a"}, 4},
        {4, StringList::ColDATA1, {"b"}, 4}, // nothing below: stays
        {1, StringList::ColDATA1, {"x"}, 1},
        {0, StringList::ColRecId, {"4"}, 3},
        {0, StringList::ColOffset, {QString::number(0x40 + 11)}, 2},
    };
    // Keys typed well within the input interval count as one search.
    const int interval = QApplication::keyboardInputInterval();
    // The interval belongs to the whole application, so it is saved before and put back after the
    // loop; otherwise later tests would run with it.
    QApplication::setKeyboardInputInterval(1000000);
    for (const Case& c : cases) {
        // Moving the current row starts a new search.
        at(c.fromRow == 0 ? 1 : 0, c.column);
        // The detour over another row is needed when a case starts on the row where the last one
        // ended: setting the same index again would be no move and the old letters would stay in
        // the search.
        at(c.fromRow, c.column);
        for (const QString& key : c.keys)
            form->grid->keyboardSearch(key);
        EXPECT_EQ(form->currentRow(), c.row) << c.keys.join("").toStdString();
        EXPECT_EQ(form->grid->currentIndex().row(), c.row);
        // The typed letters are kept even when no row matches them.
        EXPECT_EQ(form->grid->typedSoFar(), c.keys.join(""));
    }
    QApplication::setKeyboardInputInterval(interval);
}

// The item editor over a form whose current row is `row`.
struct StringItemDialogTest : StringEditorWindowTest {
    // The order of these two matters. Members are destroyed in reverse, so the dialog goes before
    // the form; the other way round the form would delete its child and the pointer would delete
    // it a second time.
    std::unique_ptr<StringEditorWindow> form;
    std::unique_ptr<StringItemDialog> dlg;

    void openOn(const QByteArray& area, int row)
    {
        dlg.reset(); // a child of the old form
        form = formOver(area);
        form->Button1Click();
        // The row has to be current before loadCurrentRow, which takes its text and length from
        // the form's current row. The focus comes last, after show, so that typed keys go to the
        // text box.
        form->setCurrentRow(row);
        dlg = std::make_unique<StringItemDialog>(form.get());
        dlg->loadCurrentRow();
        dlg->show();
        dlg->textBox->setFocus();
    }

    // Types `keys`, '\n' standing for the Return key.
    void type(const QString& keys)
    {
        // Return is sent as a key of its own, because the box has to treat it as a line break with
        // its own cost in length.
        for (QChar ch : keys) {
            if (ch == QLatin1Char('\n'))
                QTest::keyClick(dlg->textBox, Qt::Key_Return);
            else
                QTest::keyClicks(dlg->textBox, QString(ch));
        }
    }
};

TEST_F(StringItemDialogTest, LargestLengthIsLenMinusOneAndALineBreakCountsTwice)
{
    struct Case {
        const char* name;
        int len;
        bool plusOne;
        QString keys;
        QString text;
    };
    // Without the check mark a slot of Len 5 takes 4 places, with it 5. "AB", a line break and "C"
    // need 2 + 2 + 1 = 5, so C fits only with the mark. With Len 4 there are 3 places: after "AB"
    // one is left, the line break is refused as a whole, and C takes it.
    const Case cases[] = {
        {"FourCharactersInLenFive", 5, false, "ABCDE", "ABCD"}, {"FiveWithPlusOne", 5, true, "ABCDEF", "ABCDE"},
        {"LineBreakWithPlusOne", 5, true, "AB\nC", "AB\nC"},    {"NoRoomForCWithoutPlusOne", 5, false, "AB\nC", "AB\n"},
        {"NoRoomForHalfALineBreak", 4, false, "AB\nC", "ABC"},  {"SlotOfOneTakesNothing", 1, false, "A", ""},
    };
    for (const Case& c : cases) {
        // The slot under test is all zeros, so its text is empty and its Len is the number of
        // zeros. The "Z" with its terminating zero begins the next slot and so fixes where the
        // first one ends.
        openOn(QByteArray(c.len, '\0') + QByteArray("Z", 2), 0);
        ASSERT_EQ(form->strings->at(form->currentRow()).Len, c.len) << c.name;
        EXPECT_EQ(dlg->textBox->maxLength(), c.len - 1) << c.name;
        // The click is aimed near the left edge, at the check mark, and not at the middle of the
        // widget. The ASSERT below shows that it hit.
        if (c.plusOne)
            QTest::mouseClick(dlg->plusOneBox, Qt::LeftButton, {}, QPoint(5, dlg->plusOneBox->height() / 2));
        ASSERT_EQ(dlg->plusOneBox->isChecked(), c.plusOne) << c.name;
        type(c.keys);
        EXPECT_EQ(dlg->textBox->toPlainText(), c.text) << c.name;
    }
}

TEST_F(StringItemDialogTest, PlusOneLineBreakIsStoredAsOneByteAndWritten)
{
    openOn(bytesOf({0x41, 0x20, 0x42, 0x43, 0x00, 0x44, 0x00}), 0);
    dlg->textBox->loadText(QString());
    // Raises the limit from 4 to 5, which the text needs because its line break counts as two.
    dlg->plusOneBox->click();
    type("AB\nC");
    dlg->Button4Click();
    EXPECT_TRUE(dlg->isVisible()) << "the dialog stays open after applying";
    const StringRecord& r = form->strings->at(0);
    EXPECT_EQ(r.DATA1, QStringLiteral("AB\nC"));
    // The line break becomes a single 0A, so four bytes are stored and the slot of five still ends
    // in a zero.
    EXPECT_EQ(r.DATA1Bytes, bytesOf({0x41, 0x42, 0x0A, 0x43}));
    EXPECT_EQ(r.DATA, QStringLiteral("A BC")) << "DATA keeps the text as read";
    EXPECT_EQ(r.Len, 5);
    EXPECT_EQ(form->strings->index(0, StringList::ColDATA1).data().toString(), QStringLiteral("AB\nC"));
    writeWith(*form, dir.filePath("break.s3"));
    EXPECT_EQ(test::readFile(imagePath).mid(0x40, 7), bytesOf({0x41, 0x42, 0x0A, 0x43, 0x00, 0x44, 0x00}));
}

TEST_F(StringItemDialogTest, PlusOneTogglesRelativeToTheCurrentLength)
{
    openOn(bytesOf({0x41, 0x42, 0x43, 0x00, 0x00}), 0);
    // Repeated so that an adjustment that does not return exactly to its start would add up and
    // show.
    for (int i = 0; i < 5; ++i) {
        dlg->plusOneBox->click();
        EXPECT_EQ(dlg->textBox->maxLength(), 5);
        dlg->plusOneBox->click();
        EXPECT_EQ(dlg->textBox->maxLength(), 4);
    }
}

// Carriage returns read from the image are the image's bytes: the box shows
// them as line breaks, and applying the text unedited keeps them as they were.
TEST_F(StringItemDialogTest, ApplyKeepsCarriageReturnsFromTheImageAndCanEmptyTheText)
{
    const QByteArray area = bytesOf({0x41, 0x0D, 0x0A, 0x42, 0x0D, 0x43, 0x00});
    openOn(area, 0);
    // CR LF and a lone CR both show as one line break, so the shown text alone could not tell
    // which bytes to write back.
    EXPECT_EQ(dlg->textBox->toPlainText(), QStringLiteral("A\nB\nC"));
    dlg->Button4Click();
    EXPECT_EQ(form->strings->at(0).DATA1Bytes, area.left(6));
    writeWith(*form, dir.filePath("same.s3"));
    EXPECT_EQ(test::readFile(imagePath).mid(0x40, 7), area);

    dlg->textBox->clear();
    dlg->Button4Click();
    // Empty text is a valid edit: the writer fills the whole slot with zeros, all 7 bytes here.
    // The second write uses a new file name because an existing S-record file is refused.
    EXPECT_EQ(form->strings->at(0).DATA1, QString());
    writeWith(*form, dir.filePath("empty.s3"));
    EXPECT_EQ(test::readFile(imagePath).mid(0x40, 7), QByteArray(7, '\0'));
}

// Every byte a string can hold, applied unedited in the item editor and
// written, is the byte it was: the box's own changes (a no-break space shown
// as a space, a carriage return as a line break) never reach the image.
TEST_F(StringItemDialogTest, UneditedApplyChangesNoByteForAnyByteValue)
{
    QByteArray area;
    // Zero is left out because it ends a text. Each slot is 4 bytes long, so row r holds the byte
    // r + 1 between two letters and begins at r * 4 in the area.
    for (int b = 1; b < 256; ++b)
        area += bytesOf({'a', b, 'z', 0x00});
    openOn(area, 0);
    const QByteArray before = test::readFile(imagePath);
    ASSERT_EQ(form->strings->recordCount(), 255);
    for (int row = 0; row < 255; ++row) {
        // A failure then names the byte value under test, not the row index.
        SCOPED_TRACE(row + 1);
        form->setCurrentRow(row);
        dlg->loadCurrentRow();
        // Three bytes of text against a limit of Len 4 - 1 = 3. This holds for 0A and 0D as well:
        // a line break that was read from the image does not put the text over the limit.
        EXPECT_EQ(dlg->countLabel->text(), QStringLiteral("3 / 3"));
        dlg->Button4Click();
        EXPECT_EQ(form->strings->at(row).DATA1Bytes, area.mid(row * 4, 3));
    }
    EXPECT_TRUE(boxes.shown().empty());
    writeWith(*form, dir.filePath("all.s3"));
    EXPECT_EQ(test::readFile(imagePath), before);
}

TEST_F(StringItemDialogTest, CharacterOutsideTheCodePageIsRefusedAndNothingStored)
{
    openOn(bytesOf({0x41, 0x42, 0x43, 0x00}), 0);
    // The Greek letter has no code in Windows-1251. The A before it has one, yet the text must not
    // be stored in part.
    dlg->textBox->loadText(QStringLiteral("AΩ"));
    dlg->Button4Click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("Ω")));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("Windows-1251")));
    EXPECT_EQ(form->strings->at(0).DATA1, QStringLiteral("ABC"));
    EXPECT_EQ(form->strings->at(0).DATA1Bytes, QByteArray("ABC"));
}

TEST_F(StringItemDialogTest, PreviousAndNextLoadTheNeighbouringRowAndStopAtTheEnds)
{
    // Three slots with Len 2, 4 and 4, opened on the middle one so that there is a neighbour on
    // both sides.
    openOn(bytesOf({0x41, 0x00, 0x42, 0x42, 0x00, 0x00, 0x43, 0x00, 0x00, 0x00}), 1);
    // The mark belongs to the row being edited: moving on clears it, and the limit is that of the
    // new row, 4 - 1 = 3, not 4.
    dlg->plusOneBox->click();
    dlg->Button2Click();
    EXPECT_EQ(form->currentRow(), 2);
    EXPECT_EQ(dlg->textBox->toPlainText(), QStringLiteral("C"));
    EXPECT_EQ(dlg->textBox->maxLength(), 3);
    EXPECT_FALSE(dlg->plusOneBox->isChecked());
    // At the last row the button changes nothing, neither the current row nor the text. The same
    // is checked for the first row below.
    dlg->Button2Click();
    EXPECT_EQ(form->currentRow(), 2);
    EXPECT_EQ(dlg->textBox->toPlainText(), QStringLiteral("C"));
    dlg->Button1Click();
    dlg->Button1Click();
    EXPECT_EQ(form->currentRow(), 0);
    EXPECT_EQ(dlg->textBox->toPlainText(), QStringLiteral("A"));
    EXPECT_EQ(dlg->textBox->maxLength(), 1);
    dlg->Button1Click();
    EXPECT_EQ(form->currentRow(), 0);
    EXPECT_EQ(form->grid->currentIndex().row(), 0);
}

TEST_F(StringItemDialogTest, PasteIsCutToTheRoomLeft)
{
    openOn(bytesOf({0x41, 0x42, 0x43, 0x44, 0x00}), 0); // largest length 4
    // One place is used and three are left. "B" takes one and the line break two, so "CDE" is cut
    // off; CR LF counts as a single line break.
    dlg->textBox->loadText(QStringLiteral("A"));
    // Puts the cursor behind the A, so the pasted text is added after it.
    dlg->textBox->moveCursor(QTextCursor::End);
    QMimeData mime;
    mime.setText(QStringLiteral("B\r\nCDE")); // B and the line break take the three places left
    dlg->textBox->insertFromMimeData(&mime);
    EXPECT_EQ(dlg->textBox->toPlainText(), QStringLiteral("AB\n"));
    mime.setText(QStringLiteral("xyz"));
    dlg->textBox->insertFromMimeData(&mime);
    EXPECT_EQ(dlg->textBox->toPlainText(), QStringLiteral("AB\n"));
    dlg->textBox->selectAll();
    // The paste replaces the selected text, so its places are free again and all three letters
    // fit. The paste before it had no room at all and left the text unchanged.
    dlg->textBox->insertFromMimeData(&mime);
    EXPECT_EQ(dlg->textBox->toPlainText(), QStringLiteral("xyz")) << "the selection's room is counted";
}

// Runs `inModal` on the first modal window once `open` has shown one, and
// reports whether one was shown at all.
bool withModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inModal)
{
    // A modal window keeps open() from returning, so the callback has to run from inside the
    // window's own event loop. A timer with interval 0 fires there as soon as events are handled.
    bool seen = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the callback, which may handle events itself and would otherwise be
            // entered again. The callback has to close the window, or open() does not return.
            timer.stop();
            seen = true;
            inModal(modal);
        }
    });
    timer.start();
    open();
    // For the case that no modal window came up and the timer is still running.
    timer.stop();
    return seen;
}

TEST_F(StringItemDialogTest, DoubleClickOpensTheEditorModallyAndReleasesIt)
{
    openOn(bytesOf({0x41, 0x42, 0x43, 0x00, 0x44, 0x00}), 0);
    // Removes the fixture's own dialog, so the search for dialogs at the end can find none but the
    // one opened here.
    dlg.reset();
    form->show();
    bool sawGlobal = false;
    const bool opened = withModal([&] { form->DBGridPro1DblClick(); },
                                  [&](QWidget* modal) {
                                      auto* editor = qobject_cast<StringItemDialog*>(modal);
                                      ASSERT_NE(editor, nullptr);
                                      // While the dialog is open the form points to it; after
                                      // closing the pointer must be null again, as the dialog has
                                      // been released.
                                      sawGlobal = form->StringItemEditorDlg == editor;
                                      EXPECT_EQ(editor->windowTitle(), QStringLiteral("Редактор строки"));
                                      EXPECT_EQ(editor->size(), QSize(282, 129));
                                      EXPECT_EQ(editor->textBox->toPlainText(), QStringLiteral("ABC"));
                                      editor->textBox->loadText("XY");
                                      editor->applyButton->click();
                                      // Typed after applying and then closed, so this text must
                                      // not reach the row: XY stays.
                                      editor->textBox->loadText("dropped");
                                      editor->closeButton->click();
                                  });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(sawGlobal);
    EXPECT_EQ(form->StringItemEditorDlg, nullptr);
    EXPECT_TRUE(form->findChildren<StringItemDialog*>().isEmpty()) << "released after closing";
    EXPECT_EQ(form->strings->at(0).DATA1, QStringLiteral("XY"));
}

// Enter on a row opens the item editor as a double click does, and does not
// reach the window's default button.
TEST_F(StringItemDialogTest, EnterOnARowOpensTheEditor)
{
    openOn(bytesOf({0x41, 0x42, 0x43, 0x00, 0x44, 0x00}), 0);
    dlg.reset();
    form->show();
    form->grid->setFocus();
    // Return and the Enter key of the number pad have different key codes, so both are tried. The
    // text is read inside the callback because the dialog is gone when withModal returns.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QString text;
        const bool opened = withModal([&] { QTest::keyClick(form->grid, key); },
                                      [&](QWidget* modal) {
                                          auto* editor = qobject_cast<StringItemDialog*>(modal);
                                          ASSERT_NE(editor, nullptr);
                                          text = editor->textBox->toPlainText();
                                          editor->closeButton->click();
                                      });
        EXPECT_TRUE(opened) << key;
        EXPECT_EQ(text, QStringLiteral("ABC"));
        EXPECT_TRUE(form->isVisible()) << "the window stays open";
    }
}

// The grid takes the room the window is given, the designed size is the
// least, and the place kept in the settings is where the window opens.
TEST_F(StringEditorWindowTest, ResizingGrowsTheGridAndThePlaceIsKept)
{
    // A copy, so the place stored on closing stays out of the fixture's settings. The inner block
    // destroys the first window before the second is created from the same settings.
    StringEditorSettings kept = paths;
    {
        StringEditorWindow form(nullptr, &kept);
        form.show();
        EXPECT_EQ(form.size(), QSize(555, 497));
        EXPECT_EQ(form.writeButton->height(), 41) << "as designed at the designed size";
        EXPECT_LE(form.minimumSize().width(), 555);
        // 800 pixels at scale 2 are 400 units of height, less what the window frame takes at the
        // top and bottom.
        EXPECT_LE(form.minimumSize().height(), 400 - kFrameAllowance.top() - kFrameAllowance.bottom())
            << "small enough for a 1280x800 screen at scale 2";
        const QRect grid = form.grid->geometry(), exit = form.exitButton->geometry();
        const QRect read = form.readButton->geometry(), table = form.tableField->geometry();
        // Of the extra 80 by 40 the grid takes both, the table field takes the width, the exit
        // button moves right by 80 and the read button stays. Comparing with the places noted
        // before keeps the test free of fixed coordinates.
        form.resize(555 + 80, 497 + 40);
        EXPECT_EQ(form.grid->geometry(), grid.adjusted(0, 0, 80, 40));
        EXPECT_GT(form.statusLine->geometry().top(), form.grid->geometry().bottom());
        EXPECT_EQ(form.statusLine->geometry().width(), form.grid->geometry().width());
        EXPECT_LE(form.statusLine->geometry().bottom(), form.height());
        EXPECT_EQ(form.exitButton->geometry(), exit.translated(80, 0));
        EXPECT_EQ(form.readButton->geometry(), read);
        EXPECT_EQ(form.tableField->geometry(), table.adjusted(0, 0, 80, 0));
        form.move(30, 40);
        // Stores the window's place in the settings; the second window below takes it from there.
        form.FormClose();
    }
    ASSERT_TRUE(kept.Geometry.has_value());
    EXPECT_EQ(kept.Geometry->size(), QSize(635, 537));
    StringEditorWindow again(nullptr, &kept);
    EXPECT_EQ(again.geometry(), *kept.Geometry);
}

TEST_F(StringEditorWindowTest, DoubleClickOnAnEmptyListOpensNothing)
{
    StringEditorWindow form(nullptr, &paths);
    form.show();
    // The callback closes whatever window might come up, so a failure here ends in a failed check
    // and not in a hanging test.
    bool opened = withModal([&] { form.DBGridPro1DblClick(); }, [](QWidget* modal) { modal->close(); });
    EXPECT_FALSE(opened);
    EXPECT_EQ(form.strings->recordCount(), 0);
}

TEST_F(StringEditorWindowTest, MainWindowOpensTheEditorCentredAndTakesTheImagePathBack)
{
    // The settings file lies in the temporary folder, so the main window under test uses no file
    // of the user.
    const QString ini = dir.filePath("orvane.ini");
    FontEditorWindow main(nullptr, ini);
    // Both settings are filled in before the click, since the editor takes them over when it is
    // created.
    main.settings.TranslationTablePath = test::writeFile(dir, "empty.tra", tableFile({}));
    main.settings.StringImagePath = "first.bin";
    main.move(300, 200);
    main.show();
    bool centred = false;
    const bool opened = withModal([&] { ui(main).stringEditorButton->click(); },
                                  [&](QWidget* modal) {
                                      auto* form = qobject_cast<StringEditorWindow*>(modal);
                                      ASSERT_NE(form, nullptr);
                                      EXPECT_EQ(main.findChild<StringEditorWindow*>(), form);
                                      EXPECT_EQ(form->parentWidget(), &main);
                                      EXPECT_EQ(form->imageField->fileName(), QStringLiteral("first.bin"));
                                      const QPoint delta =
                                          form->frameGeometry().center() - main.frameGeometry().center();
                                      // A few pixels are allowed for rounding when the difference
                                      // of the two sizes is halved.
                                      centred = delta.manhattanLength() <= 4;
                                      // Changed in the editor's field, this name must be in the
                                      // main window's settings after closing. Opening and closing
                                      // the editor must not mark the font document as changed.
                                      form->imageField->setFileName("second.bin");
                                      form->exitButton->click();
                                  });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(centred);
    EXPECT_EQ(main.settings.StringImagePath, QStringLiteral("second.bin"));
    EXPECT_TRUE(main.findChildren<StringEditorWindow*>().isEmpty());
    EXPECT_FALSE(main.fontDocument.UnsavedChanges());
}

} // namespace

namespace {

// "Выход" and the close box ask before strings that were applied but not
// written are dropped; with nothing to lose they close at once.
// "Прочесть" drops the list as closing does, so it asks the same way first.
TEST_F(StringEditorWindowTest, ReadingAnewAsksBeforeDroppingUnwrittenStrings)
{
    struct Case {
        const char* name;
        bool edit;
        MsgAnswer answer;
        // For the unedited row the answer is set to No although no question is expected: if one
        // were asked, the read would not happen and the case would fail.
        bool asked;
        bool reads;
    };
    const Case cases[] = {
        {"Unedited", false, MsgAnswer::No, false, true},
        {"EditedNo", true, MsgAnswer::No, true, false},
        {"EditedYes", true, MsgAnswer::Yes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        auto form = formOver(bytesOf({0x41, 0x42, 0x00, 0x43, 0x00}), QStringLiteral("%1.bin").arg(c.name));
        form->Button1Click();
        if (c.edit)
            form->strings->editRow(form->currentRow(), [](StringRecord& r) { r.DATA1Bytes = "Z"; });
        boxes.answer(c.answer);
        // 43 (hex) is the start of the second slot, so a read that goes ahead leaves the single
        // row "C". After No, the offset 40, both rows and the edit must still be there.
        form->seStringOffset->setValue(0x43);
        form->Button1Click();
        ASSERT_EQ(boxes.shown().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Вопрос"));
            EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNo);
            EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("Прочесть таблицу строк заново?")));
        }
        EXPECT_EQ(form->session.StringTableOffset, c.reads ? 0x43 : 0x40);
        EXPECT_EQ(form->strings->recordCount(), c.reads ? 1 : 2);
        EXPECT_EQ(form->strings->at(0).DATA1Bytes, c.reads ? QByteArray("C") : QByteArray(c.edit ? "Z" : "AB"));
        EXPECT_TRUE(form->writeButton->isEnabled());
    }
}

// Both ways of closing go through the same question. No keeps the window open, Yes drops the
// edits, and a write beforehand removes the reason to ask.
TEST_F(StringEditorWindowTest, ClosingAsksBeforeDroppingUnwrittenStrings)
{
    struct Case {
        const char* name;
        bool edit;
        bool writeAfter;
        bool closeBox; // the close box rather than "Выход"
        MsgAnswer answer;
        bool asked;
        bool closes;
    };
    const Case cases[] = {
        {"Unedited", false, false, false, MsgAnswer::No, false, true},
        {"EditedNo", true, false, false, MsgAnswer::No, true, false},
        {"EditedYes", true, false, false, MsgAnswer::Yes, true, true},
        {"EditedCloseBoxNo", true, false, true, MsgAnswer::No, true, false},
        {"EditedCloseBoxYes", true, false, true, MsgAnswer::Yes, true, true},
        {"EditedAndWritten", true, true, false, MsgAnswer::No, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        auto form = formOver(bytesOf({0x41, 0x42, 0x00, 0x43, 0x00}), QStringLiteral("%1.bin").arg(c.name));
        form->Button1Click();
        form->show();
        if (c.edit)
            form->strings->editRow(form->currentRow(), [](StringRecord& r) { r.DATA1Bytes = "Z"; });
        if (c.writeAfter)
            writeWith(*form, dir.filePath(QStringLiteral("%1.s3").arg(c.name)));
        // The write must not have shown a box, or it would be counted as the question below.
        ASSERT_TRUE(boxes.shown().empty());
        boxes.answer(c.answer);
        if (c.closeBox)
            form->close();
        else
            form->exitButton->click();
        ASSERT_EQ(boxes.shown().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Вопрос"));
            EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Question);
            EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNo);
        }
        EXPECT_EQ(form->isVisible(), !c.closes);
    }
}

} // namespace

namespace {

TEST_F(StringEditorWindowTest, ATableDroppedOnTheWindowIsLoadedAsIfChosen)
{
    const QString good = test::writeFile(dir, "good.tra", tableFile({{0x80, 0xC0}}));
    // The extension is in capitals: the window has to recognise it as a table and then fail on its
    // contents, which promise five pairs and hold none.
    const QString bad = test::writeFile(dir, "bad.TRA", QByteArray("TMBK\x01\0\x05\0", 8));
    const QString image = test::writeFile(dir, "image.bin", QByteArray(16, '\0'));
    StringEditorWindow form(nullptr, &paths);
    const QString before = form.tableField->fileName();
    struct Case {
        const char* name;
        QString dropped;
        bool taken; // the window takes the drag
        bool loads; // and the table loads
    };
    const Case cases[] = {
        {"NotATable", image, false, false},
        {"BadTable", bad, true, false},
        {"GoodTable", good, true, true},
    };
    // The good table comes last, so both cases before it can be compared with the name the window
    // started with.
    for (const Case& c : cases) {
        boxes.clear();
        // The file is dropped on the grid, not on the table field, since the whole window is to
        // accept it. A file that is no table is turned down at the drag, without a box; a bad
        // table is taken and then reported.
        EXPECT_EQ(test::dropFiles(form.grid, {c.dropped}), c.taken) << c.name;
        EXPECT_EQ(form.tableField->fileName(), c.loads ? good : before) << c.name;
        EXPECT_EQ(paths.TranslationTablePath, c.loads ? good : before) << c.name;
        EXPECT_EQ(boxes.shown().size(), c.taken && !c.loads ? 1u : 0u) << c.name;
        if (c.taken && !c.loads) {
            EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Ошибка загрузки таблицы перекодировки")) << c.name;
        }
    }
    EXPECT_EQ(form.session.LoadedTranslationTable.phoneToDesktop(0x80), 0xC0);
}

} // namespace

namespace {

// The session keeps the image its strings were read from: a write with
// another file in the field is refused as such and costs no file name, and
// the file read is known by its identity however the field spells it.
TEST_F(StringEditorWindowTest, TheImageReadIsKeptAndKnownByIdentity)
{
    struct Case {
        const char* name;
        bool anotherFileFirst; // a write with another file named comes first
        QString finalField;    // relative to the folder; empty: the image as read
    };
    const Case cases[] = {
        {"AnotherFileNamed", true, QString()},
        {"DotInThePath", false, QStringLiteral("./image.bin")},
        {"SymbolicLink", false, QStringLiteral("link.bin")},
        {"AnotherFileThenSymbolicLink", true, QStringLiteral("link.bin")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        auto form = formOver(bytesOf({0x41, 0x42, 0x00, 0x43, 0x00}));
        const QString link = dir.filePath(QStringLiteral("link.bin"));
        // All cases share the folder, and the link of the case before would make creating it again
        // fail.
        QFile::remove(link);
        // A symbolic link: an image with other hard links is refused as such.
        if (c.finalField == QStringLiteral("link.bin") && !test::kSymbolicLinks)
            continue;
        ASSERT_TRUE(test::makeSymbolicLink(imagePath, link) || !test::kSymbolicLinks);
        // An exact copy of the image: comparing contents would find no difference, so the refusal
        // has to go by which file it is.
        const QString other = test::writeFile(dir, "other.bin", test::readFile(imagePath));
        form->readButton->click();
        form->strings->editRow(form->currentRow(), [](StringRecord& r) { r.DATA1Bytes = "ZZ"; });
        const QByteArray before = test::readFile(imagePath);
        int dialogs = 0;
        const QString s3 = dir.filePath(QStringLiteral("%1.s3").arg(c.name));
        // Counts how often a file name is asked for. A refused write must not get that far, and an
        // accepted one asks once.
        form->sRecordDialog.choose = [&] {
            ++dialogs;
            return s3;
        };
        if (c.anotherFileFirst) {
            form->imageField->setFileName(other);
            form->writeButton->click();
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
            EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Ошибка"));
            EXPECT_EQ(boxes.shown()[0].text,
                      QStringLiteral("Файл прошивки %1 не тот, что был прочтён (%2): запись в него отменена. "
                                     "Укажите прочтённый файл или прочтите этот")
                          .arg(other, imagePath));
            EXPECT_EQ(form->statusLine->text(), QStringLiteral("Не записано: ") + boxes.shown()[0].text.simplified());
            EXPECT_EQ(dialogs, 0);
            EXPECT_EQ(test::readFile(other), before);
            EXPECT_FALSE(QFile::exists(s3));
            // Clears the refusal, so the check after the second write sees just its own boxes. The
            // edit is still there, which is what lets this write succeed.
            boxes.clear();
        }
        form->imageField->setFileName(c.finalField.isEmpty() ? imagePath : dir.filePath(c.finalField));
        form->writeButton->click();
        EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogs, 1);
        EXPECT_TRUE(QFile::exists(s3));
        // The link and the path with a dot lead to the image that was read, so the new bytes are
        // looked for under its own name: ZZ and the zero that fills the slot of three.
        EXPECT_EQ(test::readFile(imagePath).mid(0x40, 3), QByteArray("ZZ\0", 3));
        EXPECT_FALSE(form->strings->hasUnwrittenEdits());
    }
}

} // namespace
