/*
 * Drives the editor window through reading a font, editing character widths and writing the font
 * back, then checks the image file, the S-record export, the message boxes and the undo state. The
 * fixture builds a small image with three fonts of known layout; read() loads one, setWidth()
 * edits it, and the write handler or its button is run. The order matters, because a write works
 * on the list and the image identity left in the window by the last successful read. Where a write
 * is refused, the image file has to keep its bytes.
 */
#include "app/FontEditorWindow.h"
#include "fonts/FontImageBuilder.h"
#include "support/FileLinks.h"
#include "support/FontEditorControls.h"
#include "support/GridRows.h"
#include "support/SRecordPeer.h"
#include "support/ScriptedMessages.h"
#include "support/SmallFileSystem.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <random>

using namespace orvane;
using namespace orvane::test;

namespace {

// The directory, headers, tables and blocks lie in separate ranges (headers from 0x500, tables
// from 0x560, blocks from 0x600), so a write that strays out of its own range changes bytes that a
// whole-file comparison sees.
constexpr std::uint32_t kDirectory = 0x100;

// Font 0 "Prop": proportional, height 12 (padding bits in the lower band),
// glyphs from 8 in code order without gaps, the largest offset on the last code.
constexpr std::uint32_t kPropHeader = 0x500, kPropTable = 0x560, kPropBlock = 0x600;
// Records are present flag, width and offset. Twelve rows need two bytes a column, so width 3 at
// offset 8 takes 6 bytes and the next glyph starts at 14. Bytes 0-7 belong to no glyph.
const std::vector<TableSpec> kPropRecords{{1, 3, 8}, {1, 4, 14}, {1, 2, 22}, {1, 5, 26}};
// The block ends where the last glyph does: offset 26 plus 5 columns of 2 bytes gives 36.
constexpr std::uint16_t kPropSize = 26 + 5 * 2;

// Font 1 "Fixed": width 5, height 8, codes 0-3, 20 bytes.
constexpr std::uint32_t kFixedHeader = 0x520, kFixedBlock = 0x700;
// Four codes of 5 columns at one byte a column, since 8 rows fit in a byte.
constexpr std::uint16_t kFixedSize = 20;

// Font 2 "Notes": proportional, height 8. Code 0 is absent but keeps width 8,
// so it counts 8 bytes in the total and takes no room: T = 18 = A.
constexpr std::uint32_t kNotesHeader = 0x540, kNotesTable = 0x580, kNotesBlock = 0x780;
const std::vector<TableSpec> kNotesRecords{{0, 8, 0}, {1, 3, 8}, {1, 2, 11}, {1, 5, 13}};
// Both sums meet here: the widths 8 + 3 + 2 + 5 give 18, and the last glyph ends at 13 + 5 = 18.
// One more column anywhere tips the total over the room available.
constexpr std::uint16_t kNotesSize = 18;

// The same seed gives the same bytes on every run, because the output of std::mt19937 is fixed by
// the C++ standard. A failure can therefore be repeated.
QByteArray randomBytes(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray b(n, '\0');
    for (char& ch : b)
        ch = static_cast<char>(rng() & 0xFF);
    return b;
}

QByteArray fixtureImage()
{
    // The filler is neither zero nor part of a glyph, so bytes cleared by mistake outside a block
    // stand out.
    FontImageBuilder img(0x900, '\xEE');
    img.emptyDirectory(kDirectory);
    SlotSpec prop{"Prop", 1, 1, 0, {kPropHeader, 0, 0, 0, 0}};
    // This slot carries its own data size of 20. The two proportional slots hold 0, so the room
    // for their glyphs has to be worked out from their tables.
    SlotSpec fixed{"Fixed", 1, 1, kFixedSize, {kFixedHeader, 0, 0, 0, 0}};
    SlotSpec notes{"Notes", 1, 1, 0, {kNotesHeader, 0, 0, 0, 0}};
    img.slot(kDirectory, 0, prop).slot(kDirectory, 1, fixed).slot(kDirectory, 2, notes);
    img.header(kPropHeader, {0, 12, 3, kPropTable, kPropBlock}).table(kPropTable, kPropRecords);
    img.put(kPropBlock, randomBytes(kPropSize, 1));
    img.header(kFixedHeader, {5, 8, 3, 0, kFixedBlock}).put(kFixedBlock, randomBytes(kFixedSize, 2));
    img.header(kNotesHeader, {0, 8, 3, kNotesTable, kNotesBlock}).table(kNotesTable, kNotesRecords);
    img.put(kNotesBlock, randomBytes(kNotesSize, 3));
    return img.bytes();
}

class FontWriterWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        image = writeFile(dir, QStringLiteral("fw.bin"), fixtureImage());
        srec = dir.filePath(QStringLiteral("out.s3"));
        window = std::make_unique<FontEditorWindow>(nullptr, dir.filePath(QStringLiteral("orvane.ini")));
        ui(window).imageField->setFileName(image);
        ui(window).seFontTableOffset->setValue(static_cast<int>(kDirectory));
        // The lambda stands in for the file dialog. It reads chosen at the time of the call, so a
        // test can change the answer after SetUp, and an empty string means that the user
        // cancelled. The counter shows whether a write got as far as asking for a name.
        ui(window).sRecordDialog.choose = [this] {
            ++dialogs;
            return chosen;
        };
        chosen = srec;
    }
    // Destroys the window while the scripted boxes and the temporary directory still exist.
    void TearDown() override { window.reset(); }

    // Goes through the user's steps: directory read, font choice, variant read. Setting the index
    // is followed by a direct call of the change handler, which fills the variant list needed by
    // Button1Click. An ASSERT that fails here leaves this helper but not the calling test.
    void read(int font)
    {
        ui(window).Button3Click();
        ASSERT_EQ(ui(window).fontList->count(), 3);
        ui(window).fontList->setCurrentIndex(font);
        ui(window).ComboBox1Change();
        ui(window).Button1Click();
        ASSERT_TRUE(ui(window).writeButton->isEnabled());
        ASSERT_FALSE(window->fontDocument.UnsavedChanges());
        // Later counts of boxes start from zero, so they cover just what the test itself does.
        boxes.clear();
    }
    // Selects the row first and edits whichever row is then current, as a user would. Absent
    // characters have rows too, so in these fonts the row number equals the character code. The
    // edit is posted and makes the font unsaved.
    void setWidth(int row, int width)
    {
        test::selectRow(*window, row);
        ui(window).characters->editRow(test::currentRowOf(*window), [width](CharRecord& r) { r.CharWidth = width; });
    }

    QTemporaryDir dir;
    QString image;
    QString srec;
    QString chosen;
    int dialogs = 0;
    ScriptedMessages boxes;
    std::unique_ptr<FontEditorWindow> window;
};

TEST_F(FontWriterWindow, ProportionalFontReadAndWrittenBackChangesOnlyGapAndPadding)
{
    read(0);
    const QByteArray before = readFile(image);
    ui(window).history->markPosted();
    // A row other than the first, so that a write which resets the selection to the top is
    // noticed.
    test::selectRow(*window, 2);
    ui(window).Button2Click();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('\n').toStdString();
    EXPECT_FALSE(window->fontDocument.UnsavedChanges());
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(test::currentRowOf(*window), 2); // the row current before the write stays current
    EXPECT_EQ(ui(window).grid->currentIndex().row(), 2);

    QByteArray expected = before;
    // No glyph covers the first 8 bytes, and the write fills them with zeros in place of the
    // random bytes of the fixture.
    expected.replace(kPropBlock, 8, QByteArray(8, '\0'));
    for (const TableSpec& t : kPropRecords)
        for (int x = 0; x < t.width; ++x) {
            // The upper band of a glyph takes width bytes and the lower band follows it. For code
            // 2, with offset 22 and width 2, the upper band is bytes 22-23 and the lower one
            // 24-25; bits 4-7 of the latter lie below row 11 and are cleared.
            const qsizetype at = kPropBlock + t.offset + t.width + x; // lower band: rows 8-11 in bits 0-3
            expected[at] = static_cast<char>(expected[at] & 0x0F);
        }
    const QByteArray after = readFile(image);
    EXPECT_EQ(after, expected);
    // Shows that the image really was written: if the fixture had held zeros in the gap and
    // padding already, the comparison above would pass with no write at all.
    EXPECT_NE(after, before);

    // The character table's records come before the block's.
    const QByteArray text = readFile(srec);
    // An S3 record starts with its byte count and a 32-bit address: 0x15 is 21, made up of 4
    // address bytes, 16 data bytes and 1 checksum byte. The searched texts are thus the first
    // records at 0x560 and 0x600.
    EXPECT_LT(text.indexOf("S31500000560"), text.indexOf("S31500000600"));

    // The checks above need no outside program and have already run; a skip here drops just the
    // reading back of the export.
    if (!peersRunHere())
        GTEST_SKIP() << kNoPeersHere;
    const SRecordReadBack back = runSrecCat(srec);
    ASSERT_TRUE(back.ok) << back.complaint.toStdString();
    // The export has to hold the same bytes as the updated image: 16 for the table (4 codes of 4
    // bytes) and 36 for the block.
    EXPECT_EQ(back.bytes,
              expectedBytes({{kPropTable, after.mid(kPropTable, 16)}, {kPropBlock, after.mid(kPropBlock, kPropSize)}}));
    EXPECT_TRUE(srecInfo(srec).contains(QStringLiteral("Header: \"By Tembrook\"")));
}

TEST_F(FontWriterWindow, FixedFontWithAWidthOneCharacterIsWrittenAtFullWidthAndWithoutTable)
{
    read(1);
    const QByteArray before = readFile(image);
    // In a fixed font the glyph keeps its 5 columns, whatever width the record says. Code 2 lies
    // in bytes 10-14, and the export must still contain all five of them.
    setWidth(2, 1);
    ui(window).cbUpdateFirmwareFile->setChecked(false);
    ui(window).Button2Click();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('\n').toStdString();
    EXPECT_FALSE(window->fontDocument.UnsavedChanges());
    EXPECT_EQ(readFile(image), before); // the image is not touched at all
    if (!peersRunHere())
        GTEST_SKIP() << kNoPeersHere;
    const SRecordReadBack back = runSrecCat(srec);
    ASSERT_TRUE(back.ok) << back.complaint.toStdString();
    // A single range is expected, because a fixed font has no character table to export.
    EXPECT_EQ(back.bytes, expectedBytes({{kFixedBlock, before.mid(kFixedBlock, kFixedSize)}}));
}

// The write makes the undo stack clean, and the steps stay: undoing past the
// write makes the font unsaved again, redoing back to it saved.
TEST_F(FontWriterWindow, AWriteIsTheCleanStateOfTheUndoStack)
{
    read(1);
    auto* write = window->findChild<QAbstractButton*>(QStringLiteral("Button2"));
    auto* undo = window->findChild<QAbstractButton*>(QStringLiteral("Button5"));
    auto* redo = window->findChild<QAbstractButton*>(QStringLiteral("Button6"));
    ASSERT_TRUE(write && undo && redo);
    setWidth(2, 1);
    ASSERT_TRUE(window->fontDocument.UnsavedChanges());
    ui(window).cbUpdateFirmwareFile->setChecked(false);
    write->click();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('\n').toStdString();
    EXPECT_FALSE(window->fontDocument.UnsavedChanges());
    ASSERT_TRUE(undo->isEnabled());

    // Moves away from the edited row, so that finding row 2 current after the undo proves that the
    // undo moved the selection.
    test::selectRow(*window, 0);
    undo->click();
    EXPECT_EQ(ui(window).characters->at(2).CharWidth, 5);
    EXPECT_EQ(test::currentRowOf(*window), 2); // the row put back is shown
    EXPECT_TRUE(window->fontDocument.UnsavedChanges());
    redo->click();
    EXPECT_EQ(ui(window).characters->at(2).CharWidth, 1);
    EXPECT_FALSE(window->fontDocument.UnsavedChanges());
}

TEST_F(FontWriterWindow, TotalEqualToAvailableIsWrittenWithTheAbsentCharacterAsZeros)
{
    read(2);
    // A total equal to the room is accepted: 18 of 18 bytes. The next test adds one column and is
    // refused.
    ui(window).Button2Click();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('\n').toStdString();
    const QByteArray after = readFile(image);
    // Code 0 loses its width of 8 and gets a record of zeros, but the other glyphs keep offsets 8,
    // 11 and 13 and do not move into its place.
    EXPECT_EQ(after.mid(kNotesTable, 16), tableBytes({{0, 0, 0}, {1, 3, 8}, {1, 2, 11}, {1, 5, 13}}));
    if (!peersRunHere())
        GTEST_SKIP() << kNoPeersHere;
    const SRecordReadBack back = runSrecCat(srec);
    ASSERT_TRUE(back.ok) << back.complaint.toStdString();
    EXPECT_EQ(back.bytes, expectedBytes({{kNotesTable, after.mid(kNotesTable, 16)},
                                         {kNotesBlock, after.mid(kNotesBlock, kNotesSize)}}));
}

TEST_F(FontWriterWindow, TotalOneAboveAvailableIsRefusedAndBothFilesStayAsTheyWere)
{
    read(2);
    // Code 0 is absent and has no glyph in the block, yet its width counts: 9 + 3 + 2 + 5 = 19.
    setWidth(0, 9); // T = 19, A = 18
    writeFile(dir, QStringLiteral("other.s3"), "keep");
    const QByteArray hash = sha256Of(image);
    ui(window).Button2Click();
    EXPECT_EQ(dialogs, 0); // refused before a name is asked for
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Текущий размер шрифта (19) должен быть меньше (18). Удалите из шрифта неиспользуемые "
                             "символы"));
    EXPECT_EQ(boxes.shown()[0].caption, QString());
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    EXPECT_EQ(sha256Of(image), hash);
    EXPECT_FALSE(QFile::exists(srec));
    EXPECT_TRUE(window->fontDocument.UnsavedChanges());
}

TEST_F(FontWriterWindow, ExistingSRecordFileGetsTheSystemsTextAndNothingIsWritten)
{
    read(0);
    writeFile(dir, QStringLiteral("out.s3"), "old content");
    const QByteArray hash = sha256Of(image);
    // Code 0 is 3 wide already, so the post alone marks the font as unsaved.
    setWidth(0, 3); // a post: UnsavedChanges set
    ui(window).Button2Click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromLocal8Bit(std::strerror(EEXIST)));
    EXPECT_EQ(boxes.shown()[0].caption, QString());
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::Ok);
    // An export that cannot be created must leave the image as it was; otherwise the two files
    // would disagree about the font.
    EXPECT_EQ(sha256Of(image), hash);
    EXPECT_EQ(readFile(srec), QByteArray("old content"));
    EXPECT_TRUE(window->fontDocument.UnsavedChanges());
}

TEST_F(FontWriterWindow, CancelledDialogWritesNothing)
{
    read(0);
    chosen.clear();
    setWidth(0, 3);
    const QByteArray hash = sha256Of(image);
    ui(window).Button2Click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(sha256Of(image), hash);
    EXPECT_FALSE(QFile::exists(srec));
    EXPECT_TRUE(window->fontDocument.UnsavedChanges());
}

TEST_F(FontWriterWindow, NothingHappensBeforeAVariantIsRead)
{
    // The button is disabled: the user's click does nothing.
    EXPECT_FALSE(ui(window).writeButton->isEnabled());
    // click() respects the disabled state, whereas a direct call of Button2Click, as in other
    // tests, runs the handler regardless.
    ui(window).writeButton->click();
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(QFile::exists(srec));
}

TEST_F(FontWriterWindow, ListClosedByADirectoryReadShowsTheListsErrorAndWritesNothing)
{
    read(0);
    ui(window).Button3Click(); // closes the list; the button stays enabled
    ASSERT_TRUE(ui(window).writeButton->isEnabled());
    const QByteArray hash = sha256Of(image);
    ui(window).Button2Click();
    // The closed list is found before the dialog opens, so the user is not asked for a name in
    // vain.
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    EXPECT_FALSE(boxes.shown()[0].text.isEmpty());
    EXPECT_EQ(sha256Of(image), hash);
    EXPECT_FALSE(QFile::exists(srec));
}

TEST_F(FontWriterWindow, ImageShortenedAfterReadingIsRefusedBeforeAnythingIsWritten)
{
    read(0);
    // The file now ends at 0x60A, while the 36-byte block needs it to reach 0x624. The table at
    // 0x560 still fits, so it is the block's address that the message has to name.
    QFile::resize(image, kPropBlock + 10); // the block would now reach past the end
    const QByteArray hash = sha256Of(image);
    setWidth(0, 3);
    ui(window).Button2Click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Ошибка"));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("0x600"))) << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(sha256Of(image), hash);
    EXPECT_FALSE(QFile::exists(srec));
    EXPECT_TRUE(window->fontDocument.UnsavedChanges());
}

TEST_F(FontWriterWindow, FullDiskIsReportedAndLeavesNoSRecordFile)
{
    SmallFileSystem small("size=4k");
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    // Fill the small disk so that the S-record file cannot be written whole.
    {
        QFile filler(small.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray chunk(1024, 'f');
        // flush() is needed because QFile buffers small writes: without it write() could report
        // success although the disk is full. The loop ends at the first chunk that does not reach
        // the disk.
        while (filler.write(chunk) == chunk.size() && filler.flush()) {}
    }
    // The image lies in the ordinary temporary directory, so the full disk affects the export
    // alone.
    read(0);
    chosen = small.filePath(QStringLiteral("out.s3"));
    const QByteArray hash = sha256Of(image);
    setWidth(0, 3);
    ui(window).Button2Click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << boxes.shown()[0].text.toStdString();
    // A partly written export has to be removed, or it could be taken for a complete one and would
    // block a second try under the same name.
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_EQ(sha256Of(image), hash);
    EXPECT_TRUE(window->fontDocument.UnsavedChanges());
}

TEST_F(FontWriterWindow, KeptCharacterMayBecomeNarrowerButNotWider)
{
    read(0);
    // The total alone would let this pass: (3 + 4 + 2 + 6) columns of 2 bytes make 30, below the
    // 36 available. The glyph itself would end at 26 + 12 = 38, past the end of the block, so the
    // width of a single character is limited too.
    setWidth(3, 6); // read 5 wide: the block has no room for a sixth column
    const QByteArray hash = sha256Of(image);
    ui(window).Button2Click();
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Ошибка"));
    for (const QString& part : {QStringLiteral("0x03"), QStringLiteral("ширина 6"), QStringLiteral("не больше 5")})
        EXPECT_TRUE(boxes.shown()[0].text.contains(part)) << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(sha256Of(image), hash);
    EXPECT_FALSE(QFile::exists(srec));

    boxes.clear();
    setWidth(3, 1);
    ui(window).Button2Click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(boxes.shown().empty());
    const QByteArray after = readFile(image);
    // The fourth record starts 12 bytes into the table. The width shrinks to 1 and the offset
    // stays 26.
    EXPECT_EQ(after.mid(kPropTable + 12, 4), tableBytes({{1, 1, 26}}));
    // One column of two bands takes bytes 26 and 27; the 8 bytes that the dropped columns held
    // become zeros, and the block keeps its length.
    EXPECT_EQ(after.mid(kPropBlock + 28, kPropSize - 28), QByteArray(kPropSize - 28, '\0'));
}

TEST_F(FontWriterWindow, StatusLineSaysWhatTheLastWriteDid)
{
    const QString line = QStringLiteral("StatusLine");
    ASSERT_EQ(window->findChild<QLabel*>(line), ui(window).statusLine);
    EXPECT_FALSE(ui(window).statusLine->geometry().intersects(ui(window).grid->geometry()));
    EXPECT_TRUE(window->rect().contains(ui(window).statusLine->geometry()));
    read(0);
    struct Case {
        bool updateImage;
        QString name;   // the S-record file chosen ("" cancels)
        QString before; // an existing file of that name, or nothing
        QString status; // the start of the status line
    };
    const Case cases[] = {
        {true, QStringLiteral("a.s3"), {}, QStringLiteral("Записано: a.s3, %1 байт; прошивка обновлена")},
        {false, QStringLiteral("b.s3"), {}, QStringLiteral("Записано: b.s3, %1 байт; прошивка не изменялась")},
        {true, QStringLiteral("c.s3"), QStringLiteral("old"), QStringLiteral("Не записано: ")},
        {true, {}, {}, QStringLiteral("Не записано: имя файла не выбрано")},
    };
    // The font is read once and not edited between cases, so the second case also shows that a
    // write goes through with nothing unsaved.
    for (const Case& c : cases) {
        boxes.clear();
        chosen = c.name.isEmpty() ? QString() : dir.filePath(c.name);
        if (!c.before.isEmpty())
            writeFile(dir, c.name, c.before.toUtf8());
        ui(window).cbUpdateFirmwareFile->setChecked(c.updateImage);
        ui(window).Button2Click();
        const QString text = ui(window).statusLine->text();
        // The placeholder marks the cases that succeed. It stands for the size of the S-record
        // text file, not for the number of font bytes in it.
        if (c.status.contains(QStringLiteral("%1"))) {
            EXPECT_TRUE(boxes.shown().empty()) << c.name.toStdString(); // a write that went through: no box
            EXPECT_EQ(text, c.status.arg(QFileInfo(chosen).size()));
        } else {
            EXPECT_TRUE(text.startsWith(c.status)) << text.toStdString();
            if (!c.before.isEmpty()) {
                ASSERT_EQ(boxes.shown().size(), 1u);
                // The status line repeats the box's text after its own prefix, so the reason stays
                // readable once the box is closed.
                EXPECT_TRUE(text.endsWith(boxes.shown()[0].text)) << text.toStdString();
            }
        }
    }

    // A refusal before the dialog is said there too.
    setWidth(3, 6);
    ui(window).Button2Click();
    EXPECT_TRUE(ui(window).statusLine->text().startsWith(QStringLiteral("Не записано: "))) << "kept character wider";
    EXPECT_TRUE(ui(window).statusLine->text().contains(QStringLiteral("0x03")));
}

} // namespace

namespace {

// The session keeps the image it read until a read fills the list anew: a
// write with another file in the field is refused as such, a read that cannot
// open its file changes nothing, and the file read is known by its identity
// however the field spells it.
TEST_F(FontWriterWindow, TheImageReadIsKeptUntilANewReadFillsTheList)
{
    struct Case {
        const char* name;
        // Done between the read and the write that must go through; empty:
        // the field spells the image read another way.
        std::function<void()> before;
        QString finalField;
        int boxes; // shown before the final write
    };
    // Has the same bytes as the image, so the write can tell the two apart by file identity but
    // not by content.
    const QString other = writeFile(dir, QStringLiteral("other.bin"), fixtureImage());
    const QString missing = dir.filePath(QStringLiteral("none.bin"));
    const QString link = dir.filePath(QStringLiteral("link.bin"));
    // A symbolic link: an image with other hard links is refused as such.
    ASSERT_TRUE(makeSymbolicLink(image, link) || !kSymbolicLinks);
    const QByteArray otherBefore = readFile(other);
    // Uses the button rather than the handler, so a refused write or failed read that disabled the
    // button would make the final write fail the test.
    const auto writeWithField = [this](const QString& field) {
        ui(window).imageField->setFileName(field);
        ui(window).writeButton->click();
    };
    const Case cases[] = {
        {"AnotherFileNamed", [&] { writeWithField(other); }, image, 1},
        {"AnotherFileNamedTwice",
         [&] {
             writeWithField(other);
             writeWithField(other);
         },
         image, 2},
        {"ReadOfAMissingFile",
         [&] {
             // Two boxes come from this: the unsaved question, answered with Yes, and the error
             // for the missing file. Even after that Yes, the edit must survive, because the read
             // did not get as far as filling the list.
             ui(window).imageField->setFileName(missing);
             boxes.answerYes(); // to the unsaved question
             ui(window).readVariantButton->click();
         },
         image, 2},
        {"DotInThePath", {}, dir.path() + QStringLiteral("/./fw.bin"), 0},
        {"ParentInThePath", {}, dir.path() + QStringLiteral("/../") + QFileInfo(dir.path()).fileName() + "/fw.bin", 0},
        {"SymbolicLink", {}, link, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.finalField == link && !kSymbolicLinks)
            continue;
        // An export left by the case before would make this write fail as an existing file.
        // remove() returns false when there is none, hence the second condition.
        ASSERT_TRUE(QFile::remove(srec) || !QFile::exists(srec));
        // The case before left its own spelling of the path in the field.
        ui(window).imageField->setFileName(image);
        read(0);
        // Narrows code 1 from 4 columns to 2, which is allowed, so the final write goes through
        // and changes the image.
        setWidth(1, 2);
        const QByteArray imageBefore = readFile(image);
        dialogs = 0;
        if (c.before)
            c.before();
        ASSERT_EQ(static_cast<int>(boxes.shown().size()), c.boxes);
        const bool anotherFile = QString::fromUtf8(c.name).startsWith(QStringLiteral("AnotherFile"));
        for (const auto& box : boxes.shown()) {
            EXPECT_FALSE(box.text.contains(QStringLiteral("изменился"))) << box.text.toStdString();
            if (!anotherFile)
                continue;
            EXPECT_EQ(box.icon, MsgIcon::Error);
            EXPECT_EQ(box.caption, QStringLiteral("Ошибка"));
            EXPECT_EQ(box.text, QStringLiteral("Файл прошивки %1 не тот, что был прочтён (%2): запись в него отменена. "
                                               "Укажите прочтённый файл или прочтите этот")
                                    .arg(other, image));
            // The status line shows the message with its white space collapsed by simplified().
            EXPECT_EQ(ui(window).statusLine->text(), QStringLiteral("Не записано: ") + box.text.simplified());
        }
        EXPECT_EQ(dialogs, 0) << "a refused write costs no file name";
        EXPECT_EQ(readFile(image), imageBefore);
        EXPECT_EQ(readFile(other), otherBefore);
        EXPECT_FALSE(QFile::exists(srec));
        EXPECT_TRUE(window->fontDocument.UnsavedChanges());

        boxes.clear();
        writeWithField(c.finalField);
        EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('\n').toStdString();
        EXPECT_TRUE(QFile::exists(srec));
        EXPECT_NE(readFile(image), imageBefore);
        EXPECT_FALSE(window->fontDocument.UnsavedChanges());
        // Put the image back for the next case, in place (the link stays).
        QFile f(image);
        // ReadWrite does not truncate, and a font write keeps the image's length, so writing from
        // the start restores the whole file. It is closed at the end of the loop body, before the
        // next read.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.write(imageBefore), imageBefore.size());
    }
}

} // namespace
