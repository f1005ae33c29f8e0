/*
 * Runs the orvane-tool commands for strings, translation tables and S-records against a small
 * made-up firmware image, and judges them by exit code, output and the bytes left in the files.
 * SetUp lays out five strings and a table in a temporary folder; a typical test exports them to PO
 * or CSV, edits the text, imports it again and compares slots by the offsets SetUp recorded. An
 * import rewrites the image in place unless --no-image is given, so later steps of a test see its
 * result. It also refuses an S-record name that exists, so repeated imports need new names. Tests
 * that need gettext or translate-toolkit skip themselves where those are not installed.
 */
#include "interchange/Csv.h"
#include "interchange/Po.h"
#include "support/TempDir.h"
#include "tool/ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// The helpers below pass neither --start nor --end, so these two values must stay equal to the
// tool's defaults; the note expected for l.csv quotes them as the range 0x227670-0x229A30.
constexpr std::uint32_t kStart = 0x227670; // the editor's default table offsets
constexpr std::uint32_t kEnd = 0x229A30;

// A translation table file with 6-byte entries (phone, -, desktop, -, direction, -).
QByteArray tableFile(const std::vector<std::array<std::uint8_t, 3>>& entries)
{
    // The header is 12 bytes: the four letters, two single bytes, a two-byte entry count and four
    // zeros.
    QByteArray b("TMBK");
    b += '\x02';
    // Appended as a char: a string literal "\0" would count as empty and add nothing, moving every
    // later field by one byte.
    b += '\0';
    // The count goes low byte first, so five entries are stored as 05 00.
    b += static_cast<char>(entries.size() & 0xFF);
    b += static_cast<char>(entries.size() >> 8);
    b += QByteArray(4, '\0');
    for (const auto& e : entries) {
        b += static_cast<char>(e[0]);
        b += '\0';
        b += static_cast<char>(e[1]);
        b += '\0';
        // Direction 1 maps both ways, 2 only when text is written to the phone, 4 only when it is
        // read, and 0 leaves the entry unused.
        b += static_cast<char>(e[2]);
        b += '\0';
    }
    return b;
}

// Phone codes 80-82 are А, Б, В both ways. Ж (0xC6) is written as phone code 90,
// which reads back as ђ (desktop 0x90), so Ж cannot go through the table; phone
// code 91 reads as З and is never written.
const QByteArray kTable =
    tableFile({{0x80, 0xC0, 1}, {0x81, 0xC1, 1}, {0x82, 0xC2, 1}, {0x90, 0xC6, 2}, {0x91, 0xC7, 4}});

// One string as the image holds it: its bytes in phone codes, then zeros up to the next string.
// zeros must be at least 1, since the first of them ends the string; the others are spare room a
// longer translation may take.
struct Slot {
    QByteArray phoneText;
    int zeros;
};
// Laid end to end from kStart these begin at 0x227670, 0x227675, 0x227680, 0x227685 and 0x227693.
// Tests below spell those offsets out in their PO and CSV texts, so changing a length or a zero
// count here means changing them too. The set covers a line break, mapped phone codes, and the
// comma and quotes that CSV and PO must escape.
const Slot kSlots[] = {
    {"Menu", 1}, {"Call\nlog", 3}, {"\x80\x81\x82", 2}, {"Settings, \"x\"", 1}, {"AB", 2},
};

// googletest makes a new fixture object for each test, so every test starts from its own folder
// and an unedited image, and what one import writes cannot reach another test.
class ToolStrings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The filler reaches 0x100 bytes past kEnd, so the whole default range lies inside the
        // image.
        QByteArray img(kEnd + 0x100, '\xFF');
        qsizetype p = kStart;
        for (const Slot& s : kSlots) {
            // Taken before p moves on, so offsets[i] is the first byte of kSlots[i].
            offsets.push_back(static_cast<std::uint32_t>(p));
            // Replaces as many bytes as it puts in, so the image keeps its size and nothing behind
            // the slot moves.
            img.replace(p, s.phoneText.size(), s.phoneText);
            p += s.phoneText.size();
            img.replace(p, s.zeros, QByteArray(s.zeros, '\0'));
            p += s.zeros;
        }
        // A lone space and zeros follow the last slot. The exports do not list it as a string, and
        // a test checks that an import leaves these four bytes alone. The explicit length 4 is
        // needed because the literal contains zeros.
        img.replace(p, 4, QByteArray(" \0\0\0", 4));
        // First offset past the last slot: 0x227693 plus 2 letters and 2 zeros gives 0x227697.
        tableEnd = static_cast<std::uint32_t>(p);
        image = writeFile(dir, QStringLiteral("img.bin"), img);
        table = writeFile(dir, QStringLiteral("t.tra"), kTable);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    ProcessResult exportStrings(const QString& out, const QStringList& more = {})
    {
        return runTool(QStringList{QStringLiteral("export-strings"), image, QStringLiteral("-o"), out,
                                   QStringLiteral("--table"), table} +
                       more);
    }
    // Works on the fixture's own image, so a successful call changes the file that later reads of
    // `image` return, unless `more` holds --no-image.
    ProcessResult importStrings(const QString& in, const QString& srec, const QStringList& more = {})
    {
        return runTool(QStringList{QStringLiteral("import-strings"), image, in, QStringLiteral("--srec"), srec,
                                   QStringLiteral("--table"), table} +
                       more);
    }

    // Removes the folder and all files in it when the fixture is destroyed.
    QTemporaryDir dir;
    QString image, table;
    // Runs parallel to kSlots, one start offset per slot in the same order.
    std::vector<std::uint32_t> offsets;
    std::uint32_t tableEnd = 0;
};

// Checks the default PO form against the slots one by one: no context, the offset as the
// reference, the text decoded through the table, an empty translation and the room in bytes as a
// comment.
TEST_F(ToolStrings, PoHasOneEntryPerTextAndPassesMsgfmt)
{
    const ProcessResult r = exportStrings(path(QStringLiteral("s.po")));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const po::ReadResult po = po::read(readFile(path(QStringLiteral("s.po"))));
    ASSERT_TRUE(po.ok) << po.error.toStdString();
    const QString texts[] = {QStringLiteral("Menu"), QStringLiteral("Call\nlog"), QStringLiteral("АБВ"),
                             QStringLiteral("Settings, \"x\""), QStringLiteral("AB")};
    // Has to stop the test on a mismatch, because the loop indexes texts, offsets and kSlots by
    // the entry's number.
    ASSERT_EQ(po.entries.size(), std::size(kSlots));
    for (std::size_t i = 0; i < po.entries.size(); ++i) {
        const po::Entry& e = po.entries[i];
        EXPECT_FALSE(e.context.has_value());
        // toUpper is meant for the hex digits but turns the prefix into 0X as well, so the prefix
        // is put back afterwards.
        EXPECT_EQ(e.references, QStringList{QStringLiteral("0x%1")
                                                .arg(offsets[i], 0, 16)
                                                .toUpper()
                                                .replace(QStringLiteral("0X"), QStringLiteral("0x"))});
        EXPECT_EQ(e.id, texts[i]);
        EXPECT_TRUE(e.translation.isEmpty());
        // One zero must remain to end the string, hence the minus 1: "Call\nlog" has 8 bytes and 3
        // zeros, which leaves room for 10.
        const int max = static_cast<int>(kSlots[i].phoneText.size()) + kSlots[i].zeros - 1;
        EXPECT_EQ(e.extractedComments, QStringList{QStringLiteral("max %1 bytes").arg(max)});
    }
    const QString msgfmt = peer(QStringLiteral("msgfmt"));
    // The checks above have run by now; only the part that needs msgfmt is skipped.
    if (msgfmt.isEmpty())
        GTEST_SKIP() << "msgfmt is not installed";
    const ProcessResult check = runProgram(msgfmt, {QStringLiteral("--check"), QStringLiteral("-o"),
                                                    path(QStringLiteral("s.mo")), path(QStringLiteral("s.po"))});
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    EXPECT_TRUE(check.err.isEmpty()) << check.err.toStdString(); // not even a warning
}

TEST_F(ToolStrings, CsvHasAHeaderRowAndOneRecordPerSlot)
{
    const ProcessResult r = exportStrings(path(QStringLiteral("s.csv")));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray text = readFile(path(QStringLiteral("s.csv")));
    EXPECT_TRUE(text.startsWith("offset,max bytes,text,translation\r\n"));
    const csv::ReadResult csv = csv::read(text);
    ASSERT_TRUE(csv.ok);
    // One more than the slots for the header row, so record i + 1 belongs to kSlots[i]. The line
    // break inside "Call\nlog" must not split its record in two.
    ASSERT_EQ(csv.records.size(), std::size(kSlots) + 1);
    EXPECT_EQ(csv.records[2].fields,
              (QStringList{QStringLiteral("0x227675"), QStringLiteral("10"), QStringLiteral("Call\nlog"), QString()}));
    // The comma and the quotes of this text come back intact only if the field was quoted and its
    // inner quotes doubled.
    EXPECT_EQ(csv.records[4].fields[2], QStringLiteral("Settings, \"x\""));
}

// An export has empty translations throughout, so importing it as it is must write back the very
// same bytes, from PO and from CSV alike.
TEST_F(ToolStrings, UnchangedImportLeavesTheImageByteIdentical)
{
    const QByteArray before = sha256Of(image);
    for (const char* name : {"u.po", "u.csv"}) {
        ASSERT_EQ(exportStrings(path(QLatin1String(name))).exitCode, 0);
        const QString srec = path(QStringLiteral("%1.s3").arg(QLatin1String(name)));
        const ProcessResult r = importStrings(path(QLatin1String(name)), srec);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(sha256Of(image), before) << name;
        if (!peer(QStringLiteral("srec_cat")).isEmpty()) {
            // srec_cat reads the S-records independently of the tool. They must cover the whole
            // table from kStart to tableEnd even though no string was translated.
            EXPECT_EQ(srecCatBytes(srec, kStart, tableEnd, srec + QStringLiteral(".bin")),
                      readFile(image).mid(kStart, tableEnd - kStart))
                << name;
        }
    }
}

// Covers a translation shorter than the original and one that fills its slot to the last usable
// byte, and checks that neighbouring bytes stay where they were.
TEST_F(ToolStrings, TranslationsGoIntoTheirSlotsThroughTheTable)
{
    ASSERT_EQ(exportStrings(path(QStringLiteral("s.po"))).exitCode, 0);
    QByteArray po = readFile(path(QStringLiteral("s.po")));
    // Replacing a pattern that is not there does nothing and reports nothing; a change in the
    // export's layout would therefore show up only in the byte checks below.
    po.replace("msgid \"Menu\"\nmsgstr \"\"", "msgid \"Menu\"\nmsgstr \"БА\"");
    po.replace("msgid \"AB\"\nmsgstr \"\"", "msgid \"AB\"\nmsgstr \"X\\nY\"");
    writeFile(dir, QStringLiteral("t.po"), po);
    const ProcessResult r = importStrings(path(QStringLiteral("t.po")), path(QStringLiteral("t.s3")));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray after = readFile(image);
    // Б is desktop C1 and phone 81, А is C0 and 80, so "БА" becomes 81 80. The remaining three
    // bytes of the five-byte slot must be zero, or the end of "Menu" would still stand there.
    EXPECT_EQ(after.mid(offsets[0], 5), QByteArray("\x81\x80\0\0\0", 5)); // shorter: zeros up to the slot's end
    EXPECT_EQ(after.mid(offsets[1], 5), QByteArray("Call\n"));            // the next slot has not moved
    // Three bytes in a slot of four: the longest text that still leaves its ending zero.
    EXPECT_EQ(after.mid(offsets[4], 4), QByteArray("X\nY\0", 4));
    EXPECT_EQ(after.mid(tableEnd, 4), QByteArray(" \0\0\0", 4));
    const ProcessResult v = runTool({QStringLiteral("verify"), path(QStringLiteral("t.s3")), image});
    EXPECT_EQ(v.exitCode, 0) << v.err.toStdString();
}

// A file of the earlier form (msgctxt the offset) goes into the build it was
// made from as before, and as the file keyed by the text does.
TEST_F(ToolStrings, OffsetContextFilesImportAsBefore)
{
    const QByteArray original = readFile(image);
    std::vector<QByteArray> results;
    for (const QStringList& form : {QStringList{}, QStringList{QStringLiteral("--offset-contexts")}}) {
        // Writes the untouched image back under the same name, so the second form does not import
        // over the result of the first.
        writeFile(dir, QStringLiteral("img.bin"), original);
        const QString name = form.isEmpty() ? QStringLiteral("text.po") : QStringLiteral("offsets.po");
        ASSERT_EQ(exportStrings(path(name), form).exitCode, 0);
        QByteArray po = readFile(path(name));
        // The offset form gives every slot its own msgctxt, and the default form has none at all.
        EXPECT_EQ(po.count("msgctxt"), form.isEmpty() ? 0 : qsizetype(std::size(kSlots))) << name.toStdString();
        po.replace("msgid \"Menu\"\nmsgstr \"\"", "msgid \"Menu\"\nmsgstr \"БА\"");
        po.replace("msgid \"AB\"\nmsgstr \"\"", "msgid \"AB\"\nmsgstr \"X\\nY\"");
        writeFile(dir, name, po);
        const ProcessResult r = importStrings(path(name), path(name + QStringLiteral(".s3")));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith("2 of 5 strings translated;")) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        results.push_back(readFile(image));
    }
    EXPECT_EQ(results[0].mid(offsets[0], 5), QByteArray("\x81\x80\0\0\0", 5));
    EXPECT_EQ(results[0].mid(offsets[4], 4), QByteArray("X\nY\0", 4));
    EXPECT_EQ(results[1], results[0]);
}

// What is left as it is goes as notes to stderr and is counted in the summary;
// the rest is written.
TEST_F(ToolStrings, EntriesLeftAloneAreNotedAndCounted)
{
    // The first row's translation is "БВ" as UTF-8 bytes, which the table turns into 81 82. The
    // second row has no offset, so its text alone can place it; the third has a valid offset, but
    // its text is not the one there.
    writeFile(dir, QStringLiteral("l.csv"),
              "offset,max bytes,text,translation\r\n"
              "0x227670,4,Menu,\xD0\x91\xD0\x92\r\n" // line 2: goes in
              ",4,Gone,x\r\n"                        // line 3: for no string
              "0x227693,2,AC,y\r\n");                // line 4: "AB" there now
    const ProcessResult r = importStrings(path(QStringLiteral("l.csv")), path(QStringLiteral("l.s3")));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(
        r.out.startsWith("1 of 5 strings translated (1 entry for no string, 1 string changed in this build left as it "
                         "is); "))
        << r.out.toStdString();
    const QStringList notes = QString::fromUtf8(r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(notes.size(), 2) << r.err.toStdString();
    EXPECT_TRUE(notes[0].endsWith(QStringLiteral("l.csv:3: no string of the table 0x227670-0x229A30 is \"Gone\"")))
        << notes[0].toStdString();
    EXPECT_TRUE(notes[1].endsWith(QStringLiteral(
        "l.csv:4: the string at 0x227693 is now \"AB\", not \"AC\" (changed in this build; left as it is)")))
        << notes[1].toStdString();
    EXPECT_EQ(readFile(image).mid(offsets[0], 2), QByteArray("\x81\x82"));
    EXPECT_EQ(readFile(image).mid(offsets[4], 2), QByteArray("AB"));
}

// One bad entry holds back the whole import, yet the check goes on to the end so that a translator
// sees all the problems at once. The file mixes entries that must be refused with others that are
// merely left alone.
TEST_F(ToolStrings, ImportIsRefusedAsAWholeListingEveryOffendingEntry)
{
    // Eight entries are counted, since the fuzzy one at the end is not, and five of them are
    // refused: those at 16, 20, 24, 28 and 32. The entry at 4 is good, so an image that stays
    // unchanged shows that it was held back as well.
    const QByteArray po =
        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "msgctxt \"0x227670\"\nmsgid \"Menu\"\nmsgstr \"Good\"\n\n"             // line 4: fine on its own
        "msgctxt \"0x227671\"\nmsgid \"enu\"\nmsgstr \"x\"\n\n"                 // line 8: for no string
        "msgctxt \"0x227675\"\nmsgid \"Call log\"\nmsgstr \"x\"\n\n"            // line 12: changed
        "msgctxt \"0x227680\"\nmsgid \"АБВ\"\nmsgstr \"ВБАВБ\"\n\n"             // line 16: 5 bytes, room for 4
        "msgctxt \"0x227685\"\nmsgid \"Settings, \\\"x\\\"\"\nmsgstr \"☺\"\n\n" // line 20: no Windows-1251 code
        "msgctxt \"0x227693\"\nmsgid \"AB\"\nmsgstr \"И\"\n\n"                  // line 24: written as 00
        "msgctxt \"zzz\"\nmsgid \"AB\"\nmsgstr \"x\"\n\n"                       // line 28: no offset
        "msgctxt \"0x227670\"\nmsgid \"Menu\"\nmsgstr \"Again\"\n\n"            // line 32: a second time
        "#, fuzzy\nmsgctxt \"0x1\"\nmsgid \"draft\"\nmsgstr \"left out\"\n";    // fuzzy: not looked at
    writeFile(dir, QStringLiteral("bad.po"), po);
    // И is written as phone code 00, which would end the string.
    table = writeFile(dir, QStringLiteral("zero.tra"),
                      tableFile({{0x80, 0xC0, 1}, {0x81, 0xC1, 1}, {0x82, 0xC2, 1}, {0x00, 0xC8, 2}}));
    const QByteArray before = sha256Of(image);
    const QString srec = path(QStringLiteral("bad.s3"));
    const ProcessResult r = importStrings(path(QStringLiteral("bad.po")), srec);
    EXPECT_EQ(r.exitCode, 1);
    QStringList lines = QString::fromUtf8(r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Notes about entries left alone may stand among the errors; dropping them leaves the summary
    // and the five refusals, six lines in all.
    lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("orvane-tool: note:")); });
    // Entries for no string and strings changed are no refusal: they are
    // left as they are, and said when the rest goes in.
    ASSERT_EQ(lines.size(), 6) << r.err.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("5 of 8 translations cannot be written; nothing was written")));
    const char* expected[] = {
        "bad.po:16: 0x227680: the translation takes 5 bytes, the slot holds at most 4",
        "bad.po:20: 0x227685: character '☺' (U+263A) has no Windows-1251 code",
        "bad.po:24: 0x227693: character 'И' (U+0418) is written as phone code 00 through the translation table",
        "bad.po:28: 'zzz' is not an offset",
        "bad.po:32: 0x227670 is translated a second time (first on line 4)",
    };
    // lines[0] is the summary, so the refusals start at index 1, in the order of the file.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(lines[i + 1].contains(QString::fromUtf8(expected[i]))) << lines[i + 1].toStdString();
    EXPECT_EQ(sha256Of(image), before);
    // A refused import must not leave an S-record file either, not even an empty one.
    EXPECT_FALSE(QFile::exists(srec));
}

// Sends an export through po2csv and csv2po, as a translator working in a spreadsheet would, and
// imports what comes back.
TEST_F(ToolStrings, TranslateToolkitRoundTripWithoutTemplate)
{
    const QString po2csv = peer(QStringLiteral("po2csv")), csv2po = peer(QStringLiteral("csv2po"));
    if (po2csv.isEmpty() || csv2po.isEmpty())
        GTEST_SKIP() << "translate-toolkit is not installed";
    ASSERT_EQ(exportStrings(path(QStringLiteral("s.po"))).exitCode, 0);
    ProcessResult r = runProgram(po2csv, {path(QStringLiteral("s.po")), path(QStringLiteral("s.csv"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QByteArray csv = readFile(path(QStringLiteral("s.csv")));
    // Stops here if po2csv lays the row out differently; the replacement below would otherwise
    // change nothing and the failure would appear much later.
    ASSERT_TRUE(csv.contains("\"0x227670\",\"Menu\",\"\"")) << csv.toStdString();
    csv.replace("\"0x227670\",\"Menu\",\"\"", "\"0x227670\",\"Menu\",\"БА\"");
    writeFile(dir, QStringLiteral("t.csv"), csv);
    // No template: the offsets come back as references only.
    r = runProgram(csv2po, {path(QStringLiteral("t.csv")), path(QStringLiteral("t.po"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Makes sure the test takes the intended path: without the context, the import has to place
    // the entry by what else it carries.
    ASSERT_FALSE(readFile(path(QStringLiteral("t.po"))).contains("msgctxt \"0x227670\""));
    r = importStrings(path(QStringLiteral("t.po")), path(QStringLiteral("t.s3")));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("1 of 5 strings translated;")) << r.out.toStdString();
    EXPECT_EQ(readFile(image).mid(offsets[0], 5), QByteArray("\x81\x80\0\0\0", 5));
}

// A string slot holds one text, so an entry with plural forms has no single translation to write
// and stops the import, while a fuzzy entry is passed over and counted.
TEST_F(ToolStrings, PluralEntriesAreRefusedAndFuzzyOnesCounted)
{
    const QByteArray head = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    struct Case {
        QByteArray entries;
        int exitCode;
        const char* message; // on stderr when refused, else on stdout
    };
    const Case cases[] = {
        {"msgctxt \"0x227670\"\nmsgid \"Menu\"\nmsgid_plural \"Menus\"\nmsgstr[0] \"БА\"\nmsgstr[1] \"БВ\"\n", 1,
         "plural.po:4: a plural entry"},
        {"#, fuzzy\nmsgctxt \"0x227670\"\nmsgid \"Menu\"\nmsgstr \"БА\"\n\n"
         "#, fuzzy\nmsgctxt \"0x227693\"\nmsgid \"AB\"\nmsgstr \"В\"\n\n"
         "#: 0x227680\nmsgid \"АБВ\"\nmsgstr \"ВБА\"\n",
         0, "1 of 5 strings translated (2 fuzzy entries skipped);"},
    };
    for (const Case& c : cases) {
        // The name is part of the expected message, which reads "plural.po:4".
        const QString name = c.exitCode == 0 ? QStringLiteral("fuzzy.po") : QStringLiteral("plural.po");
        writeFile(dir, name, head + c.entries);
        const QByteArray before = readFile(image);
        const ProcessResult r = importStrings(path(name), path(name + QStringLiteral(".s3")));
        ASSERT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE((c.exitCode == 0 ? r.out : r.err).contains(c.message))
            << r.out.toStdString() << r.err.toStdString();
        if (c.exitCode != 0) {
            EXPECT_EQ(readFile(image), before);
            EXPECT_FALSE(QFile::exists(path(name + QStringLiteral(".s3"))));
        } else {
            // The entry for "Menu" is fuzzy, so its translation must not reach the image; "АБВ" is
            // not, and its "ВБА" is written as 82 81 80.
            EXPECT_EQ(readFile(image).mid(offsets[0], 4), QByteArray("Menu"));
            EXPECT_EQ(readFile(image).mid(offsets[2], 3), QByteArray("\x82\x81\x80"));
        }
    }
}

// A lone - stands for standard input in both commands: for the translations in import-strings and
// for the S-records in verify.
TEST_F(ToolStrings, TranslationsAndSRecordsAreReadFromStandardInput)
{
    const QByteArray po = "msgctxt \"0x227670\"\nmsgid \"Menu\"\nmsgstr \"БА\"\n";
    const QString srec = path(QStringLiteral("in.s3"));
    ProcessResult r = runToolWithInput({QStringLiteral("import-strings"), image, QStringLiteral("-"),
                                        QStringLiteral("--srec"), srec, QStringLiteral("--table"), table},
                                       po);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readFile(image).mid(offsets[0], 2), QByteArray("\x81\x80"));
    r = runToolWithInput({QStringLiteral("verify"), QStringLiteral("-"), image}, readFile(srec));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QByteArray broken = readFile(srec);
    // After "S3" come two digits of length and eight of address, so index 12 is the first digit of
    // the data. Choosing E when the digit is already F guarantees that the record really changes.
    broken[broken.indexOf("S3") + 12] = broken[broken.indexOf("S3") + 12] == 'F' ? 'E' : 'F';
    r = runToolWithInput({QStringLiteral("verify"), QStringLiteral("-"), image}, broken);
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
}

// With --no-image the S-records are the only result. The second import leaves that option out, so
// an unchanged image shows that the existing file name stopped it before any write.
TEST_F(ToolStrings, NoImageAndExistingSRecordFile)
{
    writeFile(dir, QStringLiteral("n.csv"), "offset,max bytes,text,translation\r\n0x227670,4,Menu,БВ\r\n");
    const QByteArray before = sha256Of(image);
    const QString srec = path(QStringLiteral("n.s3"));
    ProcessResult r = importStrings(path(QStringLiteral("n.csv")), srec, {QStringLiteral("--no-image")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(sha256Of(image), before);
    // Length 15 hex is 21 bytes: four of address, sixteen of data and one checksum. The data holds
    // the first two slots: 81 82 for "БВ" with three zeros, then "Call\nlog" with its three.
    EXPECT_TRUE(readFile(srec).contains("S31500227670818200000043616C6C0A6C6F67000000"));
    // The same S-record name again: refused before the image is touched.
    const QByteArray first = readFile(srec);
    r = importStrings(path(QStringLiteral("n.csv")), srec);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("exists")) << r.err.toStdString();
    EXPECT_EQ(sha256Of(image), before);
    EXPECT_EQ(readFile(srec), first);
}

// Separates the two failure codes: 1 when a file or its contents cannot be used, 2 when the
// command line itself is wrong, which also prints the usage.
TEST_F(ToolStrings, ExportRefusals)
{
    // Begins with XXXX where tableFile puts TMBK.
    writeFile(dir, QStringLiteral("notatable.tra"), "XXXX\x02\0\0\0\0\0\0\0");
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // The range from 0x300000 lies past the image, which ends at 0x229B30. An --end of 0x227670
    // equals the default start, so the range would be empty.
    const Case cases[] = {
        {{QStringLiteral("export-strings"), image, QStringLiteral("-o"), path(QStringLiteral("a.po")),
          QStringLiteral("--table"), path(QStringLiteral("missing.tra"))},
         1,
         "cannot open translation table"},
        {{QStringLiteral("export-strings"), image, QStringLiteral("-o"), path(QStringLiteral("b.po")),
          QStringLiteral("--table"), path(QStringLiteral("notatable.tra"))},
         1,
         "is not a translation table"},
        {{QStringLiteral("export-strings"), path(QStringLiteral("missing.bin")), QStringLiteral("-o"),
          path(QStringLiteral("c.po")), QStringLiteral("--table"), table},
         1,
         "cannot open image"},
        {{QStringLiteral("export-strings"), image, QStringLiteral("-o"), path(QStringLiteral("d.po")),
          QStringLiteral("--table"), table, QStringLiteral("--start"), QStringLiteral("0x300000"),
          QStringLiteral("--end"), QStringLiteral("0x300010")},
         1,
         "holds no bytes"},
        {{QStringLiteral("export-strings"), image, QStringLiteral("-o"), path(QStringLiteral("e.po")),
          QStringLiteral("--end"), QStringLiteral("0x227670")},
         2,
         "must lie above the start offset"},
        {{QStringLiteral("export-strings"), image, QStringLiteral("-o"), path(QStringLiteral("f.po")),
          QStringLiteral("--format"), QStringLiteral("xml")},
         2,
         "--format must be po or csv"},
        {{QStringLiteral("export-strings"), image}, 2, "-o OUT is required"},
    };
    for (const Case& c : cases) {
        // Runs in the test's folder, which has no RussianUPLowerS100.tra. The cases without
        // --table must still give code 2, so bad arguments have to be found before the default
        // table is opened.
        const ProcessResult r = runTool(c.args, dir.path());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        if (c.exitCode == 2) {
            EXPECT_TRUE(r.err.contains("usage: orvane-tool export-strings")) << c.message;
        }
    }
    // No refused export may leave an output file behind, not even a partly written one.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.po")}, QDir::Files).size(), 0);
}

// Both the image and the table are found relative to the folder the tool runs in, and -o - sends
// the PO text to standard output.
TEST_F(ToolStrings, DefaultTableIsTakenFromTheWorkingFolder)
{
    writeFile(dir, QStringLiteral("RussianUPLowerS100.tra"), kTable);
    const ProcessResult r = runTool(
        {QStringLiteral("export-strings"), QStringLiteral("img.bin"), QStringLiteral("-o"), QStringLiteral("-")},
        dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("msgid \"АБВ\"")) << r.out.toStdString();
}

// Each line pairs a phone code with the character it reads as, so directions 1 and 4 shape the
// output and direction 2 does not.
TEST_F(ToolStrings, ExportTableWritesTheReadingDirection)
{
    const ProcessResult r =
        runTool({QStringLiteral("export-table"), table, QStringLiteral("-o"), path(QStringLiteral("t.tbl"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines =
        QString::fromUtf8(readFile(path(QStringLiteral("t.tbl")))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("80=А")));
    EXPECT_TRUE(lines.contains(QStringLiteral("82=В")));
    EXPECT_TRUE(lines.contains(QStringLiteral("91=З"))); // a reading-only entry counts
    // Code 90 is therefore read as if unmapped, and desktop 0x90 is ђ in Windows-1251, not the Ж
    // that is written as 90.
    EXPECT_TRUE(lines.contains(QStringLiteral("90=ђ"))); // a writing-only entry does not
    EXPECT_TRUE(lines.contains(QStringLiteral("41=A"))); // unmapped codes stand for themselves
    for (const QString& line : lines)
        EXPECT_FALSE(line.startsWith(QStringLiteral("0A="))) << "a control code has no character";
    // An existing table file is not overwritten.
    const ProcessResult again =
        runTool({QStringLiteral("export-table"), table, QStringLiteral("-o"), path(QStringLiteral("t.tbl"))});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("exists"));
}

} // namespace

namespace {

// The header row decides the separator for the whole file, and every later row must split into as
// many fields as the header has.
TEST_F(ToolStrings, CsvIsReadWithTheHeadersSeparatorAndCheckedRowByRow)
{
    struct Case {
        const char* name;
        QByteArray text;
        int exitCode;
        std::vector<const char*> messages;
    };
    // Row numbers in the messages count blank lines: in the case with too few and too many fields
    // the blank third line is no fault, but the next row is still reported as 4. In the last case
    // the header has set the comma, so a row with semicolons is a single field.
    const Case cases[] = {
        {"semicolons, as a Russian spreadsheet writes",
         "offset;max bytes;text;translation\r\n0x227670;4;Menu;\xD0\x91\xD0\x92\r\n0x227693;2;AB;\r\n",
         0,
         {}},
        {"semicolons with a comma inside a field",
         "\xEF\xBB\xBFoffset;max bytes;text;translation\n0x227685;13;"
         "\"Settings, \"\"x\"\"\";\"a,b\"\n",
         0,
         {}},
        {"no header row", "0x227670,4,Menu,AB\r\n", 1, {"s.csv:1: the first row must be the header"}},
        {"a header of other names", "offset,size,text,translation\r\n", 1, {"s.csv:1: the first row"}},
        {"rows with too few and too many fields",
         "offset,max bytes,text,translation\r\n0x227670,4,Menu\r\n\r\n0x227693,2,AB,x,y\r\n",
         1,
         {"2 rows do not have the header's fields", "s.csv:2: 3 fields, the header has 4",
          "s.csv:4: 5 fields, the header has 4"}},
        {"semicolon rows in a comma file",
         "offset,max bytes,text,translation\r\n0x227670;4;Menu;AB\r\n",
         1,
         {"s.csv:2: 1 fields"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        writeFile(dir, QStringLiteral("s.csv"), c.text);
        const QByteArray before = readFile(image);
        // A new name for each case, because the file left by a successful one would make the next
        // import fail.
        const QString srec = path(QStringLiteral("s%1.s3").arg(n++));
        const ProcessResult r = importStrings(path(QStringLiteral("s.csv")), srec, {QStringLiteral("--no-image")});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.toStdString();
        for (const char* m : c.messages)
            EXPECT_TRUE(r.err.contains(m)) << c.name << ": " << r.err.toStdString();
        EXPECT_EQ(QFile::exists(srec), c.exitCode == 0) << c.name;
        EXPECT_EQ(readFile(image), before) << c.name;
        if (c.exitCode == 0) {
            // The first good file has two rows, but the one for "AB" has an empty translation and
            // is not counted.
            EXPECT_TRUE(r.out.startsWith("1 of ")) << c.name << ": " << r.out.toStdString();
        }
    }
}

// A character that would not read back as itself is still written, with a note, unlike one that
// becomes code 00, which is refused.
TEST_F(ToolStrings, DesktopToPhoneEntriesAreWrittenWithANote)
{
    // Ж goes out as phone code 90 (an entry used only when writing), which the
    // table reads back as desktop 0x90, 'ђ'.
    writeFile(dir, QStringLiteral("w.csv"),
              "offset,max bytes,text,translation\r\n0x227670,4,Menu,\xD0\x96\xD0\x90\r\n");
    const ProcessResult r = importStrings(path(QStringLiteral("w.csv")), path(QStringLiteral("w.s3")));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readFile(image).mid(offsets[0], 5), QByteArray("\x90\x80\0\0\0", 5));
    EXPECT_TRUE(r.err.contains("orvane-tool: note: " + path(QStringLiteral("w.csv")).toUtf8() +
                               ":2: 0x227670: character 'Ж' (U+0416) is written as phone code 90, which reads back "
                               "as 'ђ' (U+0452)"))
        << r.err.toStdString();
    // Just one note: the А after Ж maps both ways and needs none.
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
}

// Code 00 ends a string, so a table that maps to or from it is accepted but reported. The note
// numbers entries from 1 in file order, and leaves out unused entries and the harmless pair 00 to
// 00.
TEST_F(ToolStrings, TablesMappingCodeZeroLoadWithANoteNamingTheEntries)
{
    struct Case {
        std::vector<std::array<std::uint8_t, 3>> entries;
        const char* note; // nullptr: no note
    };
    const Case cases[] = {
        {{{0x80, 0xC0, 1}}, nullptr},
        {{{0x80, 0xC0, 1}, {0x00, 0x20, 1}}, "entry 2 (phone 00, desktop 20)"},
        {{{0x41, 0x00, 4}, {0x80, 0xC0, 1}, {0x00, 0xC8, 2}},
         "entry 1 (phone 41, desktop 00), entry 3 (phone 00, desktop C8)"},
        {{{0x00, 0x20, 0}, {0x00, 0x00, 1}}, nullptr}, // never used; 00 to itself
    };
    for (const Case& c : cases) {
        QFile::remove(table);
        // Written under the name SetUp used, so `table` still points to it.
        writeFile(dir, QStringLiteral("t.tra"), tableFile(c.entries));
        const ProcessResult r =
            runTool({QStringLiteral("export-table"), table, QStringLiteral("-o"), QStringLiteral("-")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        if (!c.note) {
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
            continue;
        }
        EXPECT_TRUE(r.err.startsWith("orvane-tool: note: translation table ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.note)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("map a code to or from 00")) << r.err.toStdString();
    }
}

// Text from a file or the command line can end up in an error message. Printed raw, ESC [2J would
// clear a terminal and ESC ]0; would set its title, so such characters must appear as \x1B and the
// like.
TEST_F(ToolStrings, ControlCharactersOfTheInputAreShownEscaped)
{
    struct Case {
        const char* name;
        QStringList args;
        QByteArray file;
        const char* shown;
    };
    const Case cases[] = {
        {"an offset in a PO file",
         {},
         "msgctxt \"\\033[2J0x\\t1\"\nmsgid \"a\"\nmsgstr \"b\"\n",
         "'\\x1B[2J0x\\t1' is not an offset"},
        {"a translation's character", {}, "msgctxt \"0x227670\"\nmsgid \"Menu\"\nmsgstr \"\\r\\u202E\"\n", nullptr},
        {"a command name", {QStringLiteral("bad\x1b]0;x\x07")}, {}, "unknown command 'bad\\x1B]0;x\\x07'"},
    };
    for (const Case& c : cases) {
        ProcessResult r;
        // A case without arguments imports its PO text; one with arguments runs them as the
        // command itself.
        if (c.args.isEmpty()) {
            writeFile(dir, QStringLiteral("c.po"), c.file);
            r = importStrings(path(QStringLiteral("c.po")), path(QStringLiteral("c.s3")));
        } else {
            r = runTool(c.args);
        }
        EXPECT_NE(r.exitCode, 0) << c.name;
        // Looks at every byte, whatever the message says. The cast matters where char is signed:
        // bytes of UTF-8 letters would be negative there and fail the comparison with 0x20.
        for (char ch : r.err)
            EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << c.name << ": " << r.err.toStdString();
        if (c.shown) {
            EXPECT_TRUE(r.err.contains(c.shown)) << c.name << ": " << r.err.toStdString();
        }
    }
}

} // namespace
