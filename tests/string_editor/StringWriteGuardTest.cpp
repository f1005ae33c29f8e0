// The string editor's writers refuse a file name that is the image or the
// translation table read, and a string block that would cover the font
// directory, with one box and every file as it was.
#include "string_editor/StringEditorWindow.h"
#include "support/FileLinks.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace orvane;
using orvane::test::ScriptedMessages;

namespace {

// A table that loads and maps nothing.
QByteArray emptyTable() { return QByteArray("TMBK\x01\0\0\0", 8) + QByteArray(4, '\0'); }

// "AB" and "C" at `at`, in an image that runs on past the font directory
// where the editor's tools look for it.
constexpr int kDirectory = 0x3CB5AC;
// The six bytes form two slots, AB with two zeros and C with one. They replace as many bytes as
// they hold, so the image keeps its size wherever the strings go. The 0x500 bytes past kDirectory
// leave room for the directory's 1040 bytes (0x410).
QByteArray imageWithStrings(int at)
{
    QByteArray image(kDirectory + 0x500, '\0');
    const QByteArray area("AB\0\0C\0", 6);
    image.replace(at, area.size(), area);
    return image;
}

// The form is handed a pointer to paths, so it must be gone before the fixture is; the tests hold
// it in a local unique_ptr, which sees to that.
class StringWriteGuard : public ::testing::Test {
protected:
    std::unique_ptr<StringEditorWindow> formAt(int at)
    {
        // A second call in the same test writes both files again under the same names, so image
        // bytes saved before that call no longer describe the image.
        paths.TranslationTablePath = test::writeFile(dir, "empty.tra", emptyTable());
        paths.StringImagePath = test::writeFile(dir, "image.bin", imageWithStrings(at));
        auto form = std::make_unique<StringEditorWindow>(nullptr, &paths);
        form->seStringOffset->setValue(at);
        // The end is exclusive: at + 6 stops right after the zero that closes C, which gives the
        // two rows expected below.
        form->seEndAddress->setValue(at + 6);
        form->Button1Click();
        EXPECT_EQ(form->strings->recordCount(), 2);
        // X is neither AB nor C, so whichever row is current, the block to be written differs from
        // the one in the image.
        form->strings->editRow(form->currentRow(), [](StringRecord& r) { r.DATA1Bytes = "X"; });
        boxes.clear();
        return form;
    }

    QTemporaryDir dir;
    StringEditorSettings paths;
    ScriptedMessages boxes;
};

TEST_F(StringWriteGuard, TheFilesReadAreNoNamesForAnOutput)
{
    // At 0x1000 the six bytes lie far from the font directory, so the chosen file name is the only
    // thing left to refuse.
    auto form = formAt(0x1000);
    // The link is a second name for the image's own data. Comparing paths as text would not match
    // the two, and writing through the link would change the image.
    ASSERT_TRUE(test::makeHardLink(paths.StringImagePath, dir.filePath("hard.s3")));
    struct Case {
        const char* what;
        SaveFileDialog* dialog;
        std::function<void()> write;
        // The dialog returns name, while input is the file the box has to mention. They differ
        // only for the hard link, where the box names the image and not the link.
        QString name;
        QString input;
    };
    const Case cases[] = {
        {"SREC, the image", &form->sRecordDialog, [&] { form->Button2Click(); }, paths.StringImagePath,
         paths.StringImagePath},
        {"SREC, a hard link", &form->sRecordDialog, [&] { form->Button2Click(); }, dir.filePath("hard.s3"),
         paths.StringImagePath},
        {"SREC, the table", &form->sRecordDialog, [&] { form->Button2Click(); }, paths.TranslationTablePath,
         paths.TranslationTablePath},
        {"PO, the image", &form->exportDialog, [&] { form->chooseAndExportTranslations(); }, paths.StringImagePath,
         paths.StringImagePath},
    };
    const QByteArray image = test::readFile(paths.StringImagePath);
    const QByteArray table = test::readFile(paths.TranslationTablePath);
    // Listed after the link is made, so hard.s3 belongs to the expected names and a file added or
    // removed by a refused write shows up.
    const QStringList names = QDir(dir.path()).entryList(QDir::Files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The closure stays in the dialog after this pass of the loop, so it captures its own copy
        // of the string.
        const QString name = c.name;
        c.dialog->choose = [name] { return name; };
        boxes.clear();
        c.write();
        ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join('|').toStdString();
        // The box names the file in the system's separators.
        EXPECT_TRUE(boxes.shown()[0].text.contains(
            QStringLiteral("это входной файл «%1»").arg(QDir::toNativeSeparators(c.input))))
            << boxes.shown()[0].text.toStdString();
        EXPECT_EQ(test::readFile(paths.StringImagePath), image);
        EXPECT_EQ(test::readFile(paths.TranslationTablePath), table);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), names);
    }
}

TEST_F(StringWriteGuard, AStringBlockOverTheFontDirectoryIsNotWritten)
{
    // The block covers 0x3CB5A8 to 0x3CB5AD and the directory starts at 0x3CB5AC, so the last two
    // bytes collide. These are the numbers the message has to give.
    auto form = formAt(kDirectory - 4);
    const QByteArray image = test::readFile(paths.StringImagePath);
    const QString s3 = dir.filePath("out.s3");
    form->sRecordDialog.choose = [s3] { return s3; };
    form->Button2Click();
    ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Новый блок строк по смещению 0x3CB5A8 (6 байт) перекрывает каталог шрифтов по смещению "
                             "0x3CB5AC (1040 байт): общие 2 байт с 0x3CB5AC. Ничего не записано."));
    EXPECT_EQ(form->statusLine->text(), QStringLiteral("Не записано: ") + boxes.shown()[0].text);
    EXPECT_EQ(test::readFile(paths.StringImagePath), image);
    // The check at the end of the test relies on this too: out.s3 must not exist before the
    // permitted write creates it.
    EXPECT_FALSE(QFile::exists(s3));

    // Just before the directory it is written.
    boxes.clear();
    // Six bytes from 0x3CB5A6 end at 0x3CB5AB, the last byte before the directory, so this is the
    // highest start that still fits.
    auto before = formAt(kDirectory - 6);
    before->sRecordDialog.choose = [s3] { return s3; };
    before->Button2Click();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(s3));
}

} // namespace
