#include "base/EditHistory.h"
#include "string_editor/StringEditorWindow.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace orvane;
using orvane::test::ScriptedMessages;

namespace {

struct TableEntry {
    int phone;
    int desktop;
    int direction; // 1 both ways, 2 desktop to phone only
};

// A translation table file in the 6-byte form, with directions.
QByteArray tableFile(const std::vector<TableEntry>& entries)
{
    QByteArray f("TMBK");
    f.append('\x02');
    f.append('\0');
    f.append(static_cast<char>(entries.size() & 0xFF));
    f.append(static_cast<char>(entries.size() >> 8));
    f.append(QByteArray(4, '\0'));
    for (const TableEntry& e : entries)
        for (const int v : {e.phone, e.desktop, e.direction}) {
            f.append(static_cast<char>(v));
            f.append('\0');
        }
    return f;
}

// Three slots at 0x40: "Hello" (room 6), "Menu" (room 4), "OK" (room 2).
const QByteArray kArea("Hello\0\0Menu\0OK\0", 15);

// A PO file of the entries given, as a translator hands it back.
QByteArray poFile(const QString& entries)
{
    return (QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n") + entries)
        .toUtf8();
}

class StringTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        useTable({});
    }

    void useTable(const std::vector<TableEntry>& entries)
    {
        paths.TranslationTablePath = test::writeFile(dir, "t.tra", tableFile(entries));
    }

    // A form that has read kArea from an image.
    std::unique_ptr<StringEditorWindow> readForm()
    {
        QByteArray image(0x80, '\xEE');
        image.replace(0x40, kArea.size(), kArea);
        paths.StringImagePath = test::writeFile(dir, "image.bin", image);
        auto form = std::make_unique<StringEditorWindow>(nullptr, &paths);
        form->seStringOffset->setValue(0x40);
        form->seEndAddress->setValue(0x40 + static_cast<int>(kArea.size()));
        form->Button1Click();
        return form;
    }

    QStringList texts(const StringEditorWindow& form) const
    {
        QStringList out;
        for (const StringRecord& r : form.strings->records())
            out.append(r.DATA1);
        return out;
    }

    void importFile(StringEditorWindow& form, const QString& path)
    {
        form.chooseImportFile = [path] { return path; };
        form.findChild<QAction*>(QStringLiteral("ImportPoAction"))->trigger();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    StringEditorSettings paths;
    ScriptedMessages boxes;
};

TEST_F(StringTransfer, MenuHasItsOwnControls)
{
    StringEditorWindow form(nullptr, &paths);
    auto* button = form.findChild<QToolButton*>(QStringLiteral("PoCsvButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    const QList<QAction*> actions = button->menu()->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->objectName(), QStringLiteral("ExportPoAction"));
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Экспорт PO…"));
    EXPECT_EQ(actions[1]->objectName(), QStringLiteral("ImportPoAction"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Импорт PO…"));
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->objectName(), QStringLiteral("OffsetContextsAction"));
    EXPECT_TRUE(actions[3]->isCheckable());
    EXPECT_FALSE(actions[3]->isChecked()); // the file keyed by the text, unless asked
    // Nothing read yet: both refuse with a box and touch nothing.
    form.exportDialog.choose = [&] { return path(QStringLiteral("never.po")); };
    actions[0]->trigger();
    form.chooseImportFile = [&] { return path(QStringLiteral("never.po")); };
    actions[1]->trigger();
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("never.po"))));
}

// The export holds the rows as edited, passes msgfmt --check, and the same
// file translated comes back as one undo step.
TEST_F(StringTransfer, ExportedPoTranslatedComesBackAsOneStep)
{
    auto form = readForm();
    ASSERT_EQ(texts(*form), (QStringList{"Hello", "Menu", "OK"}));
    form->strings->setCurrentRow(2);
    form->strings->editAndPost([](StringRecord& r) {
        r.DATA1 = QStringLiteral("Да");
        r.DATA1Bytes = QByteArray("\xC4\xE0");
    });
    const std::size_t stepsBefore = form->history->undoCount();

    const QString out = path(QStringLiteral("s.po"));
    form->exportDialog.choose = [&] { return out; };
    form->findChild<QAction*>(QStringLiteral("ExportPoAction"))->trigger();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('\n').toStdString();
    const QString exported = QString::fromUtf8(test::readFile(out));
    // No box, but the status line says where it went.
    EXPECT_EQ(form->statusLine->text(), QStringLiteral("Записано: s.po, %1 байт").arg(QFileInfo(out).size()));
    EXPECT_TRUE(exported.contains(QStringLiteral("#: 0x4C\nmsgid \"Да\"")));
    EXPECT_FALSE(exported.contains(QStringLiteral("msgctxt")));
    EXPECT_TRUE(exported.contains(QStringLiteral("#: 0x40\n")));
    EXPECT_TRUE(exported.contains(QStringLiteral("#. max 6 bytes")));
    EXPECT_TRUE(exported.contains(QStringLiteral("\"X-Generator: orvane\\n\"")));
    EXPECT_TRUE(exported.contains(QStringLiteral("\"Project-Id-Version: image.bin\\n\"")));

    const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    if (!msgfmt.isEmpty()) {
        QProcess check;
        check.start(msgfmt, {QStringLiteral("--check"), QStringLiteral("-o"), path(QStringLiteral("s.mo")), out});
        ASSERT_TRUE(check.waitForFinished());
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
        EXPECT_TRUE(check.readAllStandardError().isEmpty());
    }

    // A translator fills two entries; a fuzzy one is left out.
    QString translated = exported;
    translated.replace(QStringLiteral("msgid \"Hello\"\nmsgstr \"\""),
                       QStringLiteral("msgid \"Hello\"\nmsgstr \"Привет\""));
    translated.replace(QStringLiteral("msgid \"Menu\"\nmsgstr \"\""),
                       QStringLiteral("msgid \"Menu\"\nmsgstr \"Меню\""));
    translated.replace(QStringLiteral("#: 0x4C\n"), QStringLiteral("#: 0x4C\n#, fuzzy\n"));
    translated.replace(QStringLiteral("msgid \"Да\"\nmsgstr \"\""), QStringLiteral("msgid \"Да\"\nmsgstr \"No\""));
    const QString in = test::writeFile(dir, "in.po", translated.toUtf8());
    importFile(*form, in);

    EXPECT_EQ(texts(*form), (QStringList{"Привет", "Меню", "Да"}));
    EXPECT_EQ(form->strings->at(0).DATA1Bytes, QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Импорт PO"));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("Переведено строк: 2 из 3")));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("пропущено: 1")));

    EXPECT_EQ(form->history->undoCount(), stepsBefore + 1);
    ASSERT_TRUE(form->history->undo());
    EXPECT_EQ(texts(*form), (QStringList{"Hello", "Menu", "Да"}));
    ASSERT_TRUE(form->history->redo());
    EXPECT_EQ(texts(*form), (QStringList{"Привет", "Меню", "Да"}));
}

TEST_F(StringTransfer, CsvByTheFileExtension)
{
    auto form = readForm();
    const QString out = path(QStringLiteral("s.csv"));
    form->exportDialog.choose = [&] { return out; };
    form->findChild<QAction*>(QStringLiteral("ExportPoAction"))->trigger();
    const QByteArray csv = test::readFile(out);
    EXPECT_TRUE(csv.startsWith("offset,max bytes,text,translation\r\n0x40,6,Hello,\r\n")) << csv.toStdString();

    const QString in = test::writeFile(dir, "in.csv", "offset;max bytes;text;translation\n0x47;4;Menu;Меню\n");
    importFile(*form, in);
    EXPECT_EQ(texts(*form), (QStringList{"Hello", "Меню", "OK"}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
}

// Every refusal leaves the list and its history as they were and names the
// entry in the tool's words.
TEST_F(StringTransfer, RefusedImportsChangeNothing)
{
    struct Case {
        const char* name;
        QString entries;
        const char* says;
        std::vector<TableEntry> table;
    };
    const Case cases[] = {
        {"not an offset", "msgctxt \"0x4C:\"\nmsgid \"OK\"\nmsgstr \"x\"\n", "'0x4C:' — не смещение", {}},
        {"too long",
         "msgctxt \"0x4C\"\nmsgid \"OK\"\nmsgstr \"Хорошо\"\n",
         "перевод занимает 6 байт, а в строке помещается не больше 2",
         {}},
        {"no code", "msgctxt \"0x4C\"\nmsgid \"OK\"\nmsgstr \"✓\"\n", "нет кода в Windows-1251", {}},
        {"phone code 00", "msgctxt \"0x4C\"\nmsgid \"OK\"\nmsgstr \"Z\"\n", "кодом телефона 00", {{0x00, 'Z', 2}}},
        {"plural",
         "msgctxt \"0x4C\"\nmsgid \"OK\"\nmsgid_plural \"OKs\"\nmsgstr[0] \"x\"\n",
         "запись с формами множественного числа",
         {}},
        {"twice",
         "msgctxt \"0x4C\"\nmsgid \"OK\"\nmsgstr \"a\"\n\nmsgctxt \"0x4C\"\nmsgid \"OK\"\nmsgstr \"b\"\n",
         "переведена второй раз",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        useTable(c.table);
        auto form = readForm();
        const QStringList before = texts(*form);
        const std::size_t steps = form->history->undoCount();
        // A good entry beside the bad one is not written either.
        const QString good = QStringLiteral("msgctxt \"0x40\"\nmsgid \"Hello\"\nmsgstr \"Hi\"\n\n");
        importFile(*form, test::writeFile(dir, "bad.po", poFile(good + c.entries)));
        EXPECT_EQ(texts(*form), before);
        EXPECT_EQ(form->history->undoCount(), steps);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
        EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("ни одна строка не изменена")));
        EXPECT_TRUE(boxes.shown()[0].text.contains(QString::fromUtf8(c.says))) << boxes.shown()[0].text.toStdString();
    }
}

// A character whose phone code reads back as another one is written, with a
// note in the report.
TEST_F(StringTransfer, ReadsBackAsAnotherCharacterIsANote)
{
    useTable({{0x90, 0xC6, 2}}); // Ж is written as phone code 90, which reads back as ђ
    auto form = readForm();
    importFile(*form, test::writeFile(dir, "in.po", poFile("msgctxt \"0x4C\"\nmsgid \"OK\"\nmsgstr \"Ж\"\n")));
    EXPECT_EQ(texts(*form), (QStringList{"Hello", "Menu", "Ж"}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(
        boxes.shown()[0].text.contains(QStringLiteral("записывается кодом телефона 90, который читается обратно как")))
        << boxes.shown()[0].text.toStdString();
}

// A file from another build: entries whose text no row holds and rows that
// changed are listed and left as they are; the rest goes in by the text.
TEST_F(StringTransfer, EntriesForNoRowAndChangedRowsAreReported)
{
    auto form = readForm();
    // Made when "Hello" stood at 0x30 and "Menu" was "Mens" at 0x37: the
    // strings have moved 16 bytes on since.
    importFile(*form, test::writeFile(dir, "old.po",
                                      poFile("#: 0x30\nmsgid \"Hello\"\nmsgstr \"Hi\"\n\n"
                                             "#: 0x37\nmsgid \"Mens\"\nmsgstr \"Меню\"\n\n"
                                             "#: 0x3C\nmsgid \"OK\"\nmsgstr \"Да\"\n\n"
                                             "#: 0x60\nmsgid \"Gone\"\nmsgstr \"Нет\"\n")));
    EXPECT_EQ(texts(*form), (QStringList{"Hi", "Menu", "Да"}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const QString text = boxes.shown()[0].text;
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(text.contains(QStringLiteral("Переведено строк: 2 из 3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Записи, текста которых нет ни в одной строке:\n") + dir.path() +
                              QStringLiteral("/old.po:18: ни одна строка таблицы 0x40-0x4F не равна \"Gone\"")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("оставлены как есть):\n") + dir.path() +
                              QStringLiteral("/old.po:10: строка по смещению 0x47 теперь \"Menu\", а не \"Mens\"")))
        << text.toStdString();

    // The same file again: every row holds its translation now, so nothing
    // goes anywhere, and that is refused.
    boxes.clear();
    importFile(*form, dir.filePath(QStringLiteral("old.po")));
    EXPECT_EQ(texts(*form), (QStringList{"Hi", "Menu", "Да"}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(
        boxes.shown()[0].text.contains(QStringLiteral("ни один из его 4 переводов не подходит ни к одной строке")))
        << boxes.shown()[0].text.toStdString();
}

// The earlier form on request: one entry per row, its offset as msgctxt.
TEST_F(StringTransfer, OffsetContextsOnRequest)
{
    auto form = readForm();
    form->findChild<QAction*>(QStringLiteral("OffsetContextsAction"))->setChecked(true);
    const QString out = path(QStringLiteral("o.po"));
    form->exportDialog.choose = [&] { return out; };
    form->findChild<QAction*>(QStringLiteral("ExportPoAction"))->trigger();
    const QString exported = QString::fromUtf8(test::readFile(out));
    EXPECT_TRUE(exported.contains(QStringLiteral("#: 0x47\nmsgctxt \"0x47\"\nmsgid \"Menu\"\n")))
        << exported.toStdString();
    EXPECT_EQ(exported.count(QStringLiteral("msgctxt")), 3);
}

} // namespace
