#include "operations/ExportFont.h"
#include "operations/ImportFontFile.h"
#include "operations/RemoveCharacters.h"

#include "fonts/FontImageBuilder.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace orvane::ops {
namespace {

using test::headerBytes;
using test::HeaderSpec;

// Builds the header by way of its stored form, so the tests use the same parser as a header read
// from an image. The parser is given 20 bytes, and the array they lie in has to outlive the call.
GlyphTableHeader headerOf(const HeaderSpec& spec)
{
    const QByteArray b = headerBytes(spec);
    return GlyphTableHeader::fromBytes(Bytes(reinterpret_cast<const std::uint8_t*>(b.constData()), 20));
}

// A fixed-width variant 5 x 8 of codes 0 to `lastCode`, every glyph blank,
// or a proportional one of height 8 whose characters are 3 wide.
GlyphTableHeader fixedHeader(int lastCode = 3, int width = 5, int height = 8)
{
    // The casts cut silently: a width or height over 255 or a last code over 0xFFFF would wrap to
    // a smaller value.
    return headerOf({static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height),
                     static_cast<std::uint16_t>(lastCode), 0, 0x500});
}
GlyphTableHeader proportionalHeader(int lastCode = 3)
{
    // A width of 0 alone does not make a variant proportional. fixedHeader(3, 0, 8) has it too and
    // is refused for having no width. The two headers differ just in their last two values, and
    // those decide.
    return headerOf({0, 8, static_cast<std::uint16_t>(lastCode), 0x340, 0x400});
}

// Makes one row for each code from 0 to the last code inclusive, so a last code of 3 gives four
// rows and 0xFF gives 256. All pixels are blank, so ink that an import places shows up as a
// change.
std::vector<CharRecord> blankRows(const GlyphTableHeader& h)
{
    std::vector<CharRecord> rows;
    const int width = h.isFixed() ? h.Width() : 3;
    for (int c = 0; c <= h.LastCode(); ++c) {
        CharRecord r;
        r.Index = c;
        // Counts one byte for each column, which agrees with the glyph size below for heights of 1
        // to 8.
        r.Offset = c * width;
        r.CharWidth = width;
        r.CharHeight = h.Height();
        r.CharPresent = 1;
        r.Fixed = h.isFixed();
        // A column takes its height rounded up to whole bytes: 5 columns of height 8 give 5 * ((8
        // + 7) / 8) = 5 bytes. Height 0 gives an empty glyph, which the refusal cases use.
        r.Glyph = QByteArray(width * ((h.Height() + 7) / 8), '\0');
        r.GlyphWidth = width;
        rows.push_back(r);
    }
    return rows;
}

// A BDF file of one glyph: `width` columns of ink (DWIDTH the same), `rows`
// rows high, its top `ascent` rows above the baseline.
QByteArray oneGlyph(const QByteArray& charset, int encoding, int width = 5, int rows = 8, int ascent = 8)
{
    QByteArray props = "FONT_ASCENT " + QByteArray::number(ascent) + "\nFONT_DESCENT 0\n";
    // STARTPROPERTIES has to state how many properties follow: the ascent and descent, and two
    // more when a charset is named.
    int count = 2;
    // With no charset the file does not say what its codes mean, and the import then takes them as
    // phone codes.
    if (!charset.isEmpty()) {
        // The two halves go into separate properties: "KOI8-R" becomes registry KOI8 and encoding
        // R. Only the first two parts are used, so a charset name with a second dash would lose
        // its end.
        const QList<QByteArray> parts = charset.split('-');
        props += "CHARSET_REGISTRY \"" + parts.value(0) + "\"\nCHARSET_ENCODING \"" + parts.value(1) + "\"\n";
        count += 2;
    }
    QByteArray t = "STARTFONT 2.1\nFONT test\nSIZE 8 75 75\nFONTBOUNDINGBOX " + QByteArray::number(width) + " " +
                   QByteArray::number(rows) + " 0 0\nSTARTPROPERTIES " + QByteArray::number(count) + "\n" + props +
                   "ENDPROPERTIES\nCHARS 1\nSTARTCHAR g\nENCODING " + QByteArray::number(encoding) + "\nDWIDTH " +
                   QByteArray::number(width) + " 0\nBBX " + QByteArray::number(width) + " " + QByteArray::number(rows) +
                   " 0 " + QByteArray::number(ascent - rows) + "\nBITMAP\n";
    // Sets the leftmost `width` bits of one byte: for 5, 0xFF00 >> 5 is 0x7F8, whose low byte is
    // F8, or 11111000. One byte holds a whole row, so this works for widths up to 8 only.
    const QByteArray row = QByteArray::number((0xFF00 >> width) & 0xFF, 16).rightJustified(2, '0').toUpper();
    for (int i = 0; i < rows; ++i)
        t += row + "\n";
    return t + "ENDCHAR\nENDFONT\n";
}

// Records every question and answers each the same way.
class Recorder : public Questions {
public:
    explicit Recorder(bool answer) : answer_(answer) {}
    // Keeps the message itself and not just the kind of question, so a test can check the words
    // after the operation has returned.
    bool ask(Question q, const Message& text) override
    {
        asked.emplace_back(q, text);
        return answer_;
    }
    std::vector<std::pair<Question, Message>> asked;

private:
    bool answer_;
};

// The codes of the rows whose glyph the import changed.
std::vector<int> changedCodes(const std::vector<CharRecord>& before, const std::vector<CharRecord>& after)
{
    std::vector<int> codes;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (!sameRecord(before[i], after[i]))
            codes.push_back(after[i].Index);
    return codes;
}

// The sample's page for the one letter the cases need: Ж is 0xC6 in
// Windows-1251 and 0x86 in the phone.
TranslationTable zheTable() { return TranslationTable::fromEntries({{0x86, 0xC6, kBothWays}}); }

TEST(ImportFontFile, EachCaseLandsOnItsCodeOrIsRefusedAsItSays)
{
    // One font file put into one variant. Nothing landed does not mean a refusal: a glyph with no
    // place is left out with a note, and the import is still done.
    struct Case {
        const char* name;
        GlyphTableHeader header;
        QByteArray file;
        TranslationTable table;
        // Auto goes by the charset of the file and refuses one it does not know. Unicode and Raw
        // overrule the charset, so the same unknown name is accepted with either.
        FontFileCodes codes;
        // Rows to move the glyph down, negative for up. With 2, a glyph whose box starts 2 rows
        // above the baseline is back in the cell, while -1 pushes the top row of a full-height
        // glyph out and brings up the question about clipping.
        int shiftDown;
        // Matters only when a question is put. Several refused cases set it to true to show that a
        // yes does not get past a refusal.
        bool answer;
        OutcomeStatus status;
        ImportRefusal refusal;
        std::vector<int> landed; // codes whose rows changed
        int asked;               // questions put
        int notes;
    };
    // U+0416 is Ж. Where it goes depends on the table: with none it takes its Windows-1251 code
    // 0xC6, and with the sample entry also the phone code 0x86.
    const QByteArray zhe = oneGlyph("ISO10646-1", 0x0416);
    // The refusals for height, width, charset, parsing and placing come with no question asked. A
    // cut glyph is asked about once: a no cancels with nothing changed, and a yes imports it and
    // adds a note. In the too tall cases the glyph has 10 rows for a cell of 8.
    const Case cases[] = {
        {"raw code",
         fixedHeader(),
         oneGlyph({}, 2),
         {},
         FontFileCodes::Auto,
         0,
         false,
         OutcomeStatus::Done,
         ImportRefusal::None,
         {2},
         0,
         0},
        {"Ж through the table",
         fixedHeader(0xFF),
         zhe,
         zheTable(),
         FontFileCodes::Auto,
         0,
         false,
         OutcomeStatus::Done,
         ImportRefusal::None,
         {0x86, 0xC6}, // 0xC6, which no entry maps, reads as Ж too
         0,
         0},
        {"Ж without a table",
         fixedHeader(0xFF),
         zhe,
         {},
         FontFileCodes::Auto,
         0,
         false,
         OutcomeStatus::Done,
         ImportRefusal::None,
         {0xC6},
         0,
         0},
        {"Ж read raw",
         fixedHeader(0xFF),
         oneGlyph("ISO10646-1", 0x41),
         zheTable(),
         FontFileCodes::Raw,
         0,
         false,
         OutcomeStatus::Done,
         ImportRefusal::None,
         {0x41},
         0,
         0},
        {"KOI8-R Ж (0xF6)",
         fixedHeader(0xFF),
         oneGlyph("KOI8-R", 0xF6),
         zheTable(),
         FontFileCodes::Auto,
         0,
         false,
         OutcomeStatus::Done,
         ImportRefusal::None,
         {0x86, 0xC6}, // 0xC6, which no entry maps, reads as Ж too
         0,
         0},
        {"no phone code",
         fixedHeader(0xFF),
         oneGlyph("ISO10646-1", 0x4E00),
         {},
         FontFileCodes::Auto,
         0,
         false,
         OutcomeStatus::Done,
         ImportRefusal::None,
         {},
         0,
         1},
        {"code outside",
         fixedHeader(),
         oneGlyph({}, 9),
         {},
         FontFileCodes::Auto,
         0,
         false,
         OutcomeStatus::Done,
         ImportRefusal::None,
         {},
         0,
         1},
        {"height 0",
         fixedHeader(3, 5, 0),
         oneGlyph({}, 2),
         {},
         FontFileCodes::Auto,
         0,
         true,
         OutcomeStatus::Refused,
         ImportRefusal::NoHeight,
         {},
         0,
         0},
        {"fixed width 0",
         fixedHeader(3, 0, 8),
         oneGlyph({}, 2),
         {},
         FontFileCodes::Auto,
         0,
         true,
         OutcomeStatus::Refused,
         ImportRefusal::NoWidth,
         {},
         0,
         0},
        {"proportional, width taken from DWIDTH",
         proportionalHeader(),
         oneGlyph({}, 1, 7),
         {},
         FontFileCodes::Auto,
         0,
         false,
         OutcomeStatus::Done,
         ImportRefusal::None,
         {1},
         0,
         0},
        {"not a font file",
         fixedHeader(),
         "STARTFONT 2.1\nSTARTCHAR a\nBBX 1 1 0 0\nBITMAP\nZZ\n",
         {},
         FontFileCodes::Auto,
         0,
         true,
         OutcomeStatus::Refused,
         ImportRefusal::NotParsed,
         {},
         0,
         0},
        {"too tall, no",
         fixedHeader(),
         oneGlyph({}, 2, 5, 10, 10),
         {},
         FontFileCodes::Auto,
         0,
         false,
         OutcomeStatus::Cancelled,
         ImportRefusal::NotClipped,
         {},
         1,
         0},
        {"too tall, yes",
         fixedHeader(),
         oneGlyph({}, 2, 5, 10, 10),
         {},
         FontFileCodes::Auto,
         0,
         true,
         OutcomeStatus::Done,
         ImportRefusal::None,
         {2},
         1,
         1},
        {"raised, shifted back into the cell",
         fixedHeader(),
         oneGlyph({}, 2).replace("BBX 5 8 0 0", "BBX 5 8 0 2"),
         {},
         FontFileCodes::Auto,
         2,
         false,
         OutcomeStatus::Done,
         ImportRefusal::None,
         {2},
         0,
         0},
        {"shifted out of the cell, no",
         fixedHeader(),
         oneGlyph({}, 2),
         {},
         FontFileCodes::Auto,
         -1,
         false,
         OutcomeStatus::Cancelled,
         ImportRefusal::NotClipped,
         {},
         1,
         0},
        {"an unknown charset is refused",
         fixedHeader(0xFF),
         oneGlyph("PARATYPE-PT154", 0xC6),
         zheTable(),
         FontFileCodes::Auto,
         0,
         false,
         OutcomeStatus::Refused,
         ImportRefusal::UnknownCharset,
         {},
         0,
         0},
        {"an unknown charset read as Unicode when asked",
         fixedHeader(0xFF),
         oneGlyph("PARATYPE-PT154", 0x416),
         zheTable(),
         FontFileCodes::Unicode,
         0,
         false,
         OutcomeStatus::Done,
         ImportRefusal::None,
         {0x86, 0xC6},
         0,
         0},
        {"an unknown charset read as phone codes when asked",
         fixedHeader(0xFF),
         oneGlyph("PARATYPE-PT154", 0xC6),
         zheTable(),
         FontFileCodes::Raw,
         0,
         false,
         OutcomeStatus::Done,
         ImportRefusal::None,
         {0xC6},
         0,
         0},
        {"the charset of a raw export is phone codes",
         fixedHeader(0xFF),
         oneGlyph("ORVANE-PHONE", 0xC6),
         zheTable(),
         FontFileCodes::Auto,
         0,
         false,
         OutcomeStatus::Done,
         ImportRefusal::None,
         {0xC6},
         0,
         0},
        {"a character whose code the table gives to another",
         fixedHeader(0xFF),
         oneGlyph("ISO10646-1", 0x2020), // †, Windows-1251 0x86: the phone's Ж
         zheTable(),
         FontFileCodes::Auto,
         0,
         false,
         OutcomeStatus::Done,
         ImportRefusal::None,
         {},
         0,
         1},
        {"a proportional width past 255",
         proportionalHeader(),
         oneGlyph({}, 1, 5).replace("DWIDTH 5", "DWIDTH 300"),
         {},
         FontFileCodes::Auto,
         0,
         false,
         OutcomeStatus::Refused,
         ImportRefusal::NotPlaced,
         {},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CharRecord> before = blankRows(c.header);
        // The rows given are blank and also kept in `before`, so each difference in the outcome
        // comes from this import.
        ImportFontFileRequest request;
        request.path = QStringLiteral("in.bdf");
        request.bytes = c.file;
        request.variantName = QStringLiteral("font \"T\" variant 0");
        request.header = c.header;
        request.rows = before;
        request.table = c.table;
        request.codes = c.codes;
        request.shiftDown = c.shiftDown;
        Recorder questions(c.answer);
        const ImportFontFileOutcome out = importFontFile(request, questions);
        EXPECT_EQ(out.status, c.status) << out.text().toStdString();
        EXPECT_EQ(out.refusal, c.refusal);
        EXPECT_EQ(changedCodes(before, out.rows), c.landed);
        // The comparison above stops at the shorter list, so a lost or added row would show only
        // here.
        EXPECT_EQ(out.rows.size(), before.size());
        // Has to stop the case on a mismatch, since the next check reads the first question.
        ASSERT_EQ(static_cast<int>(questions.asked.size()), c.asked);
        if (c.asked) {
            EXPECT_EQ(questions.asked[0].first, Question::ClipGlyphs);
        }
        EXPECT_EQ(static_cast<int>(out.notes.size()), c.notes) << out.text().toStdString();
        EXPECT_FALSE(out.message.isEmpty());
        if (out.done()) {
            // The count is of codes filled, not of glyphs in the file: the single Ж on 0x86 and
            // 0xC6 counts as 2.
            EXPECT_EQ(out.imported, static_cast<int>(c.landed.size()));
        }
    }
}

TEST(ImportFontFile, MessagesCarryTheCountsTheWindowShows)
{
    ImportFontFileRequest request;
    request.path = QStringLiteral("tall.bdf");
    // The glyph is 5 wide and 10 high, 50 pixels in all. The cell holds 8 rows, so 2 rows of 5 are
    // lost, which gives the 10 of 50 in the messages below.
    request.bytes = oneGlyph({}, 2, 5, 10, 10);
    request.header = fixedHeader();
    request.rows = blankRows(request.header);
    Recorder no(false);
    // Answering no still fills in the counts and details of what would have been cut, so they can
    // be shown although nothing was imported.
    const ImportFontFileOutcome refused = importFontFile(request, no);
    ASSERT_EQ(no.asked.size(), 1u);
    EXPECT_EQ(no.asked[0].second.text(),
              QStringLiteral("1 глифов не помещаются в клетку шрифта: будет обрезано 10 из их "
                             "50 точек. Обрезать их?"));
    EXPECT_EQ(refused.cutGlyphs, 1);
    EXPECT_EQ(refused.pixelsCut, 10);
    EXPECT_EQ(refused.details.size(), 1);

    Recorder yes(true);
    // The same request answered with yes. The message gives the result and the whole text ends
    // with the note about the cut.
    const ImportFontFileOutcome cut = importFontFile(request, yes);
    EXPECT_TRUE(cut.message.text().startsWith(QStringLiteral("Импортировано глифов: 1 из ")));
    EXPECT_TRUE(cut.text().endsWith(QStringLiteral("\nОбрезано 10 из 50 точек у 1 глифов.")));
    // The bottom 8 of the 10 rows stay: every pixel of the cell is ink.
    EXPECT_EQ(cut.rows[2].Glyph, QByteArray(5, '\xFF'));
}

TEST(ImportFontFile, AFileIsReadWithinItsCapAndAMissingOneRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The request below gets a path and no bytes, which makes the import read the file itself. The
    // other tests hand over the bytes, and their paths serve only as names in the messages.
    const QString path = test::writeFile(dir, "two.bdf", oneGlyph({}, 2));
    ImportFontFileRequest request;
    request.header = fixedHeader();
    request.rows = blankRows(request.header);
    FixedAnswers yes(true);
    request.path = path;
    EXPECT_EQ(importFontFile(request, yes).imported, 1);
    request.path = dir.filePath(QStringLiteral("none.bdf"));
    const ImportFontFileOutcome missing = importFontFile(request, yes);
    EXPECT_EQ(missing.refusal, ImportRefusal::NotRead);
    // The system's error number is passed on with the refusal, so a caller can tell why the file
    // could not be read.
    EXPECT_NE(missing.readError.errnum, 0);
    EXPECT_TRUE(missing.message.text().contains(QStringLiteral("none.bdf")));
}

TEST(RemoveCharacters, RangesParseAsTheToolsOptionTakesThem)
{
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::int32_t> codes;
    };
    // Codes are decimal or, with 0x, hexadecimal, both ends of a range belong to it, and blanks
    // around numbers are allowed. The highest code is 0xFFFF. A range that runs backwards, an
    // empty item and a leading minus are errors, and so is an empty text.
    const Case cases[] = {
        {"0x00-0x03,0x98", true, {0, 1, 2, 3, 0x98}},
        {" 1 - 3 , 5", true, {1, 2, 3, 5}},
        {"7", true, {7}},
        {"0xFFFF", true, {0xFFFF}},
        {"3-1", false, {}},
        {"", false, {}},
        {"1,,2", false, {}},
        {"0x10000", false, {}},
        {"1-2-3", false, {}},
        {"a", false, {}},
        {"-1", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CodeRanges r = parseCodeRanges(QString::fromLatin1(c.text));
        EXPECT_EQ(r.ok, c.ok);
        // A failure leaves no codes at all: "1,,2" does not yield the 1 that was read before the
        // fault.
        EXPECT_EQ(r.codes, c.codes);
        EXPECT_EQ(r.error.isEmpty(), c.ok);
    }
}

TEST(RemoveCharacters, ARangeGoesToWidthOneAfterOneQuestion)
{
    // The four characters, codes 0 to 3, start 3 wide. A removed one stays in the list with width
    // 1, so the codes after it do not shift.
    const GlyphTableHeader header = proportionalHeader();
    struct Case {
        const char* name;
        std::vector<std::int32_t> codes;
        bool answer;
        OutcomeStatus status;
        std::vector<int> widths;
        int asked;
    };
    // One bad code refuses the whole request before anything is asked: with {2, 4} and a last code
    // of 3, code 2 keeps its width as well. A code given twice is removed once and does no further
    // harm to the row.
    const Case cases[] = {
        {"yes", {1, 2}, true, OutcomeStatus::Done, {3, 1, 1, 3}, 1},
        {"a code twice", {3, 3}, true, OutcomeStatus::Done, {3, 3, 3, 1}, 1},
        {"no", {1, 2}, false, OutcomeStatus::Cancelled, {3, 3, 3, 3}, 1},
        {"past the last code", {2, 4}, true, OutcomeStatus::Refused, {3, 3, 3, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder questions(c.answer);
        const RemoveCharactersOutcome out =
            removeCharacters({blankRows(header), c.codes, header.LastCode()}, questions);
        EXPECT_EQ(out.status, c.status);
        std::vector<int> widths;
        for (const CharRecord& r : out.rows)
            widths.push_back(r.CharWidth);
        EXPECT_EQ(widths, c.widths);
        // Two codes still bring a single question, and the check must stop here on a mismatch
        // because the next one reads the first question.
        ASSERT_EQ(static_cast<int>(questions.asked.size()), c.asked);
        if (c.asked) {
            EXPECT_EQ(questions.asked[0].first, Question::RemoveCharacters);
        }
    }
    Recorder yes(true);
    const RemoveCharactersOutcome past = removeCharacters({blankRows(header), {2, 4}, header.LastCode()}, yes);
    // The refusal names the first code past the end, and its arguments are that code and the last
    // valid one, both in hexadecimal.
    EXPECT_EQ(past.firstBadCode, 4);
    EXPECT_EQ(past.message.args(), (QStringList{QStringLiteral("0x4"), QStringLiteral("0x3")}));
}

TEST(ExportFont, RefusalsAndTheCodesOfTheFile)
{
    ExportFontRequest request;
    request.fontName = QStringLiteral("T");
    request.variantName = QStringLiteral("font \"T\" variant 0");
    request.header = fixedHeader(0xFF);
    request.rows = blankRows(request.header);
    // Room for all 256 glyphs at 5 bytes each. Glyphs are kept or left out by whether they lie in
    // this many bytes.
    request.blockSize = 5 * 256;
    request.table = zheTable();

    const ExportFontOutcome unicode = exportFont(request);
    ASSERT_TRUE(unicode.done()) << unicode.text().toStdString();
    // Blank glyphs are exported too, since what counts is having a width and lying in the block.
    EXPECT_EQ(unicode.glyphs, 256);
    EXPECT_TRUE(unicode.bytes.contains("\nENCODING 1046\n")); // phone 0x86 is Ж, U+0416
    request.codes = FontFileCodes::Raw;
    const ExportFontOutcome raw = exportFont(request);
    // Raw writes the phone code itself, 0x86 = 134, and does not consult the table, so the 1046 of
    // Ж must be gone.
    EXPECT_TRUE(raw.bytes.contains("\nENCODING 134\n"));
    EXPECT_FALSE(raw.bytes.contains("\nENCODING 1046\n"));

    // What lies wholly outside the block is left out and counted, with what the read left out.
    request.blockSize = 5 * 10;
    // The 50 bytes hold the glyphs of codes 0 to 9, so 256 - 10 = 246 lie outside. The 3 that the
    // reader had already left out are added to the same count, and one note covers both.
    request.leftOutUnread = 3;
    const ExportFontOutcome cut = exportFont(request);
    EXPECT_EQ(cut.glyphs, 10);
    EXPECT_EQ(cut.leftOutside, 246 + 3);
    EXPECT_EQ(cut.notes.size(), 1u);

    // The rows still come from the earlier header of height 8. The refusal goes by the height in
    // the header.
    request.header = fixedHeader(0xFF, 5, 0);
    EXPECT_EQ(exportFont(request).refusal, ExportRefusal::NoHeight);
    request.header = proportionalHeader();
    request.rows = blankRows(request.header);
    for (CharRecord& r : request.rows)
        r.CharWidth = 0;
    // A character of width 0 has nothing to write. When this is true of all four, the export is
    // refused and gives no bytes, not a font with no glyphs in it.
    const ExportFontOutcome none = exportFont(request);
    EXPECT_EQ(none.refusal, ExportRefusal::NoGlyphs);
    EXPECT_TRUE(none.bytes.isEmpty());
}

TEST(ExportFont, AnExportImportsBackOntoTheSameCodes)
{
    // Besides none and Ж: entries one way only, and two phone codes that read as one character.
    const TranslationTable oneWay = TranslationTable::fromEntries(
        {{0x90, 0xC1, kDesktopToPhoneOnly}, {0x91, 0xC2, kPhoneToDesktopOnly}, {0x92, 0xC3, kBothWays}});
    // Codes 0x80 and 0x81 both read as the character at 0xC0, so the character alone cannot tell
    // their glyphs apart. The round trip still has to bring each back to its own code.
    const TranslationTable shared = TranslationTable::fromEntries({{0x80, 0xC0, kBothWays}, {0x81, 0xC0, kBothWays}});
    // Eight round trips, each table with each way of writing codes. The table is also the one used
    // to read the file back.
    for (const FontFileCodes codes : {FontFileCodes::Unicode, FontFileCodes::Raw})
        for (const TranslationTable& table : {TranslationTable(), zheTable(), oneWay, shared}) {
            SCOPED_TRACE(static_cast<int>(codes));
            SCOPED_TRACE(table.entryCount());
            ExportFontRequest request;
            request.codes = codes;
            request.header = fixedHeader(0xFF);
            request.rows = blankRows(request.header);
            for (CharRecord& r : request.rows)
                r.Glyph[0] = static_cast<char>(r.Index); // each glyph its own
            // Covers all 256 glyphs, so none is left out of the file and the import count below
            // can be exact.
            request.blockSize = 5 * 256;
            request.table = table;
            const ExportFontOutcome out = exportFont(request);
            ASSERT_TRUE(out.done());

            ImportFontFileRequest back;
            back.path = QStringLiteral("x.bdf");
            back.bytes = out.bytes;
            back.header = request.header;
            // Importing into blank rows and not into the filled ones makes sure that a matching
            // glyph came from the file.
            back.rows = blankRows(request.header);
            back.table = table;
            // A no would cancel an import that had to clip, so the check for success also shows
            // that no glyph needed it.
            FixedAnswers no(false);
            const ImportFontFileOutcome in = importFontFile(back, no); // the charset decides
            ASSERT_TRUE(in.done()) << in.text().toStdString();
            // The request leaves the codes on Auto, so the export must have written a charset from
            // which the import finds out by itself whether the codes are Unicode or phone codes.
            EXPECT_EQ(in.codesUsed, codes);
            EXPECT_EQ(in.imported, 256) << in.text().toStdString();
            // No glyph may find its code given to another character, even with the one-way and
            // shared entries.
            EXPECT_EQ(in.codeTaken, 0) << in.text().toStdString();
            for (std::size_t i = 0; i < in.rows.size(); ++i)
                EXPECT_EQ(in.rows[i].Glyph, request.rows[i].Glyph) << i;
        }
}

// Phone 0x80 and "А" stand for each other, and 0xC0, which no entry maps,
// reads as "А" too; "Ђ" (Windows-1251 0x80) has no code that reads as it.
TEST(ImportFontFile, EveryCodeTakesTheGlyphOfTheCharacterItReadsAs)
{
    const TranslationTable table = TranslationTable::fromEntries({{0x80, 0xC0, kBothWays}});
    // Ђ, then А, then a glyph that names phone code 0xC0 itself.
    QByteArray font = "STARTFONT 2.1\nFONT t\nSIZE 8 75 75\nFONTBOUNDINGBOX 5 8 0 0\nSTARTPROPERTIES 4\n"
                      "FONT_ASCENT 8\nFONT_DESCENT 0\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"
                      "ENDPROPERTIES\nCHARS 3\n";
    // Makes a glyph whose eight rows are all the same byte. 80, 40 and 20 put the ink in the
    // first, second and third column, so the glyphs differ and a row shows which of them it
    // received.
    const auto glyph = [](const char* name, const char* encoding, const char* row) {
        QByteArray g =
            QByteArray("STARTCHAR ") + name + "\nENCODING " + encoding + "\nDWIDTH 5 0\nBBX 5 8 0 0\nBITMAP\n";
        for (int i = 0; i < 8; ++i)
            g += QByteArray(row) + "\n";
        return g + "ENDCHAR\n";
    };
    // 1026 is U+0402 and 1040 is U+0410. The pair "-1 192" says that the glyph has no character
    // code and then names phone code 0xC0.
    const QByteArray dje = glyph("dje", "1026", "80"), a = glyph("A", "1040", "40"), own = glyph("own", "-1 192", "20");
    // What FontForge writes for an export's ENCODING -1 192: the code as ENCODING, the name kept.
    const QByteArray moved = glyph("code00C0", "192", "20");
    // The last two fields have defaults for the full variant of 256 codes, so only the cases with
    // a smaller one give them.
    struct Case {
        const char* name;
        QByteArray glyphs;
        std::vector<int> landed;
        int taken;
        QString firstTaken;
        int lastCode = 0xFF;
        int outside = 0; // counted as lying outside the variant's codes
    };
    // Ђ would take 0x80 by its Windows-1251 code, but the table makes 0x80 read as А, so in each
    // case Ђ is the one glyph left out. А belongs on 0x80 and 0xC0. With a last code of 0x9F it
    // still lands on 0x80 and does not count as outside. With 0x7F both codes are past the end,
    // yet the glyph is counted once.
    const Case cases[] = {
        {"А on both codes, Ђ left out", dje + a, {0x80, 0xC0}, 1, QStringLiteral("U+0402 'dje' (0x80)")},
        {"a code named by its glyph keeps that glyph",
         dje + a + own,
         {0x80, 0xC0},
         1,
         QStringLiteral("U+0402 'dje' (0x80)")},
        {"Ђ alone lands nowhere", dje, {}, 1, QStringLiteral("U+0402 'dje' (0x80)")},
        {"an export's code that FontForge wrote as ENCODING keeps its glyph",
         dje + a + moved,
         {0x80, 0xC0},
         1,
         QStringLiteral("U+0402 'dje' (0x80)")},
        {"А inside a smaller variant: not outside as well",
         dje + a,
         {0x80},
         1,
         QStringLiteral("U+0402 'dje' (0x80)"),
         0x9F,
         0},
        {"А only past a smaller variant: outside, once",
         dje + a,
         {},
         1,
         QStringLiteral("U+0402 'dje' (0x80)"),
         0x7F,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportFontFileRequest request;
        request.path = QStringLiteral("in.bdf");
        request.bytes = font + c.glyphs + "ENDFONT\n";
        request.header = fixedHeader(c.lastCode);
        request.rows = blankRows(request.header);
        request.table = table;
        FixedAnswers yes(true);
        const ImportFontFileOutcome out = importFontFile(request, yes);
        ASSERT_TRUE(out.done()) << out.text().toStdString();
        EXPECT_EQ(changedCodes(blankRows(request.header), out.rows), c.landed);
        EXPECT_EQ(out.codeTaken, c.taken);
        EXPECT_EQ(out.outsideCodes, c.outside);
        EXPECT_EQ(out.firstTaken.value(0), c.firstTaken);
        // The user has to see which glyph lost its code, so the full text must carry the name as
        // well as the count.
        EXPECT_TRUE(out.text().contains(c.firstTaken)) << out.text().toStdString();
        // Row 0xC0 exists only in the full variant, so the comparison is limited to the cases that
        // land on both codes.
        if (c.landed.size() == 2) {
            // One glyph on both codes, unless a glyph names 0xC0 as its own.
            EXPECT_EQ(out.rows[0x80].Glyph == out.rows[0xC0].Glyph,
                      !c.glyphs.contains("own") && !c.glyphs.contains("code00C0"));
        }
    }
}

// The English of the messages, from the build's Linguist file, reads as
// orvane-tool's words for the same outcome.
TEST(FontFileMessages, InEnglishTheyReadAsTheToolsWords)
{
    // Declared ahead of everything that builds messages, since it has to stay alive for as long as
    // it is installed.
    QTranslator english;
    ASSERT_TRUE(
        english.load(QStringLiteral("orvane_en"), QStringLiteral(ORVANE_BINARY_DIR "/share/orvane/translations")));
    ASSERT_TRUE(QCoreApplication::installTranslator(&english));
    // Used as the variant name of each request, so the expected sentences can be put together
    // around it.
    const QString where = QStringLiteral("font \"T\" variant 0 of img.bin");
    struct Case {
        const char* name;
        GlyphTableHeader header;
        QByteArray file;
        bool answer;
        QString english;
    };
    const Case cases[] = {
        {"height 0", fixedHeader(3, 5, 0), oneGlyph({}, 2), true,
         where + " has height 0: no glyph can be placed in it"},
        {"width 0", fixedHeader(3, 0, 8), oneGlyph({}, 2), true, where + " has width 0: no glyph can be placed in it"},
        {"not cut", fixedHeader(), oneGlyph({}, 2, 5, 10, 10), false,
         "in.bdf: 1 glyphs do not fit the cell of " + where +
             ": 10 of their 50 pixels would be lost; nothing was written"},
        {"not placed", proportionalHeader(), oneGlyph({}, 1, 5).replace("DWIDTH 5", "DWIDTH 300"), false,
         "in.bdf: 1 glyphs cannot be placed in " + where + "; nothing was written"},
        {"no line", fixedHeader(), "", false, "in.bdf: not a BDF or PCF font file"},
        {"done", fixedHeader(), oneGlyph({}, 2), false,
         "1 glyphs of in.bdf (phone codes (charset none)) imported into " + where},
        {"cut", fixedHeader(), oneGlyph({}, 2, 5, 10, 10), true,
         "1 glyphs of in.bdf (phone codes (charset none)) imported into " + where +
             "\ncut: 10 of 50 pixels of 1 glyphs"},
        {"no phone code", fixedHeader(0xFF), oneGlyph("ISO10646-1", 0x4E00), true,
         "0 glyphs of in.bdf (Unicode (charset ISO10646-1)) imported into " + where +
             "\nleft out: 1 with no phone code: U+4E00 'g'"},
        {"unknown charset", fixedHeader(), oneGlyph("PARATYPE-PT154", 2), true,
         "in.bdf: the charset PARATYPE-PT154 is not one this tool decodes, so where its glyphs go is not known; "
         "--encoding unicode reads ENCODING as Unicode, --encoding raw as phone codes; nothing was written"},
        {"outside", fixedHeader(), oneGlyph({}, 9), true,
         "0 glyphs of in.bdf (phone codes (charset none)) imported into " + where +
             "\nleft out: 1 with codes outside 0-3, 0 unencoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportFontFileRequest request;
        request.path = QStringLiteral("in.bdf");
        request.bytes = c.file;
        request.variantName = where;
        request.header = c.header;
        request.rows = blankRows(c.header);
        FixedAnswers answer(c.answer);
        const ImportFontFileOutcome out = importFontFile(request, answer);
        // Here the file is present but empty, which is a parse failure and not a missing file. The
        // wording is taken from the outcome's own parse error, so this checks only that the file
        // name is put in front of it.
        if (QLatin1String(c.name) == QLatin1String("no line")) {
            ASSERT_EQ(out.refusal, ImportRefusal::NotParsed);
            EXPECT_EQ(out.text(), QStringLiteral("in.bdf: %1").arg(out.parseError));
            continue;
        }
        // Compared as standard strings, which the test framework prints as readable text when they
        // differ.
        EXPECT_EQ(out.text().toStdString(), c.english.toStdString());
    }
    CodeRanges bad = parseCodeRanges(QStringLiteral("3-1"));
    EXPECT_EQ(bad.error.text(), QStringLiteral("codes and ranges such as 0x00-0x1F,0x98 are wanted, not '3-1'"));
    FixedAnswers yes(true);
    // The rows run from 0 to 3, so 4 is the first code past the end and the request is refused
    // whatever the answer.
    const RemoveCharactersOutcome past = removeCharacters({blankRows(fixedHeader()), {4}, 3}, yes);
    EXPECT_EQ(past.message.text(), QStringLiteral("code 0x4 is not a code of the variant (0 to 0x3)"));
    // Other tests in this program compare Russian messages and may run after this one, so the
    // translator must not stay installed.
    QCoreApplication::removeTranslator(&english);
}

} // namespace
} // namespace orvane::ops
