/*
 * Checks previewString, drawStringPreview and slotByteCount on a small variant built in memory,
 * with no window involved. Text goes through the pairs of sampleTable to phone codes, each code is
 * looked up in the list filled by fillVariant, and the resulting widths, positions, lines and
 * missing codes are compared with numbers worked out through w. The drawing is sampled at a few
 * pixels per glyph, and the byte counter is held against the block BuildStringBlock makes.
 */
#include "string_editor/StringPreview.h"
#include "strings/StringTable.h"

#include "fonts/StoredPicture.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Desktop 'A' (0x41) is phone 0x10 and 'Б' (0xC1) phone 0x11; every other code stays.
TranslationTable sampleTable()
{
    // The third pair sends 'В' (0xC2) to 0x12, the one code fillVariant marks absent, so plain
    // text can reach an absent glyph.
    return TranslationTable::fromEntries({{0x10, 0x41, kBothWays}, {0x11, 0xC1, kBothWays}, {0x12, 0xC2, kBothWays}});
}

// Codes 0x00-0x7F, 8 high; code c is 1 + c % 4 wide with ink in its top-left
// pixel. Code 0x12 is absent, as a proportional variant can have it.
void fillVariant(CharacterList& list, bool fixed = false)
{
    for (int c = 0; c < 0x80; ++c) {
        CharRecord r;
        r.Index = c;
        r.CharWidth = 1 + c % 4;
        r.CharHeight = 8;
        // The absent record still has a width (0x12 is 18, so 1 + 18 % 4 = 3) and a picture; a
        // preview width of 0 can therefore only come from this flag.
        r.CharPresent = c == 0x12 ? 0 : 1;
        r.Fixed = fixed;
        QImage p(r.CharWidth, 8, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so the fill must come before the single ink pixel
        // is set.
        p.fill(kBackground);
        p.setPixel(0, 0, kInk);
        r.Data = pictureToStored(p);
        list.appendAndPost(r);
    }
}

// Repeats the width formula of fillVariant, and both must change together. 'z' is 122, so it is 3
// wide; '0' to '3' are 1, 2, 3 and 4 wide.
int w(int code) { return 1 + code % 4; }

struct PreviewCase {
    const char* name;
    QString text;
    QByteArray codes;
    // One entry per glyph: a line break has none, while a code without a drawable glyph keeps its
    // place with width 0.
    std::vector<int> widths;
    // The widest line, not the sum of all: "A\nzz" has lines of 1 and 6 and gives 6.
    int width;
    int lines;
    // A code is listed once however often it occurs, as "ВВz" shows with a single 0x12.
    std::vector<std::uint8_t> missing;
};

const PreviewCase kCases[] = {
    {"recoded_through_the_table",
     QStringLiteral("AБ"),
     QByteArray("\x10\x11"),
     {w(0x10), w(0x11)},
     w(0x10) + w(0x11),
     1,
     {}},
    {"untranslated_codes_stay", QStringLiteral("0z"), QByteArray("0z"), {w('0'), w('z')}, w('0') + w('z'), 1, {}},
    {"line_break_starts_a_line",
     QStringLiteral("A\nzz"),
     QByteArray("\x10\nzz"),
     {w(0x10), w('z'), w('z')},
     std::max(w(0x10), 2 * w('z')),
     2,
     {}},
    {"carriage_returns_dropped",
     QStringLiteral("A\r\nz"),
     QByteArray("\x10\nz"),
     {w(0x10), w('z')},
     std::max(w(0x10), w('z')),
     2,
     {}},
    {"code_without_a_row", QStringLiteral("zя"), QByteArray("z\xFF"), {w('z'), 0}, w('z'), 1, {0xFF}},
    {"absent_glyph", QStringLiteral("ВВz"), QByteArray("\x12\x12z"), {0, 0, w('z')}, w('z'), 1, {0x12}},
    {"empty", QString(), QByteArray(), {}, 0, 1, {}},
};

class StringPreviewCodes : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(StringPreviewCodes, GivesThePhoneCodesAndTheGlyphWidths)
{
    const PreviewCase& c = GetParam();
    CharacterList list;
    fillVariant(list);
    const StringPreview p = previewString(c.text, sampleTable(), &list, 0);
    EXPECT_TRUE(p.fontLoaded);
    EXPECT_TRUE(p.encodable);
    EXPECT_EQ(p.phoneCodes, c.codes);
    std::vector<int> widths;
    for (const PreviewGlyph& g : p.glyphs)
        widths.push_back(g.width);
    EXPECT_EQ(widths, c.widths);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.lines, c.lines);
    // Each line takes the full 8 rows, and empty text still counts as one line, so its height is 8
    // and not 0.
    EXPECT_EQ(p.height(), 8 * c.lines);
    EXPECT_EQ(p.missingCodes, c.missing);
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Texts, StringPreviewCodes, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(StringPreview, GlyphsStandSideBySideAtTheirWidths)
{
    CharacterList list;
    fillVariant(list);
    const StringPreview p = previewString(QStringLiteral("0123\n3"), sampleTable(), &list, 0);
    // The break gives no glyph, so six characters make five; the loop and glyphs[4] below rely on
    // that count.
    ASSERT_EQ(p.glyphs.size(), 5u);
    // In numbers 0, 1, 3, 6 and, after the break, 0 again.
    const int expectedX[] = {0, w('0'), w('0') + w('1'), w('0') + w('1') + w('2'), 0};
    for (std::size_t i = 0; i < p.glyphs.size(); ++i)
        EXPECT_EQ(p.glyphs[i].x, expectedX[i]) << i;
    EXPECT_EQ(p.glyphs[4].line, 1);

    // Drawn twice as large: the ink of each glyph's top-left pixel at its place.
    const QImage drawn = drawStringPreview(p, list, 2);
    // The first line is 1 + 2 + 3 + 4 = 10 wide and two lines are 16 high, so the picture is 20 by
    // 32.
    ASSERT_EQ(drawn.size(), QSize(p.width * 2, 16 * 2));
    for (const PreviewGlyph& g : p.glyphs) {
        const QPoint at(g.x * 2, g.line * 16);
        EXPECT_EQ(drawn.pixel(at), kInk);
        EXPECT_EQ(drawn.pixel(at + QPoint(1, 1)), kInk);
        // Two rows down is the second source row, which has no ink and shows the preview's own
        // screen colour. The probe goes down and not right because '0' is only one pixel wide, and
        // its right neighbour is the next glyph's ink.
        EXPECT_EQ(drawn.pixel(at + QPoint(0, 2)), kPreviewScreen);
    }
}

TEST(StringPreview, AFixedWidthVariantDrawsEveryGlyphAtItsWidth)
{
    CharacterList list;
    fillVariant(list, true);
    // 'z' is 3 wide in its record and 'В' is flagged absent, yet with Fixed set and 6 passed as
    // the width both take 6 and neither is missing.
    const StringPreview p = previewString(QStringLiteral("zВ"), sampleTable(), &list, 6);
    ASSERT_EQ(p.glyphs.size(), 2u);
    EXPECT_EQ(p.glyphs[0].width, 6);
    EXPECT_EQ(p.glyphs[1].width, 6);
    EXPECT_FALSE(p.glyphs[1].missing);
    EXPECT_EQ(p.width, 12);
}

TEST(StringPreview, SaysWhenThereIsNoFontOrACharacterWithoutACode)
{
    CharacterList empty;
    CharacterList closed;
    fillVariant(closed);
    closed.close();
    // Three ways to have no font: no list at all, a list never filled, and one filled and then
    // closed.
    const std::vector<const CharacterList*> lists{nullptr, &empty, &closed};
    for (const CharacterList* list : lists) {
        const StringPreview p = previewString(QStringLiteral("Az"), sampleTable(), list, 0);
        EXPECT_FALSE(p.fontLoaded);
        EXPECT_EQ(p.phoneCodes, QByteArray("\x10z")); // the codes do not need a font
        EXPECT_TRUE(p.missingCodes.empty());
        // The drawing takes the list by reference, so the empty list is passed even in the round
        // where the pointer is null.
        EXPECT_TRUE(drawStringPreview(p, empty, 2).isNull());
    }

    CharacterList list;
    fillVariant(list);
    // U+2605 has no code in Windows-1251. It is reported by its index in the text and left out of
    // the codes, while the characters on both sides of it are kept.
    const StringPreview p = previewString(QString::fromUtf16(u"z\u2605z"), sampleTable(), &list, 0);
    EXPECT_FALSE(p.encodable);
    EXPECT_EQ(p.badChar, QChar(0x2605));
    EXPECT_EQ(p.badPosition, 1);
    EXPECT_EQ(p.phoneCodes, QByteArray("zz"));
}

// The counter counts what the writer keeps: checked against the string block
// it builds, with and without "+1" (which adds no byte to the slot).
TEST(StringPreview, CountsTheStoredBytesTheWriterKeeps)
{
    struct Case {
        QByteArray stored;
        std::int32_t len;
        bool unterminated;
        int used, max;
        bool over;
    };
    // With a terminator the limit is Len - 1, without one it is Len. Five bytes in a slot of Len 5
    // thus count as 4 of 4 and over, but as 5 of 5 when unterminated.
    const Case cases[] = {
        {"ABCD", 5, false, 4, 4, false},
        {"ABCDE", 5, false, 4, 4, true},  // "+1" and no line break: the box holds 5,
                                          // the writer keeps 4
        {"AB\nC", 5, false, 4, 4, false}, // "+1" and a line break: one stored byte
        {"", 5, false, 0, 4, false},
        {"", 1, false, 0, 0, false},
        {"A", 1, false, 0, 0, true},
        {"ABCDE", 5, true, 5, 5, false}, // a slot cut by the area's end keeps all its bytes
    };
    const TranslationTable none;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        const SlotCount n = slotByteCount(c.stored.size(), c.len, c.unterminated);
        EXPECT_EQ(n.used, c.used);
        EXPECT_EQ(n.max, c.max);
        EXPECT_EQ(n.over, c.over);
        const StringSlotText row{c.len, c.stored, c.unterminated};
        const QByteArray block = BuildStringBlock({&row, 1}, none);
        // Every zero in the block is taken for filling, which holds only while no case stores a
        // 0x00 inside its text.
        EXPECT_EQ(n.used, static_cast<int>(block.size() - block.count('\0')));
    }
}

} // namespace
