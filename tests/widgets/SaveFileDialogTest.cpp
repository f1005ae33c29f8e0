/*
 * Drives the dialog made from a SaveFileDialog declaration by selectFile and accept, and checks
 * which names it turns down, with what message, and which path it gives back. Real files in a
 * temporary directory make a name taken, and ScriptedMessages holds the boxes shown, so a refusal
 * can be read as text. One dialog serves all the cases of a test, so the boxes and the result are
 * reset before each accept. The second test adds input files and also goes through execute with a
 * scripted `choose`.
 */
#include "widgets/SaveFileDialog.h"
#include "support/FileLinks.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using orvane::test::ScriptedMessages;

namespace {

// A taken name is refused in the dialog itself, which stays open; a free one
// closes it with that name (the default extension added).
TEST(SaveFileDialog, ATakenNameIsRefusedAndTheDialogStaysOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::writeFile(dir, "taken.s3", "S705A002000058\r\n");
    ScriptedMessages boxes;
    const SaveFileDialog declared{
        QStringLiteral("s3"), QStringLiteral("All Files (*.*)|*.*|SREC Files (*.s3)|*.s3"), 2, {}};
    const std::unique_ptr<NewFileDialog> dialog = declared.makeDialog(nullptr);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    dialog->setDirectory(dir.path());
    dialog->show();

    struct Case {
        const char* typed;
        bool refused;
    };
    // "taken" is refused because it becomes taken.s3, so the extension has to be added before the
    // file is looked for. "free" comes last: accepting it closes the dialog, and a refused case
    // after it would fail on isVisible.
    const Case cases[] = {{"taken.s3", true}, {"taken", true}, {"free", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        // A refused accept leaves the result as it was, so without this reset an earlier Accepted
        // could pass for this case's own.
        dialog->setResult(QDialog::Rejected);
        dialog->selectFile(QString::fromLatin1(c.typed));
        dialog->accept();
        if (c.refused) {
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->result(), QDialog::Rejected);
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("уже существует")));
            EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("taken.s3")));
        } else {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_EQ(dialog->chosenPath(), dir.filePath("free.s3"));
        }
    }
    // Neither the refusals nor the accepted name wrote to the file.
    EXPECT_EQ(test::readFile(dir.filePath("taken.s3")), QByteArray("S705A002000058\r\n"));
}

// A name that leads to a file the window read (by itself, through a link of
// either kind) is refused as that input, before it is refused as taken; the
// same when a test's `choose` gives it.
TEST(SaveFileDialog, ANameOfAnInputIsRefusedAsThatInput)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString image = test::writeFile(dir, "image.bin", QByteArray(64, '\x5A'));
    test::writeFile(dir, "taken.s3", "S705A002000058\r\n");
    // The target is relative, so it resolves from the link's own folder. Where symbolic links are
    // not supported a failure here is allowed; the hard link below has no such exception.
    ASSERT_TRUE(test::makeSymbolicLink(QStringLiteral("image.bin"), dir.filePath("link.s3")) || !test::kSymbolicLinks);
    ASSERT_TRUE(test::makeHardLink(image, dir.filePath("hard.s3")));
    ScriptedMessages boxes;
    const SaveFileDialog declared{QStringLiteral("s3"), QStringLiteral("All Files (*.*)|*.*"), 1, {}};
    const std::unique_ptr<NewFileDialog> dialog = declared.makeDialog(nullptr, {image});
    dialog->setDirectory(dir.path());
    dialog->show();

    struct Case {
        const char* typed;
        const char* says; // empty: accepted
    };
    // The first three names exist on disk, so they would be refused as taken too; the expected
    // text shows that the input check comes first. "hard" becomes hard.s3, a second directory
    // entry for the image's data, which comparing resolved paths would not reveal.
    const Case cases[] = {
        {"image.bin", "это входной файл"},
        {"link.s3", "это входной файл"},
        {"hard", "это входной файл"},
        {"taken.s3", "уже существует"},
        {"free", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (QByteArray(c.typed) == "link.s3" && !test::kSymbolicLinks)
            continue;
        boxes.clear();
        dialog->setResult(QDialog::Rejected);
        dialog->selectFile(QString::fromLatin1(c.typed));
        dialog->accept();
        if (!*c.says) {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            continue;
        }
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(boxes.shown()[0].text.contains(QString::fromUtf8(c.says))) << boxes.shown()[0].text.toStdString();
        // The message names the input by its own path, even when a link's name was typed.
        if (QByteArray(c.says) == "это входной файл") {
            EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("«%1»").arg(QDir::toNativeSeparators(image))));
        }
    }

    // With `choose` set, a refusal comes back as an empty path, and "other" still gains its
    // extension.
    SaveFileDialog chosen = declared;
    chosen.choose = [&] { return dir.filePath("hard"); };
    boxes.clear();
    EXPECT_TRUE(chosen.execute(nullptr, {image}).isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("это входной файл")));
    chosen.choose = [&] { return dir.filePath("other"); };
    EXPECT_EQ(chosen.execute(nullptr, {image}), dir.filePath("other.s3"));
    EXPECT_EQ(test::readFile(image), QByteArray(64, '\x5A'));
}

} // namespace
