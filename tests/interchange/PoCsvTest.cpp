/*
 * Checks the text formats that carry translations in and out. Texts go through po::write or
 * csv::write and back through the matching read, which has to return the same fields, and
 * hand-made inputs fix what the readers accept and refuse. Malformed input is judged by the line
 * reported and a piece of the English message, so those tests put the English texts in place
 * first. The character table writer is checked on its output alone, and msgfmt, where installed,
 * gives an outside opinion on the PO files.
 */
#include "interchange/Csv.h"
#include "interchange/Po.h"
#include "interchange/TableFile.h"

#include "support/EnglishTexts.h"
#include "support/TempDir.h"
#include "tool/ToolProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

QString everyCharacter()
{
    // Every code unit up to U+00FF and some Cyrillic, the quote and the backslash included.
    QString s;
    // Starts at 1, so U+0000 is left out, while tab, line feed, carriage return and the controls
    // U+0080 to U+009F are in.
    for (char16_t c = 1; c < 0x100; ++c)
        s.append(QChar(c));
    s += QStringLiteral("Привет, мир! Ёё");
    return s;
}

TEST(PoFile, EveryCharacterSurvivesWritingAndReading)
{
    po::Entry e;
    e.context = QStringLiteral("0x227670");
    e.id = everyCharacter();
    e.translation = QStringLiteral("line 1\nline 2\n\"quoted\" \\ back");
    e.extractedComments = {QStringLiteral("max 300 bytes")};
    // An empty id without a context is how PO marks the header. With its context this entry is an
    // ordinary one and has to come back as the second, not be taken for the header.
    po::Entry empty;
    empty.context = QStringLiteral("0x22767F");
    const QByteArray text =
        po::write({{QStringLiteral("Content-Type"), QStringLiteral("text/plain; charset=UTF-8")}}, {e, empty});
    const po::ReadResult r = po::read(text);
    ASSERT_TRUE(r.ok) << r.errorLine << ": " << r.error.toStdString();
    EXPECT_TRUE(r.header.contains(QStringLiteral("charset=UTF-8")));
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].context, e.context);
    EXPECT_EQ(r.entries[0].id, e.id);
    EXPECT_EQ(r.entries[0].translation, e.translation);
    EXPECT_EQ(r.entries[0].extractedComments, e.extractedComments);
    EXPECT_EQ(r.entries[1].id, QString());
    // An entry's line is that of its first keyword.
    const QList<QByteArray> lines = text.split('\n');
    // Lines count from 1, hence the - 1 below; a line of 0 would index before the start of the
    // list.
    ASSERT_GT(r.entries[1].line, 0);
    EXPECT_EQ(lines.at(r.entries[1].line - 1), QByteArray("msgctxt \"0x22767F\""));
}

TEST(PoFile, ReferencesAreWrittenAndRead)
{
    po::Entry e;
    e.id = QStringLiteral("Menu");
    e.references = {QStringLiteral("0x227670")};
    const QByteArray text = po::write({}, {e});
    EXPECT_TRUE(text.contains("\n#: 0x227670\nmsgid \"Menu\"\n")) << text.toStdString();
    // Several references on one line or on several, as gettext's tools write them.
    const po::ReadResult r = po::read("#: a.c:1  b.c:2\n#: 0x10\nmsgid \"x\"\nmsgstr \"\"\n");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.entries.size(), 1u);
    // Runs of spaces separate references without making empty ones, and the "#:" lines of one
    // entry add up in file order.
    EXPECT_EQ(r.entries[0].references,
              (QStringList{QStringLiteral("a.c:1"), QStringLiteral("b.c:2"), QStringLiteral("0x10")}));
}

// A text in many slots has many references: they go over several "#:" lines
// of at most 79 columns, as gettext's tools write them, and read back whole.
TEST(PoFile, LongReferenceListsAreWrapped)
{
    po::Entry e;
    e.id = QStringLiteral("OK");
    // toUpper also turns the prefix into "0X", so the replace puts "0x" back. The last value is
    // 0x227670 + 0x1D0 = 0x227840, still six digits, so each reference is 8 characters long.
    for (int i = 0; i < 30; ++i)
        e.references.append(QStringLiteral("0x%1").arg(0x227670 + 16 * i, 0, 16).toUpper().replace(0, 2, "0x"));
    const QByteArray text = po::write({}, {e});
    int referenceLines = 0;
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith("#:"))
            continue;
        ++referenceLines;
        EXPECT_LE(line.size(), 79) << line.toStdString();
        EXPECT_FALSE(line.endsWith(' '));
    }
    // "#:" and eight references with a space before each take 2 + 8 * 9 = 74 columns; a ninth
    // would make 83, past 79. So the lines hold 8, 8, 8 and 6.
    EXPECT_EQ(referenceLines, 4); // 30 references of 8 characters, 8 to a line
    const po::ReadResult r = po::read(text);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].references, e.references);
}

TEST(PoFile, WrittenFilesPassMsgfmtCheck)
{
    const QString msgfmt = test::peer(QStringLiteral("msgfmt"));
    if (msgfmt.isEmpty())
        GTEST_SKIP() << "msgfmt is not installed";
    po::Entry e;
    e.context = QStringLiteral("0x10");
    // gettext keeps U+0004 as its context separator and refuses it in strings.
    e.id = everyCharacter().remove(QChar(4));
    e.translation = QStringLiteral("перевод");
    po::Entry multi;
    multi.context = QStringLiteral("0x20");
    // Both texts end in a line feed because msgfmt reports a pair of which only one does.
    multi.id = QStringLiteral("Call\nlog\n");
    multi.translation = QStringLiteral("Журнал\nвызовов\n");
    QTemporaryDir dir;
    const QString path =
        test::writeFile(dir, QStringLiteral("x.po"),
                        po::write({{QStringLiteral("Content-Type"), QStringLiteral("text/plain; charset=UTF-8")},
                                   {QStringLiteral("Content-Transfer-Encoding"), QStringLiteral("8bit")}},
                                  {e, multi}));
    // The header check is not asked for, as msgfmt would then report the header fields that this
    // file does not set. Without -o the compiled file would land in the working directory.
    const auto r = test::runProgram(msgfmt, {QStringLiteral("--check-format"), QStringLiteral("--check-domain"),
                                             QStringLiteral("-o"), dir.filePath(QStringLiteral("x.mo")), path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST(PoFile, ReadsWhatGettextToolsWrite)
{
    const QByteArray text = "# translator comment\n"
                            "msgid \"\"\n"
                            "msgstr \"Content-Type: text/plain; charset=windows-1251\\n\"\n"
                            "\n"
                            "#. max 5 bytes\n"
                            "#: src/menu.c:10\n"
                            "#, fuzzy, c-format\n"
                            "#| msgid \"old\"\n"
                            "msgctxt \"0x10\"\n"
                            "msgid \"a\\tb\\101\\x42\"\n"
                            "msgstr \"\xcf\xf0\xe8\"\n"
                            "\"\xe2\xe5\xf2\"\n"
                            "\n"
                            "msgid \"one\"\n"
                            "msgid_plural \"many\"\n"
                            "msgstr[0] \"first\"\n"
                            "msgstr[1] \"second\"\n"
                            "\n"
                            "#~ msgid \"obsolete\"\n"
                            "#~ msgstr \"gone\"\n";
    const po::ReadResult r = po::read(text);
    ASSERT_TRUE(r.ok) << r.errorLine << ": " << r.error.toStdString();
    // The header is not an entry, and the obsolete "#~" pair is skipped, which leaves the entry
    // with a context and the plural one.
    ASSERT_EQ(r.entries.size(), 2u);
    // Escapes are resolved on reading: \t is a tab, octal \101 is A and hexadecimal \x42 is B. The
    // old msgid after "#|" does not replace this one.
    EXPECT_EQ(r.entries[0].id, QStringLiteral("a\tbAB"));
    // The bytes are Windows-1251, as the header's charset says, and the two quoted lines join into
    // one string.
    EXPECT_EQ(r.entries[0].translation, QStringLiteral("Привет"));
    EXPECT_TRUE(r.entries[0].fuzzy());
    EXPECT_EQ(r.entries[0].extractedComments, QStringList{QStringLiteral("max 5 bytes")});
    EXPECT_EQ(r.entries[0].line, 9);
    EXPECT_TRUE(r.entries[1].plural);
    // Of the plural forms, msgstr[0] is the one given as the translation.
    EXPECT_EQ(r.entries[1].translation, QStringLiteral("first"));
    EXPECT_FALSE(r.entries[1].context.has_value());
}

// A fuzz finding: a UTF-32 header made a string decode to half a surrogate
// pair, which read as text but could not be written again as it was read.
TEST(PoFile, TextThatDecodesToHalfASurrogatePairIsRefused)
{
    const QByteArray input =
        QByteArray::fromBase64("bXNnaWQgIiIKbXNnc3RyICIiCiJDOnAgdGV4dC9wbGFpbjsgY2hhcnNldD11dGYzMlxuIgoKIy5nY3R4dCAiMHg"
                               "yMjc2NzAiCm1zZ2lkICJBQiIK"
                               "bXNnc3RyICLQkNCRIgojIgojLiBtYSBtYXggsyBieXRlcwptc2djdHh0ICIweDIyNzY3MCIKbXNnaWQgIkFCIgp"
                               "tc2dzdHIgItCQ0JEiCiMiCiMu"
                               "IG1hZXQ9VVRGLTgKIyIKIy4gbWFldD1VVEYtOFxuIgoKIy5zXG4iCgojLnN0ciAieCIK");
    const po::ReadResult r = po::read(input);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QLatin1String("utf32"))) << r.error.toStdString();
}

TEST(PoFile, MalformedFilesNameTheLine)
{
    // The words as the tool prints them.
    const test::EnglishTexts english;
    ASSERT_TRUE(english.installed());
    struct Case {
        QByteArray text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"msgid \"a\"\nmsgstr \"b\n", 2, "no closing quote"},
        {"msgid \"a\"\nmsgstr \"b\" x\n", 2, "after the closing quote"},
        {"msgid \"a\\q\"\nmsgstr \"\"\n", 1, "unknown escape"},
        {"msgid \"a\"\n\n", 1, "without msgstr"},
        {"\"a\"\n", 1, "continues no keyword"},
        {"msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n", 3, "second msgstr"},
        {"msgid \"a\"\nmsgtxt \"b\"\n", 2, "unknown keyword"},
        {"msgid \"\xff\"\nmsgstr \"\"\n", 1, "not valid UTF-8"},
    };
    for (const Case& c : cases) {
        const po::ReadResult r = po::read(c.text);
        EXPECT_FALSE(r.ok) << c.reason;
        EXPECT_EQ(r.errorLine, c.line) << c.reason << ": " << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QLatin1String(c.reason))) << r.error.toStdString();
    }
}

TEST(CsvFile, FollowsRfc4180)
{
    struct Case {
        QString value;
        QByteArray written;
    };
    // Besides separators, quotes and line breaks, spaces at the ends of a value bring quotes. A
    // quote inside is doubled, and an empty value is written as nothing.
    const Case cases[] = {
        {QStringLiteral("plain"), "plain"},
        {QStringLiteral("a,b"), "\"a,b\""},
        {QStringLiteral("say \"hi\""), "\"say \"\"hi\"\"\""},
        {QStringLiteral("two\nlines"), "\"two\nlines\""},
        {QStringLiteral("cr\rhere"), "\"cr\rhere\""},
        {QStringLiteral(" padded "), "\" padded \""},
        {QStringLiteral("Меню"), "Меню"},
        {QString(), ""},
    };
    std::vector<QStringList> records;
    for (const Case& c : cases) {
        EXPECT_EQ(csv::field(c.value), c.written) << c.value.toStdString();
        records.push_back({QStringLiteral("0x1"), c.value, QStringLiteral("end")});
    }
    const QByteArray text = csv::write(records);
    EXPECT_TRUE(text.endsWith("end\r\n"));
    const csv::ReadResult r = csv::read(text);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.records.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(r.records[i].fields, records[i]) << i;
    EXPECT_EQ(r.records[4].line, 6); // the record after the one with a line break inside
}

TEST(CsvFile, LineFeedsAndByteOrderMarkAreAccepted)
{
    // The hex escape ends at the "o" because that is no hex digit; a first column starting with a
    // to f would need the literal split there. In the last record the doubled quote gives one
    // quote, and the trailing comma a second, empty field.
    const csv::ReadResult r = csv::read("\xEF\xBB\xBFoffset,max bytes\n0x10,3\n\"x\"\"\",\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.records.size(), 3u);
    EXPECT_EQ(r.records[0].fields, (QStringList{QStringLiteral("offset"), QStringLiteral("max bytes")}));
    EXPECT_EQ(r.records[2].fields, (QStringList{QStringLiteral("x\""), QString()}));
}

TEST(CsvFile, TheSeparatorIsTakenFromTheFirstLine)
{
    struct Case {
        QByteArray text;
        char separator;
        std::vector<QStringList> records;
    };
    // Only the first line decides: the semicolon in "1;2" comes too late to count. Where that line
    // has no separator, or the text is empty, the answer is the comma.
    const Case cases[] = {
        {"offset,max bytes\r\n1;2,3\r\n", ',', {{"offset", "max bytes"}, {"1;2", "3"}}},
        {"offset;max bytes\r\n1,5;\"a;b\"\r\n", ';', {{"offset", "max bytes"}, {"1,5", "a;b"}}},
        {"\xEF\xBB\xBF\"a,b\";c\n", ';', {{"a,b", "c"}}}, // a quoted comma does not count
        {"single\n", ',', {{"single"}}},
        {"", ',', {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csv::separatorOf(c.text), c.separator) << c.text.toStdString();
        const csv::ReadResult r = csv::read(c.text, csv::separatorOf(c.text));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_EQ(r.records.size(), c.records.size()) << c.text.toStdString();
        for (std::size_t i = 0; i < c.records.size(); ++i)
            EXPECT_EQ(r.records[i].fields, c.records[i]) << c.text.toStdString();
    }
}

TEST(CsvFile, MalformedRecordsNameTheLine)
{
    // The words as the tool prints them.
    const test::EnglishTexts english;
    ASSERT_TRUE(english.installed());
    struct Case {
        QByteArray text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"a,b\r\n\"open,\r\nmore", 2, "no closing quote"},
        {"a,\"b\"c\r\n", 1, "after the closing quote"},
        {"a\r\nb\"c\r\n", 2, "quote inside"},
        {"a,\xff\r\n", 1, "not valid UTF-8"},
    };
    for (const Case& c : cases) {
        const csv::ReadResult r = csv::read(c.text);
        EXPECT_FALSE(r.ok) << c.reason;
        EXPECT_EQ(r.errorLine, c.line) << c.reason;
        EXPECT_TRUE(r.error.contains(QLatin1String(c.reason))) << r.error.toStdString();
    }
}

TEST(TableFileText, PrintableCharactersOfEveryPhoneCode)
{
    std::array<std::uint8_t, 256> desktop{};
    // The counter is an int because a byte could never reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c)
        desktop[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
    // Code C0 keeps its own value, so two codes now give the same letter, and each has to get its
    // line.
    desktop[0x80] = 0xC0; // А
    desktop[0x41] = 0x0A; // a control code gets no line
    const QString text = QString::fromUtf8(tableFileText(desktop));
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("80=А")));
    EXPECT_TRUE(lines.contains(QStringLiteral("C0=А")));
    EXPECT_TRUE(lines.contains(QStringLiteral("20= ")));
    EXPECT_TRUE(lines.contains(QStringLiteral("3D==")));
    EXPECT_TRUE(lines.contains(QStringLiteral("FF=я")));
    for (const QString& line : lines) {
        // Two hex digits, the equals sign and one character. The place of the sign is fixed, so
        // the character "=" needs no escape and its line is "3D==".
        EXPECT_EQ(line.size(), 4) << line.toStdString();
        const int code = line.left(2).toInt(nullptr, 16);
        // Codes below 0x20 still map to themselves, which are control characters, so none of them
        // may have a line.
        EXPECT_GE(code, 0x20) << line.toStdString();
        EXPECT_NE(code, 0x41);
        EXPECT_NE(code, 0x7F);
        EXPECT_NE(code, 0x98); // undefined in Windows-1251
    }
}

} // namespace
