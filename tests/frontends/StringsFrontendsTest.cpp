// The string table's actions through both front ends: the string editor's
// handlers, with scripted boxes, and orvane-tool's commands. One table of
// cases; each must end the same way in both: the same bytes in the image and
// in the S-record file, or the same refusal with both files as they were.
#include "base/FileAccess.h"
#include "string_editor/StringEditorWindow.h"
#include "support/ByteList.h"
#include "support/EnglishTexts.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"
#include "tool/ToolProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace orvane {
namespace {

using test::bytesOf;

constexpr int kStart = 0x100;
constexpr int kEnd = 0x140;

// "Menu" (room 5), "Call" (room 6), "\x80\x81" (room 3), "AB" (room 2) at
// kStart, then the end mark and bytes that are never written.
const QByteArray kArea = QByteArray("Menu\0Call\0\0\x80\x81\0AB\0 \0\0\0", 22) + QByteArray(8, '\x55');

// Phone codes 80, 81 are А, Б both ways; Ж goes out as 90.
const QByteArray kTable = QByteArray("TMBK\x02\0\x03\0\0\0\0\0", 12) +
                          bytesOf({0x80, 0, 0xC0, 0, 1, 0, 0x81, 0, 0xC1, 0, 1, 0, 0x90, 0, 0xC6, 0, 2, 0});

QByteArray poWith(const QByteArray& entries)
{
    return "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" + entries;
}

struct Case {
    const char* name;
    const char* file;    // the translations file's name
    QByteArray content;  // its content
    bool updateImage;    // "Вносить изменения в файл прошивки", or not --no-image
    bool sRecordExists;  // the S-record name is taken already
    const char* refusal; // words both front ends refuse with; nullptr: the strings are written
    QByteArray expected; // done: the string block written at kStart
};

const Case kCases[] = {
    {"the strings written back unchanged", "none.po", poWith(""), true, false, nullptr,
     QByteArray("Menu\0Call\0\0\x80\x81\0AB\0", 17)},
    {"a PO file's translations", "t.po",
     poWith("msgctxt \"0x100\"\nmsgid \"Menu\"\nmsgstr \"Б\"\n\n"
            "msgctxt \"0x10B\"\nmsgid \"АБ\"\nmsgstr \"Ж\"\n"),
     true, false, nullptr, QByteArray("\x81\0\0\0\0Call\0\0\x90\0\0AB\0", 17)},
    {"a CSV file's translation, the image left as it is", "t.csv",
     "offset;max bytes;text;translation\n0x105;5;Call;\"X\nY\"\n", false, false, nullptr,
     QByteArray("Menu\0X\nY\0\0\0\x80\x81\0AB\0", 17)},
    {"a translation too long for its slot",
     "long.po",
     poWith("msgctxt \"0x100\"\nmsgid \"Menu\"\nmsgstr \"Menus\"\n"),
     true,
     false,
     "0x100: the translation takes 5 bytes, the slot holds at most 4",
     {}},
    // An entry for no string is reported and left out; the others go in.
    {"an offset that is no string's", "offset.po",
     poWith("msgctxt \"0x100\"\nmsgid \"Menu\"\nmsgstr \"M\"\n\nmsgctxt \"0x102\"\nmsgid \"nu\"\nmsgstr \"x\"\n"), true,
     false, nullptr, QByteArray("M\0\0\0\0Call\0\0\x80\x81\0AB\0", 17)},
    {"a source text the image no longer holds",
     "source.csv",
     "offset,max bytes,text,translation\r\n0x10E,1,AC,Z\r\n",
     true,
     false,
     "the string at 0x10E is now \"AB\", not \"AC\" (changed in this build; left as it is)",
     {}},
    {"an S-record file that exists",
     "t.po",
     poWith("msgctxt \"0x100\"\nmsgid \"Menu\"\nmsgstr \"Б\"\n"),
     true,
     true,
     "",
     {}},
};

class StringsFrontends : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        image = QByteArray(0x180, '\xEE');
        image.replace(kStart, kArea.size(), kArea);
        table = test::writeFile(dir, QStringLiteral("t.tra"), kTable);
    }

    struct Result {
        QByteArray image;
        QByteArray sRecord;
        bool sRecordExists = false;
        QString said; // the refusal as shown or printed
        bool done = false;
    };

    // Through the string editor: "Прочесть", "Импорт PO…", "Создать SREC-файл";
    // the files in `folder` of the test's own.
    Result throughWindow(const Case& c, const QString& folder)
    {
        QDir(dir.path()).mkpath(folder);
        Result r;
        const QString imagePath = test::writeFile(dir, folder + QStringLiteral("/img.bin"), image);
        const QString s3 = dir.filePath(folder + QStringLiteral("/out.s3"));
        if (c.sRecordExists)
            test::writeFile(dir, folder + QStringLiteral("/out.s3"), "keep");
        const QString file = test::writeFile(dir, folder + QLatin1Char('/') + QLatin1String(c.file), c.content);
        test::ScriptedMessages boxes;
        StringEditorSettings paths{table, imagePath, std::nullopt};
        StringEditorWindow form(nullptr, &paths);
        form.seStringOffset->setValue(kStart);
        form.seEndAddress->setValue(kEnd);
        form.cbUpdateFirmwareFile->setChecked(c.updateImage);
        form.Button1Click();
        form.chooseImportFile = [file] { return file; };
        form.chooseAndImportTranslations();
        EXPECT_EQ(boxes.shown().size(), 1u);
        const bool imported = !boxes.shown().empty() && boxes.shown()[0].icon != MsgIcon::Error;
        if (!imported) {
            r.said = boxes.texts().join(QLatin1Char('\n'));
        } else {
            boxes.clear();
            form.sRecordDialog.choose = [s3] { return s3; };
            form.Button2Click();
            r.done = boxes.shown().empty();
            r.said = boxes.texts().join(QLatin1Char('\n'));
        }
        r.image = test::readFile(imagePath);
        r.sRecordExists = QFile::exists(s3);
        r.sRecord = test::readFile(s3);
        return r;
    }

    // Through orvane-tool import-strings.
    Result throughTool(const Case& c, const QString& folder)
    {
        QDir(dir.path()).mkpath(folder);
        Result r;
        const QString imagePath = test::writeFile(dir, folder + QStringLiteral("/img.bin"), image);
        const QString s3 = dir.filePath(folder + QStringLiteral("/out.s3"));
        if (c.sRecordExists)
            test::writeFile(dir, folder + QStringLiteral("/out.s3"), "keep");
        const QString file = test::writeFile(dir, folder + QLatin1Char('/') + QLatin1String(c.file), c.content);
        QStringList args{QStringLiteral("import-strings"),
                         imagePath,
                         file,
                         QStringLiteral("--srec"),
                         s3,
                         QStringLiteral("--table"),
                         table,
                         QStringLiteral("--start"),
                         QString::number(kStart),
                         QStringLiteral("--end"),
                         QString::number(kEnd)};
        if (!c.updateImage)
            args << QStringLiteral("--no-image");
        const test::ProcessResult run = test::runTool(args);
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.err.toStdString();
        r.done = run.exitCode == 0;
        r.said = QString::fromUtf8(run.err);
        r.image = test::readFile(imagePath);
        r.sRecordExists = QFile::exists(s3);
        r.sRecord = test::readFile(s3);
        return r;
    }

    QTemporaryDir dir;
    QByteArray image;
    QString table;
};

TEST_F(StringsFrontends, TheWindowAndTheToolEndAlike)
{
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The window in English, so that its words can be compared with the tool's:
        // one message, shown in the language of the UI.
        const Result window = [&] {
            const test::EnglishTexts english;
            return throughWindow(c, QStringLiteral("w%1").arg(n));
        }();
        const Result tool = throughTool(c, QStringLiteral("t%1").arg(n));
        ++n;
        EXPECT_EQ(window.done, c.refusal == nullptr) << window.said.toStdString();
        EXPECT_EQ(tool.done, c.refusal == nullptr) << tool.said.toStdString();
        EXPECT_EQ(window.image, tool.image);
        EXPECT_EQ(window.sRecordExists, tool.sRecordExists);
        EXPECT_EQ(window.sRecord, tool.sRecord);

        QByteArray expectedImage = image;
        if (c.refusal == nullptr && c.updateImage)
            expectedImage.replace(kStart, c.expected.size(), c.expected);
        EXPECT_EQ(tool.image, expectedImage);
        if (c.refusal == nullptr) {
            // 16 bytes to a record: the block's first 16, then its last one;
            // the end mark and what follows it are not written.
            EXPECT_TRUE(tool.sRecord.contains("S315" + QByteArray("00000100") + c.expected.left(16).toHex().toUpper()))
                << tool.sRecord.toStdString();
            EXPECT_TRUE(tool.sRecord.contains("S30600000110" + c.expected.mid(16).toHex().toUpper()))
                << tool.sRecord.toStdString();
            EXPECT_EQ(tool.sRecord.count("\nS3"), 2) << tool.sRecord.toStdString();
            continue;
        }
        EXPECT_EQ(tool.sRecord, c.sRecordExists ? QByteArray("keep") : QByteArray());
        // The same words: the refusal of the translations, or the system's text.
        const QString words = *c.refusal ? QString::fromUtf8(c.refusal) : systemErrorText(EEXIST);
        EXPECT_TRUE(window.said.contains(words)) << window.said.toStdString();
        EXPECT_TRUE(tool.said.contains(words)) << tool.said.toStdString();
    }
}

// A file sent out for translation is the same from both, but for the program
// that names itself in it.
TEST_F(StringsFrontends, ExportsAreTheSameFile)
{
    for (const char* name : {"s.po", "s.csv"}) {
        SCOPED_TRACE(name);
        const QString imagePath = test::writeFile(dir, QStringLiteral("img.bin"), image);
        test::ScriptedMessages boxes;
        StringEditorSettings paths{table, imagePath, std::nullopt};
        StringEditorWindow form(nullptr, &paths);
        form.seStringOffset->setValue(kStart);
        form.seEndAddress->setValue(kEnd);
        form.Button1Click();
        const QString fromWindow = dir.filePath(QStringLiteral("w-") + QLatin1String(name));
        form.exportDialog.choose = [&] { return fromWindow; };
        form.chooseAndExportTranslations();
        EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('\n').toStdString();

        const QString fromTool = dir.filePath(QStringLiteral("t-") + QLatin1String(name));
        const test::ProcessResult run =
            test::runTool({QStringLiteral("export-strings"), imagePath, QStringLiteral("-o"), fromTool,
                           QStringLiteral("--table"), table, QStringLiteral("--start"), QString::number(kStart),
                           QStringLiteral("--end"), QString::number(kEnd)});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QByteArray tool = test::readFile(fromTool);
        tool.replace("X-Generator: orvane-tool", "X-Generator: orvane");
        EXPECT_FALSE(tool.isEmpty());
        EXPECT_EQ(test::readFile(fromWindow), tool);
        if (QByteArray(name).endsWith(".po")) {
            EXPECT_TRUE(tool.contains("X-Orvane-Table: 0x100-0x140")) << tool.toStdString();
        }
    }
}

} // namespace
} // namespace orvane
