/*
 * Turns the bytes of a string slot into the text shown to the user and turns edited text back into
 * bytes, checking that whatever the user left alone keeps its exact bytes. slotTextOf supplies the
 * shown text along with the bytes behind each character, and bytesOfEditedText needs that result
 * to tell kept characters from typed ones. This matters where different bytes look the same on
 * screen, such as 0xA0 and a space. The last test ties the room reported for a slot to what the
 * block writer really keeps.
 */
#include "strings/SlotText.h"
#include "strings/StringTable.h"
#include "support/ByteList.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

using orvane::test::bytesOf;

// Every byte a slot can hold, between two letters, comes back as it was when
// the shown text is applied unedited, and keeps its bytes when the user edits
// the text around it.
TEST(SlotText, EveryByteSurvivesAnUneditedApplyAndAnEditBesideIt)
{
    // Zero is left out because it ends a slot's text and so cannot stand between two letters.
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        const QByteArray bytes = bytesOf({'a', b, 'z'});
        const SlotText text = slotTextOf(bytes);
        // There is one entry of bytes for each character shown, which is what lets an untouched
        // character be traced back to its bytes.
        ASSERT_EQ(text.bytesOf.size(), static_cast<std::size_t>(text.shown.size()));
        EncodeResult same = bytesOfEditedText(text, text.shown);
        EXPECT_TRUE(same.ok);
        EXPECT_EQ(same.bytes, bytes);

        QString edited = text.shown;
        // Both ends change in one edit, so the middle byte has to be matched between two typed
        // parts. For 0xA0 the result is b, b, 0xA0, z, !.
        edited.replace(0, 1, QStringLiteral("bb"));
        edited.append(QStringLiteral("!"));
        const EncodeResult changed = bytesOfEditedText(text, edited);
        EXPECT_TRUE(changed.ok);
        EXPECT_EQ(changed.bytes, bytesOf({'b', 'b', b, 'z', '!'}));
    }
}

struct EditCase {
    const char* name;
    QByteArray bytes;
    QString edited; // from the shown text
    QByteArray expected;
};

TEST(SlotText, OnlyWhatTheUserTypedChanges)
{
    // In TypedSpaceBesideNbsp the first of the two spaces keeps 0xA0 and the second becomes 0x20.
    // A lone CR and a CR LF pair are each shown as one line break and go back as they were, while
    // a typed break becomes LF.
    const EditCase cases[] = {
        {"NbspShownAsSpace", bytesOf({'x', 0xA0, 'y'}), QStringLiteral("x y"), bytesOf({'x', 0xA0, 'y'})},
        {"TypedSpaceBesideNbsp", bytesOf({'x', 0xA0, 'y'}), QStringLiteral("x  y"), bytesOf({'x', 0xA0, ' ', 'y'})},
        {"NbspReplaced", bytesOf({'x', 0xA0, 'y'}), QStringLiteral("x_y"), bytesOf({'x', '_', 'y'})},
        {"LoneCrStaysCr", bytesOf({'A', '\r', 'B'}), QStringLiteral("A\nBC"), bytesOf({'A', '\r', 'B', 'C'})},
        {"CrLfStaysCrLf", bytesOf({'A', '\r', '\n', 'B'}), QStringLiteral("A\nB"), bytesOf({'A', '\r', '\n', 'B'})},
        {"TypedLineBreakIsLf", bytesOf({'A', '\r', 'B'}), QStringLiteral("A\nB\nC"),
         bytesOf({'A', '\r', 'B', '\n', 'C'})},
        {"CrAtTheEnd", bytesOf({'A', '\r'}), QStringLiteral("A\n"), bytesOf({'A', '\r'})},
        {"TwoEditsKeepTheMiddle", bytesOf({'a', 0xA0, 'b', 0xA0, 'c'}), QStringLiteral("Xa b cY"),
         bytesOf({'X', 'a', 0xA0, 'b', 0xA0, 'c', 'Y'})},
        {"Emptied", bytesOf({'a', 0xA0}), QString(), QByteArray()},
        // 0x98 has no character in Windows-1251: whatever it is shown as, it is kept as its byte.
        {"UndefinedCodeKept", bytesOf({'a', 0x98}), QStringLiteral("a") + desktopCharOf(0x98) + QStringLiteral("b"),
         bytesOf({'a', 0x98, 'b'})},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SlotText text = slotTextOf(c.bytes);
        const EncodeResult r = bytesOfEditedText(text, c.edited);
        EXPECT_TRUE(r.ok);
        // Compared as hex so that a failure prints bytes that have no visible form.
        EXPECT_EQ(r.bytes.toHex(' '), c.expected.toHex(' '));
    }
}

TEST(SlotText, TypedCharacterWithoutACodeIsNamed)
{
    // The star sits between two kept letters, so badPosition is 1, counted from zero in the edited
    // text. The bytes still come back as ab although the result is not ok, so callers have to look
    // at ok first.
    const SlotText text = slotTextOf("ab");
    const EncodeResult r = bytesOfEditedText(text, QString::fromUtf16(u"a\u2605b"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.badChar, QChar(0x2605));
    EXPECT_EQ(r.badPosition, 1);
    EXPECT_EQ(r.bytes, QByteArray("ab"));
}

// The room the counter shows is the room the writer fills.
TEST(SlotText, RoomIsWhatTheWriterKeeps)
{
    const TranslationTable none;
    for (bool unterminated : {false, true})
        for (std::int32_t len = 1; len <= 6; ++len) {
            SCOPED_TRACE(len);
            // Ten letters are more than the longest slot tried, so the text fills the slot and the
            // letters left in the block measure its room. A terminated slot of 4 keeps 3 of them
            // and ends in a zero.
            const StringSlotText row{len, QByteArray(10, 'A'), unterminated};
            const QByteArray block = BuildStringBlock({&row, 1}, none);
            EXPECT_EQ(slotTextRoom(len, unterminated), block.count('A'));
        }
    // Lengths of zero or less have a room of 0, never a negative one.
    EXPECT_EQ(slotTextRoom(0, false), 0);
    EXPECT_EQ(slotTextRoom(-3, true), 0);
}

} // namespace
