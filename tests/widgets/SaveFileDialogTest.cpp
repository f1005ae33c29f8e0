#include "widgets/SaveFileDialog.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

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
    const Case cases[] = {{"taken.s3", true}, {"taken", true}, {"free", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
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
    EXPECT_EQ(test::readFile(dir.filePath("taken.s3")), QByteArray("S705A002000058\r\n"));
}

} // namespace
