/*
 * Exports a small table of string slots as PO text, then puts hand-written PO and CSV translations
 * back into it, checking where each text lands and what is reported. The tests build on one table
 * of five slots, made afresh by each call, so none sees the changes of another. Exports are read
 * back with the PO reader and compared entry by entry. An import takes two steps, reading the file
 * and applying it, and the second step either refuses everything and keeps the old texts or
 * returns the rows with lists of what it left alone. Tests that compare reports need the English
 * texts installed first.
 */
#include "interchange/StringsTransfer.h"
#include "base/CodePage.h"
#include "interchange/Po.h"
#include "support/EnglishTexts.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::transfer;

namespace {

// A table in which one text stands twice, in slots of different room, and
// one slot is empty.
std::vector<StringSlot> tableSlots()
{
    // The length is the slot's whole size in bytes, and a text may take one byte less: the exports
    // below give a slot of 3 as "max 2 bytes".
    const auto slot = [](std::int32_t offset, std::int32_t len, const char* text) {
        return StringSlot{offset, len, textToDesktop(QString::fromUtf8(text)).bytes, false};
    };
    // The slots lie end to end: 0x100 + 3 is 0x103, and so on up to 0x110 + 5 = 0x115. Changing a
    // length therefore moves the offsets after it, the end of the area and the offsets and rooms
    // the cases expect.
    return {slot(0x100, 3, "OK"), slot(0x103, 5, "Menu"), slot(0x108, 6, "OK"), slot(0x10E, 2, ""),
            slot(0x110, 5, "Back")};
}

// The end is exclusive, being the first byte after the last slot. Reports print both bounds as
// they stand here, as "0x100-0x115".
const TableArea kArea{0x100, 0x115};

// Decodes the rows from the desktop code page, so that they compare with the plain literals of the
// cases. The order of the slots is kept, and an empty slot gives an empty string.
QStringList textsOf(const std::vector<StringSlotText>& rows)
{
    QStringList out;
    for (const StringSlotText& r : rows)
        out.append(desktopToText(r.Text));
    return out;
}

TEST(StringsExport, OneEntryPerTextWithEveryOffsetAndTheSmallestRoom)
{
    // With no key mode given, entries are keyed by their text: the five slots become three
    // entries, as the two "OK" slots share one and the empty slot is left out and counted.
    const ExportFile file = exportStrings(tableSlots(), Format::Po, kArea, QStringLiteral("img.bin"),
                                          QStringLiteral("ru"), QStringLiteral("test"));
    EXPECT_EQ(file.emptyLeftOut, 1);
    const po::ReadResult r = po::read(file.content);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // This has to stop the test on a mismatch, because the loop below runs over the entries read
    // and indexes the three expected ones with the same number.
    ASSERT_EQ(r.entries.size(), 3u);
    struct Expected {
        const char* id;
        QStringList references;
        const char* room;
    };
    // Entries come in the order of their first slot. "OK" has room for 3 - 1 = 2 bytes at 0x100
    // and 6 - 1 = 5 at 0x108. The smaller is the one printed, so a translation within it fits both
    // slots.
    const Expected expected[] = {
        {"OK", {QStringLiteral("0x100"), QStringLiteral("0x108")}, "max 2 bytes"},
        {"Menu", {QStringLiteral("0x103")}, "max 4 bytes"},
        {"Back", {QStringLiteral("0x110")}, "max 4 bytes"},
    };
    for (std::size_t i = 0; i < r.entries.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_FALSE(r.entries[i].context.has_value());
        EXPECT_EQ(r.entries[i].id, QString::fromUtf8(expected[i].id));
        EXPECT_EQ(r.entries[i].references, expected[i].references);
        EXPECT_EQ(r.entries[i].extractedComments, QStringList{QString::fromUtf8(expected[i].room)});
    }
}

TEST(StringsExport, OffsetContextsGiveOneEntryPerSlot)
{
    // Keyed by offset, no two slots are merged, so both "OK" slots and the empty one keep entries
    // of their own.
    const ExportFile file = exportStrings(tableSlots(), Format::Po, kArea, QStringLiteral("img.bin"),
                                          QStringLiteral("ru"), QStringLiteral("test"), PoKeys::Offsets);
    EXPECT_EQ(file.emptyLeftOut, 0);
    const po::ReadResult r = po::read(file.content);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.entries.size(), 5u);
    // Index 2 is the second "OK". Its context tells it from the first, and its room is that of its
    // own slot, 6 - 1 = 5, not the smaller 2 of the other.
    EXPECT_EQ(r.entries[2].context, QStringLiteral("0x108"));
    EXPECT_EQ(r.entries[2].references, QStringList{QStringLiteral("0x108")});
    EXPECT_EQ(r.entries[2].extractedComments, QStringList{QStringLiteral("max 5 bytes")});
    EXPECT_EQ(r.entries[3].context, QStringLiteral("0x10E")); // the empty text keeps its entry
    EXPECT_TRUE(r.entries[3].id.isEmpty());
}

// Where each entry goes: by the slot it names while that slot holds its
// source, by its text otherwise; what is left alone is said.
TEST(StringsImport, EntriesFindTheirSlots)
{
    // The reports in the tool's words.
    const test::EnglishTexts english;
    // The expected lines below are English, so without the translation each comparison of a report
    // would fail for a reason that has nothing to do with the import.
    ASSERT_TRUE(english.installed());
    struct Case {
        const char* name;
        Format format;
        QByteArray file;
        QStringList texts; // the five slots afterwards; empty when refused
        const char* says;  // a line of the report or of the refusal
    };
    const QByteArray po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    const QByteArray csv = "offset,max bytes,text,translation\r\n";
    // One fault refuses the whole file: "Хор" takes 3 bytes and would fit the 5 of slot 0x108, but
    // not the 2 of slot 0x100, so neither is written. An entry that merely finds no slot, or finds
    // a changed one, is reported while the others still go in, unless none of them does.
    const Case cases[] = {
        {"keyed by the text: every slot of it",
         Format::Po,
         po + "#: 0x100 0x108\nmsgid \"OK\"\nmsgstr \"Да\"\n",
         {"Да", "Menu", "Да", "", "Back"},
         nullptr},
        {"keyed by the text: also the slot it does not name",
         Format::Po,
         po + "#: 0x100\nmsgid \"OK\"\nmsgstr \"Да\"\n",
         {"Да", "Menu", "Да", "", "Back"},
         nullptr},
        {"offset contexts: each into its own slot",
         Format::Po,
         po + "msgctxt \"0x100\"\nmsgid \"OK\"\nmsgstr \"Да\"\n\nmsgctxt \"0x108\"\nmsgid \"OK\"\nmsgstr \"Хорош\"\n",
         {"Да", "Menu", "Хорош", "", "Back"},
         nullptr},
        {"offset context: only its own slot while it holds the text",
         Format::Po,
         po + "msgctxt \"0x100\"\nmsgid \"OK\"\nmsgstr \"Да\"\n",
         {"Да", "Menu", "OK", "", "Back"},
         nullptr},
        {"offset context of a changed slot: by the text, and the slot is said",
         Format::Po,
         po + "msgctxt \"0x100\"\nmsgid \"OK\"\nmsgstr \"Да\"\n\nmsgctxt \"0x103\"\nmsgid \"Back\"\nmsgstr \"Нзд\"\n",
         {"Да", "Menu", "OK", "", "Нзд"},
         "f:8: the string at 0x103 is now \"Menu\", not \"Back\" (changed in this build; left as it is)"},
        {"references of other tools name no slot",
         Format::Po,
         po + "#: src/menu.c:10\nmsgid \"Menu\"\nmsgstr \"Меню\"\n",
         {"OK", "Меню", "OK", "", "Back"},
         nullptr},
        {"an entry for no string",
         Format::Po,
         po + "#: 0x103\nmsgid \"Menu\"\nmsgstr \"Меню\"\n\n#: 0x200\nmsgid \"Gone\"\nmsgstr \"Нет\"\n",
         {"OK", "Меню", "OK", "", "Back"},
         "f:9: no string of the table 0x100-0x115 is \"Gone\""},
        {"a slot that holds the translation already",
         Format::Po,
         po + "#: 0x103\nmsgid \"Start\"\nmsgstr \"Menu\"\n\n#: 0x110\nmsgid \"Back\"\nmsgstr \"Нзд\"\n",
         {"OK", "Menu", "OK", "", "Нзд"},
         "f:5: the string at 0x103 holds this translation of \"Start\" already"},
        {"CSV: the offset where its text stands, the text otherwise",
         Format::Csv,
         csv + "0x100,2,OK,Да\r\n,4,Back,Нзд\r\n0x999,4,Menu,Меню\r\n",
         {"Да", "Меню", "OK", "", "Нзд"},
         nullptr},
        {"one text translated in two ways",
         Format::Csv,
         csv + ",4,Back,Нзд\r\n,4,Back,Взд\r\n,4,Menu,Меню\r\n",
         {"OK", "Меню", "OK", "", "Back"},
         "f: the string at 0x110, \"Back\", is translated differently on lines 2, 3; left as it is"},
        {"each slot against its own room",
         Format::Po,
         po + "#: 0x100 0x108\nmsgid \"OK\"\nmsgstr \"Хор\"\n",
         {},
         "f:5: 0x100: the translation takes 3 bytes, the slot holds at most 2"},
        {"a character outside the Basic Multilingual Plane: named by its code point",
         Format::Po,
         po + "#: 0x103\nmsgid \"Menu\"\nmsgstr \"a\U0001F600\"\n",
         {},
         "f:5: 0x103: character '\U0001F600' (U+1F600) has no Windows-1251 code"},
        {"one slot named by two entries",
         Format::Po,
         po + "msgctxt \"0x100\"\nmsgid \"OK\"\nmsgstr \"a\"\n\n#: 0x100\nmsgid \"OK\"\nmsgstr \"b\"\n",
         {},
         "f:9: 0x100 is translated a second time (first on line 4)"},
        {"a file of which nothing goes anywhere",
         Format::Po,
         po + "msgid \"Gone\"\nmsgstr \"x\"\n",
         {},
         "f: none of its 1 translations goes into a string of the table 0x100-0x115; nothing was written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TranslationsRead read = readTranslations(c.file, QStringLiteral("f"), c.format);
        // Each case has to be readable as a file. The refusals expected here come from applying
        // the translations.
        ASSERT_FALSE(read.refusal.refused()) << read.refusal.text.toStdString();
        const TranslationsApplied applied =
            applyTranslations(tableSlots(), read.translations, TranslationTable(), QStringLiteral("f"), kArea);
        // Gathers every kind of report in one list, so a case need not say which of them holds its
        // line. The refusal text is always the first element, so a run with nothing to say gives a
        // list of one empty string, not an empty list.
        const QStringList said = QStringList{applied.refusal.text} + applied.refusal.lines + applied.unmatched +
                                 applied.changed + applied.conflicting + applied.translatedBefore;
        if (c.says) {
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_EQ(said, QStringList{QString()}) << said.join(QLatin1Char('\n')).toStdString();
        }
        if (c.texts.isEmpty()) {
            // A refusal is all or nothing: no slot counts as translated and the rows still hold
            // the texts they came with.
            EXPECT_TRUE(applied.refusal.refused());
            EXPECT_TRUE(applied.translated.empty());
            EXPECT_EQ(textsOf(applied.rows), (QStringList{"OK", "Menu", "OK", "", "Back"}));
            continue;
        }
        ASSERT_FALSE(applied.refusal.refused()) << applied.refusal.lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(textsOf(applied.rows), c.texts);
        // Exactly the slots whose text changed are the ones translated.
        std::size_t changedSlots = 0;
        // The expected count comes from the case itself, by comparing its texts with the untouched
        // table. A case that is not refused must therefore list five texts.
        for (std::size_t i = 0; i < tableSlots().size(); ++i)
            changedSlots += c.texts[static_cast<qsizetype>(i)] != desktopToText(tableSlots()[i].Text) ? 1 : 0;
        EXPECT_EQ(applied.translated.size(), changedSlots);
    }
}

// The strings 0x20 bytes on, as another build keeps them: the distance is
// found from the entries that went in by their text, and tells which slot of
// an entry that went nowhere changed.
TEST(StringsImport, AMovedTableTellsWhichStringChanged)
{
    // The reports in the tool's words.
    const test::EnglishTexts english;
    ASSERT_TRUE(english.installed());
    std::vector<StringSlot> moved = tableSlots();
    // Only the offsets move. The file below still names the old ones, so its references hit none
    // of these slots by their source text, and "OK" and "Menu" are placed by text.
    for (StringSlot& s : moved)
        s.Offset += 0x20;
    // "Back" now stands nowhere in the table, so its entry can go neither by offset nor by text.
    moved[4].Text = QByteArray("Prev");
    const QByteArray file = "#: 0x100 0x108\nmsgid \"OK\"\nmsgstr \"Да\"\n\n"
                            "#: 0x103\nmsgid \"Menu\"\nmsgstr \"Меню\"\n\n"
                            "#: 0x110\nmsgid \"Back\"\nmsgstr \"Нзд\"\n";
    const TranslationsRead read = readTranslations(file, QStringLiteral("f"), Format::Po);
    const TranslationsApplied applied =
        applyTranslations(moved, read.translations, TranslationTable(), QStringLiteral("f"), {0x120, 0x135});
    ASSERT_FALSE(applied.refusal.refused());
    EXPECT_EQ(textsOf(applied.rows), (QStringList{"Да", "Меню", "Да", "", "Prev"}));
    EXPECT_EQ(applied.entriesUsed, 2u);
    EXPECT_TRUE(applied.unmatched.isEmpty()) << applied.unmatched.join(QLatin1Char('\n')).toStdString();
    // The entries that went in moved from 0x100 to 0x120 and from 0x103 to 0x123, a distance of
    // 0x20. Added to the 0x110 of the third entry this gives 0x130, where "Prev" stands, so the
    // entry is reported as a changed string and not as unmatched.
    EXPECT_EQ(applied.changed,
              QStringList{QStringLiteral(
                  "f:10: the string at 0x130 is now \"Prev\", not \"Back\" (changed in this build; left as it is)")});
}

} // namespace
