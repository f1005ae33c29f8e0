/*
 * Exercises reading a string table out of a firmware image, editing or translating the strings,
 * and writing them back. One session carries the state: readStrings fills its list, range and
 * image through the loaded translation table, and import, export and write work on that list and
 * are refused while it is empty. The tests change rows by hand or by import, then check the list,
 * the undo history, the unwritten edits and the files on disk. Reading again over unwritten edits
 * asks first, so loops that edit clear or undo the edit between cases.
 */
#include "base/EditHistory.h"
#include "operations/ExportTranslations.h"
#include "operations/ImportTranslations.h"
#include "operations/ReadStrings.h"
#include "operations/WriteStrings.h"
#include "support/ByteList.h"
#include "support/TempDir.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace orvane::ops {
namespace {

using test::bytesOf;

// A translation table file with 6-byte entries: phone, desktop, direction.
QByteArray tableFile(const std::vector<std::array<int, 3>>& entries)
{
    // The explicit length 5 covers the four letters and the byte 0x02. Seven bytes follow, two of
    // them the entry count with its low byte first, so the entries begin at byte 12.
    QByteArray f("TMBK\x02", 5);
    f += bytesOf({0, static_cast<int>(entries.size() & 0xFF), static_cast<int>(entries.size() >> 8), 0, 0, 0, 0});
    for (const auto& e : entries)
        f += bytesOf({e[0], 0, e[1], 0, e[2], 0});
    return f;
}

// Records every question and answers them from a list (then "no").
class RecordedQuestions : public Questions {
public:
    explicit RecordedQuestions(std::vector<bool> answers = {}) : answers_(std::move(answers)) {}
    // Answers are used up from the front: with {true} the first question gets a yes and a second
    // one a no. An object built without answers declines every question.
    bool ask(Question question, const Message& text) override
    {
        asked.push_back(question);
        texts.push_back(text);
        if (answers_.empty())
            return false;
        const bool a = answers_.front();
        answers_.erase(answers_.begin());
        return a;
    }
    std::vector<Question> asked;
    std::vector<Message> texts;

private:
    std::vector<bool> answers_;
};

// "Menu" (room 5), "AB" (room 3), "\x80\x81" (room 3) at 0x20, then the end mark.
const QByteArray kArea = bytesOf({'M', 'e', 'n', 'u', 0, 'A', 'B', 0, 0, 0x80, 0x81, 0, 0x20, 0, 0, 0});
// The strings start at 0x20, 0x25 and 0x29 in slots of 5, 4 and 3 bytes, zeros included. These 12
// bytes are what a write gives back; the four after them bring the area to 16 bytes and its end to
// 0x30.
constexpr int kStart = 0x20;

// Each test gets a new fixture, and with it a new session and folder. Cases inside one test share
// them, so what one case leaves in the list or on disk is still there for the next.
class StringActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QByteArray bytes(0x40, '\xEE');
        bytes.replace(kStart, kArea.size(), kArea);
        image = test::writeFile(dir, QStringLiteral("img.bin"), bytes);
        // Phone codes 0x80 and 0x81 stand for 0xC0 and 0xC1, which are А and Б in Windows-1251.
        // That is why the third slot reads as АБ.
        session.LoadedTranslationTable =
            TranslationTable::fromEntries({{0x80, 0xC0, kBothWays}, {0x81, 0xC1, kBothWays}});
    }

    // Over unwritten edits this read comes back cancelled, because the fixture's questions have no
    // answers prepared and decline.
    ReadStringsOutcome read(std::int64_t start = kStart, std::int64_t end = kStart + kArea.size())
    {
        return readStrings(session, {image, start, end}, questions);
    }

    QStringList texts() const
    {
        QStringList out;
        for (const StringRecord& r : session.strings.records())
            out.append(r.DATA1);
        return out;
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    QString image;
    StringSession session;
    RecordedQuestions questions;
};

TEST_F(StringActions, ReadFillsTheListThroughTheTable)
{
    struct Case {
        const char* name;
        std::int64_t start;
        std::int64_t end;
        QStringList texts;
        qsizetype bytesRead;
    };
    // bytesRead counts the bytes taken from the image, not those used by strings. From 0x25 with
    // an end far past the file it is 0x40 - 0x25 = 27, though the list stops at the end mark. A
    // range with no bytes in the image still succeeds, with an empty list.
    const Case cases[] = {
        {"the whole table up to the end mark", kStart, kStart + kArea.size(), {"Menu", "AB", "АБ"}, kArea.size()},
        {"an end inside the second slot", kStart, kStart + 6, {"Menu", "A"}, 6},
        {"an end past the image", kStart + 5, 0x7FFFFFFF, {"AB", "АБ"}, 0x40 - kStart - 5},
        {"an end not above the start", kStart, kStart, {}, 0},
        {"a start past the image", 0x1000, 0x2000, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadStringsOutcome out = read(c.start, c.end);
        EXPECT_TRUE(out.done());
        EXPECT_EQ(texts(), c.texts);
        EXPECT_EQ(out.rows, c.texts.size());
        EXPECT_EQ(out.bytesRead, c.bytesRead);
        EXPECT_EQ(session.StringTableOffset, c.start);
        // The end is kept as it was asked for, even past the image: 0x7FFFFFFF stays, and just
        // fits the 32-bit field.
        EXPECT_EQ(session.StringTableEnd, static_cast<std::int32_t>(c.end));
        EXPECT_EQ(session.LoadedImage.path(), image);
        EXPECT_EQ(QString::fromUtf8(out.message.source()),
                  c.bytesRead == 0 ? QStringLiteral("Файл прошивки %1 не содержит байтов по адресу таблицы строк %2")
                                   : QStringLiteral("Прочитано строк: %1 (%2 байт с адреса %3)"));
    }
    EXPECT_TRUE(questions.asked.empty());
}

TEST_F(StringActions, ReadOfAnImageThatCannotBeOpenedChangesNothing)
{
    ASSERT_TRUE(read().done());
    // The second path is a folder: it exists, yet cannot be opened as an image.
    for (const QString& missing : {path("gone.bin"), dir.path()}) {
        SCOPED_TRACE(missing.toStdString());
        const ReadStringsOutcome out = readStrings(session, {missing, 0, 0x10}, questions);
        EXPECT_TRUE(out.refused());
        EXPECT_FALSE(out.imageError.text.isEmpty());
        EXPECT_EQ(out.message.args().value(0), missing);
        EXPECT_EQ(texts(), (QStringList{"Menu", "AB", "АБ"}));
        EXPECT_EQ(session.StringTableOffset, kStart);
        EXPECT_EQ(session.LoadedImage.path(), image);
    }
}

// The part of the area the image holds is read only up to the limit given:
// past it the read is refused and the list stays as it was.
TEST_F(StringActions, AnAreaLargerThanTheLimitIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(read().done());
    // 0x40 - 0x20 leaves 32 bytes. A limit of 31 refuses the read and a limit of 32 lets it
    // through, so an area exactly as large as the limit is still allowed.
    const std::int64_t held = 0x40 - kStart; // the image ends before the end asked for
    ReadStringsRequest request{image, kStart, 0x7FFFFFFF};
    request.maxAreaBytes = held - 1;
    const ReadStringsOutcome refused = readStrings(session, request, questions);
    EXPECT_TRUE(refused.refused());
    EXPECT_TRUE(refused.areaTooLarge);
    EXPECT_EQ(refused.message.args().value(2), QString::number(held));
    EXPECT_EQ(refused.message.args().value(3), QString::number(held - 1));
    EXPECT_EQ(texts(), (QStringList{"Menu", "AB", "АБ"}));
    EXPECT_EQ(session.StringTableEnd, kStart + kArea.size());

    request.maxAreaBytes = held;
    const ReadStringsOutcome done = readStrings(session, request, questions);
    EXPECT_TRUE(done.done());
    EXPECT_FALSE(done.areaTooLarge);
    EXPECT_EQ(done.bytesRead, held);
    EXPECT_EQ(session.StringTableEnd, 0x7FFFFFFF);
}

// Reading anew drops edits not yet written: only after a "yes".
TEST_F(StringActions, ReadOverUnwrittenEditsAsksFirst)
{
    struct Case {
        const char* name;
        bool edit;
        bool written;
        bool answer;
        bool asked;
        bool reads;
    };
    const Case cases[] = {
        {"no edit", false, false, false, false, true},
        {"an edit, no", true, false, false, true, false},
        {"an edit, yes", true, false, true, true, true},
        {"an edit written", true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.strings.markWritten(); // what the case before left is not asked about
        ASSERT_TRUE(read().done());
        if (c.edit) {
            session.strings.editRow(1, [](StringRecord& r) {
                r.DATA1Bytes = "X";
                r.DATA1 = "X";
            });
        }
        if (c.written) {
            // Writing the S-record file alone counts as written, so the next read has nothing to
            // ask about.
            ASSERT_TRUE(writeStrings(session, {image, {path("w.s3"), false}}).done());
            // writeStrings refuses an S-record file that already exists, so the file is removed to
            // leave its name free.
            QFile::remove(path("w.s3"));
        }
        RecordedQuestions asked({c.answer});
        // The new range covers only the AB slot, 0x25 to 0x29, so the first text tells whether the
        // read took place: AB if it did, Menu if not.
        const ReadStringsOutcome out = readStrings(session, {image, kStart + 5, kStart + 9}, asked);
        EXPECT_EQ(asked.asked.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(asked.asked[0], Question::DropUnwrittenStrings);
        }
        EXPECT_EQ(out.cancelled(), !c.reads);
        EXPECT_EQ(session.StringTableOffset, c.reads ? kStart + 5 : kStart);
        EXPECT_EQ(texts().value(0), c.reads ? QStringLiteral("AB") : QStringLiteral("Menu"));
    }
}

TEST_F(StringActions, TableLoadSaysWhatIsWrongAndNamesEntriesOfCodeZero)
{
    struct Case {
        const char* name;
        QByteArray file; // empty: no file
        TableLoadFailure failure;
        std::size_t zeroEntries;
    };
    // In the second case three entries hold a zero in one code or both, and two of them are
    // expected back. The third has the 12 bytes of a full header but other letters at the front.
    // The fourth announces one entry and holds five of its six bytes.
    const Case cases[] = {
        {"a table", tableFile({{0x80, 0xC0, 1}}), TableLoadFailure::None, 0},
        {"entries of 00", tableFile({{0x00, 0x20, 1}, {0x80, 0xC0, 1}, {0x41, 0x00, 4}, {0x00, 0x00, 1}}),
         TableLoadFailure::None, 2},
        {"another file", QByteArray("XXXX\x02\0\0\0\0\0\0\0", 12), TableLoadFailure::NotATable, 0},
        {"too few entry bytes", tableFile({{0x80, 0xC0, 1}}).chopped(1), TableLoadFailure::NotATable, 0},
        {"no file", {}, TableLoadFailure::CannotOpen, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = c.file.isEmpty() ? path("none.tra") : test::writeFile(dir, QStringLiteral("t.tra"), c.file);
        const TableLoadOutcome out = loadTranslationTable(p);
        EXPECT_EQ(out.failure, c.failure);
        EXPECT_EQ(out.done(), c.failure == TableLoadFailure::None);
        EXPECT_EQ(out.zeroEntries.size(), c.zeroEntries);
        EXPECT_EQ(out.notes.size(), c.zeroEntries > 0 ? 1u : 0u);
        EXPECT_EQ(out.message.args().value(0), p);
        if (out.done()) {
            EXPECT_EQ(out.table.phoneToDesktop(0x80), 0xC0);
        } else {
            EXPECT_TRUE(out.table.isEmpty());
        }
        if (c.failure == TableLoadFailure::CannotOpen) {
            EXPECT_FALSE(out.why.isEmpty());
        }
    }
    const TableLoadOutcome zero = loadTranslationTable(
        test::writeFile(dir, QStringLiteral("z.tra"), tableFile({{0x80, 0xC0, 1}, {0x00, 0x20, 1}})));
    ASSERT_EQ(zero.zeroEntries.size(), 1u);
    // Entries are numbered from 1, so the second in the file is number 2.
    EXPECT_EQ(zero.zeroEntries[0].number, 2);
    EXPECT_EQ(zero.zeroEntries[0].desktop, 0x20);
}

TEST_F(StringActions, WriteGivesTheBlockToTheImageAndTheSRecordFile)
{
    struct Case {
        const char* name;
        bool updateImage;
        bool existingSRecord;
        bool otherImage;
        bool done;
    };
    const Case cases[] = {
        {"both files", true, false, false, true},
        {"the S-record file alone", false, false, false, true},
        {"an S-record file that exists", true, true, false, false},
        {"another image than the one read", true, false, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.strings.markWritten(); // a refused case before leaves its edit
        ASSERT_TRUE(read().done());
        // DATA1Bytes holds the Windows-1251 code 0xC1 for Б. The write turns it into the phone's
        // 0x81 through the loaded table.
        session.strings.editRow(0, [](StringRecord& r) {
            r.DATA1 = QStringLiteral("Б");
            r.DATA1Bytes = "\xC1";
        });
        ASSERT_TRUE(session.strings.hasUnwrittenEdits());
        // The number gives each case file names of its own, so a file made by an earlier case
        // cannot cause a refusal.
        const QString s3 = dir.filePath(QStringLiteral("o%1.s3").arg(n));
        if (c.existingSRecord)
            test::writeFile(dir, QStringLiteral("o%1.s3").arg(n), "keep");
        // The other image has the same bytes under a different name, so it is not its content that
        // gets it refused.
        const QString target =
            c.otherImage ? test::writeFile(dir, QStringLiteral("other%1.bin").arg(n), test::readFile(image)) : image;
        ++n;
        const QByteArray before = test::readFile(target);
        const WriteStringsOutcome out = writeStrings(session, {target, {s3, c.updateImage}});
        EXPECT_EQ(out.done(), c.done);
        EXPECT_EQ(out.offset, static_cast<std::uint32_t>(kStart));
        EXPECT_EQ(out.blockBytes, 12);
        EXPECT_EQ(session.strings.hasUnwrittenEdits(), !c.done);
        if (!c.done) {
            EXPECT_EQ(test::readFile(target), before);
            EXPECT_EQ(test::readFile(s3), c.existingSRecord ? QByteArray("keep") : QByteArray());
            EXPECT_FALSE(out.message.text().isEmpty());
            continue;
        }
        // The shorter text keeps its five-byte slot and the rest is filled with zeros, so AB stays
        // at 0x25 and no later string moves.
        const QByteArray block = bytesOf({0x81, 0, 0, 0, 0, 'A', 'B', 0, 0, 0x80, 0x81, 0});
        QByteArray expected = before;
        if (c.updateImage)
            expected.replace(kStart, block.size(), block);
        EXPECT_EQ(test::readFile(target), expected);
        EXPECT_EQ(out.imageUpdated, c.updateImage);
        EXPECT_EQ(out.written, c.updateImage ? QStringList({s3, image}) : QStringList({s3}));
        // In this S3 record the count 0x11 is 17: 4 address bytes, 12 data bytes and the checksum.
        // The bytes from the count to the last data byte add up to 0x236, and the complement of
        // the low byte 0x36 is 0xC9.
        EXPECT_TRUE(test::readFile(s3).contains("S31100000020810000000041420000808100C9"))
            << test::readFile(s3).toStdString();
        EXPECT_EQ(out.message.args().value(0), QStringLiteral("12"));
        EXPECT_EQ(out.message.args().value(1), QStringLiteral("0x20"));
        test::writeFile(dir, QStringLiteral("img.bin"), before); // the next case reads it as it was
    }
}

TEST_F(StringActions, NothingReadRefusesEveryActionOnTheList)
{
    // Each result is kept as a plain Outcome, as only the refusal and its message are compared.
    // The import is given its bytes, so a missing x.po cannot be the reason it is refused.
    const Outcome outcomes[] = {
        writeStrings(session, {image, {path("x.s3"), true}}),
        importTranslations(session, {path("x.po"), QByteArray("msgid \"a\"\nmsgstr \"b\"\n"), {}}),
        exportTranslations(session, ExportTranslationsRequest{path("x.po"), TranslationFormat::Po, {}, {}, false}),
        requireStrings(session),
    };
    for (const Outcome& out : outcomes) {
        EXPECT_TRUE(out.refused());
        EXPECT_EQ(QString::fromUtf8(out.message.source()),
                  QStringLiteral("Список строк пуст: сначала прочтите таблицу строк."));
    }
    EXPECT_FALSE(QFile::exists(path("x.s3")));
    EXPECT_FALSE(QFile::exists(path("x.po")));
}

QByteArray po(const QByteArray& entries)
{
    // The entry with the empty msgid is the PO header; its charset tells a reader that the
    // Cyrillic in the entries is UTF-8.
    return "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" + entries;
}

TEST_F(StringActions, ImportChecksEveryEntryAndChangesTheListInOneStep)
{
    struct Case {
        const char* name;
        const char* file;
        QByteArray content;
        QStringList texts; // the list afterwards; empty: as read
        int translated;
        int changed;
        const char* reason; // a refusal's words, or nullptr
    };
    // An entry equal to the present text counts as translated but not as changed, so the first
    // case gives 2 and 1. Offset 0x21 fails although "enu" can be read there, because no string
    // starts at it. In the last case the entry for Menu is good, but the check mark in the other
    // one refuses the whole file.
    const Case cases[] = {
        {"a PO file",
         "t.po",
         po("msgctxt \"0x20\"\nmsgid \"Menu\"\nmsgstr \"БА\"\n\nmsgctxt \"0x25\"\nmsgid \"AB\"\nmsgstr \"AB\"\n"),
         {"БА", "AB", "АБ"},
         2,
         1,
         nullptr},
        {"a CSV file by its name",
         "t.csv",
         "offset,max bytes,text,translation\r\n0x25,3,AB,Z\r\n",
         {"Menu", "Z", "АБ"},
         1,
         1,
         nullptr},
        {"a fuzzy entry", "f.po", po("#, fuzzy\nmsgctxt \"0x20\"\nmsgid \"Menu\"\nmsgstr \"x\"\n"), {}, 0, 0, nullptr},
        {"too long",
         "l.po",
         po("msgctxt \"0x25\"\nmsgid \"AB\"\nmsgstr \"ABCD\"\n"),
         {},
         0,
         0,
         "перевод занимает 4 байт, а в строке помещается не больше 3"},
        {"not the offset of a string",
         "o.po",
         po("msgctxt \"0x21\"\nmsgid \"enu\"\nmsgstr \"x\"\n"),
         {},
         0,
         0,
         "ни одна строка таблицы 0x20-0x30 не равна \"enu\""},
        {"a good entry beside a bad one",
         "g.po",
         po("msgctxt \"0x20\"\nmsgid \"Menu\"\nmsgstr \"x\"\n\nmsgctxt \"0x29\"\nmsgid \"АБ\"\nmsgstr \"✓\"\n"),
         {},
         0,
         0,
         "нет кода в Windows-1251"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(read().done());
        const QStringList before = texts();
        // Counted after the read, so the difference checked below is the import's own: one step
        // when a row changed, none otherwise.
        const std::size_t steps = session.strings.history()->undoCount();
        const QString file = test::writeFile(dir, QString::fromLatin1(c.file), c.content);
        const ImportTranslationsOutcome out = importTranslations(session, {file, std::nullopt, {}});
        EXPECT_EQ(out.refused(), c.reason != nullptr);
        EXPECT_EQ(texts(), c.texts.isEmpty() ? before : c.texts);
        EXPECT_EQ(out.translated, c.translated);
        EXPECT_EQ(out.changed, c.changed);
        EXPECT_EQ(out.rows, 3);
        EXPECT_EQ(session.strings.history()->undoCount(), steps + (c.changed > 0 ? 1 : 0));
        if (c.reason) {
            EXPECT_TRUE(out.details.join('\n').contains(QString::fromUtf8(c.reason)))
                << out.details.join('\n').toStdString();
            EXPECT_TRUE(out.reason.startsWith(file)) << out.reason.toStdString();
            EXPECT_TRUE(out.message.text().contains(out.reason));
        }
        if (c.changed > 0) {
            EXPECT_TRUE(session.strings.hasUnwrittenEdits());
            // The undo also lets the next case read without a question, which the fixture would
            // decline.
            ASSERT_TRUE(session.strings.history()->undo());
            EXPECT_EQ(texts(), before);
        }
    }
    // The fuzzy entry is counted and noted.
    ASSERT_TRUE(read().done());
    const ImportTranslationsOutcome fuzzy = importTranslations(
        session, {path("f.po"), po("#, fuzzy\nmsgctxt \"0x20\"\nmsgid \"Menu\"\nmsgstr \"x\"\n"), {}});
    EXPECT_EQ(fuzzy.fuzzySkipped, 1);
    EXPECT_EQ(fuzzy.fuzzyNote.args(), QStringList{QStringLiteral("1")});
}

TEST_F(StringActions, ImportTakesGivenBytesOrReadsTheFile)
{
    ASSERT_TRUE(read().done());
    // Bytes given (standard input) are taken as they are: the name is not opened.
    ImportTranslationsOutcome out = importTranslations(
        session, {QStringLiteral("-"), po("msgctxt \"0x25\"\nmsgid \"AB\"\nmsgstr \"BA\"\n"), TranslationFormat::Po});
    EXPECT_TRUE(out.done());
    EXPECT_EQ(texts().value(1), QStringLiteral("BA"));
    // CSV named by the request, whatever the file's name says.
    out = importTranslations(
        session, {QStringLiteral("-"), "offset;max bytes;text;translation\n0x25;2;BA;CD\n", TranslationFormat::Csv});
    // The text column says BA because the import before it changed AB to that. The max bytes
    // column says 2 where the CSV case of the test above has 3 for the same string, and the file
    // is accepted all the same.
    EXPECT_TRUE(out.done());
    EXPECT_EQ(texts().value(1), QStringLiteral("CD"));

    out = importTranslations(session, {path("none.po"), std::nullopt, {}});
    EXPECT_TRUE(out.refused());
    EXPECT_TRUE(out.fileUnread);
    EXPECT_FALSE(out.fileError.text.isEmpty());
    EXPECT_EQ(texts().value(1), QStringLiteral("CD"));
}

TEST_F(StringActions, ExportWritesTheRowsAsTheyStand)
{
    ASSERT_TRUE(read().done());
    // 0x04 is the character gettext puts between context and text in compiled catalogs, so a
    // string that holds it could be taken for such a pair. The PO export lists the row in
    // separatorAt and adds a note; the CSV export reports nothing.
    session.strings.editRow(1, [](StringRecord& r) {
        r.DATA1 = QStringLiteral("X\x04");
        r.DATA1Bytes = "X\x04";
    });
    struct Case {
        const char* name;
        QString file;
        TranslationFormat format;
        bool replace;
        const char* contains;
        bool done;
    };
    const QString existing = test::writeFile(dir, QStringLiteral("old.po"), "old");
    // The refused case has to come before the replacing one, since it expects to find "old"
    // untouched. For 0x25 the expected PO text has msgid right after the reference, with no
    // msgctxt line between them. The CSV row gives 2 bytes for the three-byte slot at 0x29, as one
    // is kept for the closing zero.
    const Case cases[] = {
        {"PO by its name", path("s.po"), TranslationFormat::ByExtension, false, "#: 0x25\nmsgid", true},
        {"CSV by its name", path("s.csv"), TranslationFormat::ByExtension, false, "0x29,2,АБ,\r\n", true},
        {"CSV asked for", path("s.txt"), TranslationFormat::Csv, false, "offset,max bytes,text,translation", true},
        {"no file: only the content", QString(), TranslationFormat::Po, false, "X-Orvane-Table: 0x20-0x30", true},
        {"an existing file", existing, TranslationFormat::Po, false, nullptr, false},
        {"an existing file replaced", existing, TranslationFormat::Po, true, "\"Language: uk\\n\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExportTranslationsRequest request;
        request.path = c.file;
        request.format = c.format;
        request.replace = c.replace;
        request.language = QStringLiteral("uk");
        const ExportTranslationsOutcome out = exportTranslations(session, request);
        EXPECT_EQ(out.done(), c.done);
        if (!c.done) {
            EXPECT_EQ(out.created.result, CreateResult::CreateFailed);
            EXPECT_EQ(test::readFile(c.file), QByteArray("old"));
            continue;
        }
        EXPECT_EQ(out.rows, 3);
        EXPECT_TRUE(QString::fromUtf8(out.content).contains(QString::fromUtf8(c.contains)))
            << out.content.toStdString();
        // With an empty path the content is built but nothing is written, so no file is listed.
        EXPECT_EQ(out.written, c.file.isEmpty() ? QStringList() : QStringList{c.file});
        if (!c.file.isEmpty()) {
            EXPECT_EQ(test::readFile(c.file), out.content);
        }
        const bool po = !out.content.startsWith("offset");
        EXPECT_EQ(out.separatorAt, po ? QStringList{QStringLiteral("0x25")} : QStringList());
        EXPECT_EQ(out.notes.size(), po ? 1u : 0u);
    }
}

TEST_F(StringActions, TableFileHasTheReadingDirection)
{
    // 0x90 belongs to desktop code 0xC6 only on the way to the phone. In the reading direction it
    // has no mapping and keeps its own Windows-1251 letter, so the exported line is 90=ђ and not
    // 90=Ж.
    const TranslationTable table =
        TranslationTable::fromEntries({{0x80, 0xC0, kBothWays}, {0x90, 0xC6, kDesktopToPhoneOnly}});
    const ExportOutcome out = exportTableFile(table, path("t.tbl"));
    ASSERT_TRUE(out.done());
    const QStringList lines = QString::fromUtf8(test::readFile(path("t.tbl"))).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(QStringLiteral("80=А")));
    EXPECT_TRUE(lines.contains(QStringLiteral("90=ђ")));
    // The file now exists: without the last argument the export does not go through, and with true
    // it replaces the file.
    EXPECT_FALSE(exportTableFile(table, path("t.tbl")).done());
    EXPECT_TRUE(exportTableFile(table, path("t.tbl"), true).done());
    EXPECT_EQ(exportTableFile(table, QString()).content, out.content);
}

} // namespace
} // namespace orvane::ops
