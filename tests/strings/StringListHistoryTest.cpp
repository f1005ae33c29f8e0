/*
 * Runs edits of a string list through its undo history and compares the rows after each step. The
 * helpers fill the list, apply a text to a row and collect the current texts. A history is
 * attached after the first read, records the edits that change a row, and puts rows back through
 * the list itself, so the list's own signals fire for undo as well. Reading the list again makes
 * the recorded steps worthless, since row numbers would then point at other strings.
 */
#include "base/EditHistory.h"
#include "strings/StringList.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Clears and refills the list between disableControls and enableControls. Offsets run on from
// 0x100 by each Len, the text size plus 2, so after "one" with Len 5 the second row starts at
// 0x105.
void read(StringList& list, const QStringList& texts)
{
    list.disableControls();
    list.clear();
    int offset = 0x100;
    for (const QString& t : texts) {
        StringRecord r;
        r.Offset = offset;
        r.Len = static_cast<std::int32_t>(t.size()) + 2;
        r.DATA = t;
        r.DATA1 = t;
        r.DATA1Bytes = t.toLatin1();
        offset += r.Len;
        list.appendAndPost(r);
    }
    list.enableControls();
}

// Sets the text and its bytes together so the two stay in step; DATA keeps the text as read.
// toLatin1 loses characters beyond Latin-1, so the texts passed in have to stay within it.
void apply(StringList& list, int row, const QString& text)
{
    list.editRow(row, [&](StringRecord& r) {
        r.DATA1 = text;
        r.DATA1Bytes = text.toLatin1();
    });
}

QStringList texts(const StringList& list)
{
    QStringList out;
    for (const StringRecord& r : list.records())
        out << r.DATA1;
    return out;
}

TEST(StringListHistory, EveryAppliedTextIsUndoneAndRedoneInTurn)
{
    StringList list;
    read(list, {"one", "two", "three"});
    auto* history = new EditHistory(&list);
    apply(list, 1, "TWO");
    apply(list, 2, "3");
    apply(list, 2, "3"); // the same text again: nothing new to undo
    EXPECT_EQ(history->undoCount(), 2u);
    // The label counts rows from one, so row index 2 appears as 3.
    EXPECT_EQ(history->undoLabel(), QStringLiteral("строка 3"));

    // The spies are created after the three edits, so they count only what undo causes.
    QSignalSpy posts(&list, &StringList::afterPost);
    QSignalSpy shown(history, &EditHistory::rowShown);
    ASSERT_TRUE(history->undo());
    EXPECT_EQ(texts(list), (QStringList{"one", "TWO", "three"}));
    EXPECT_EQ(list.at(2).DATA1Bytes, QByteArray("three"));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.last().at(0).toInt(), 2);
    ASSERT_TRUE(history->undo());
    EXPECT_EQ(texts(list), (QStringList{"one", "two", "three"}));
    EXPECT_FALSE(history->undo());
    // Two undos changed a row and posted once each; the third had nothing to undo and posted
    // nothing.
    EXPECT_EQ(posts.count(), 2);
    // The row keeps its number and place however often it is put back.
    EXPECT_EQ(list.at(1).RecId, 2);
    EXPECT_EQ(list.at(1).Offset, 0x105);

    ASSERT_TRUE(history->redo());
    ASSERT_TRUE(history->redo());
    EXPECT_EQ(texts(list), (QStringList{"one", "TWO", "3"}));
    EXPECT_FALSE(history->redo());

    // This leaves one step to redo, without which the check after the new edit would prove
    // nothing.
    ASSERT_TRUE(history->undo());
    apply(list, 0, "ONE"); // a new edit ends the redo
    EXPECT_FALSE(history->canRedo());
}

TEST(StringListHistory, ANewReadEmptiesIt)
{
    StringList list;
    read(list, {"one", "two"});
    auto* history = new EditHistory(&list);
    apply(list, 0, "1");
    ASSERT_TRUE(history->canUndo());
    read(list, {"uno", "dos"}); // the same number of rows, other strings
    EXPECT_FALSE(history->canUndo());
    EXPECT_FALSE(history->undo());
    EXPECT_EQ(texts(list), (QStringList{"uno", "dos"}));
    // The history goes on recording after the new read, and its undo stops at the strings of that
    // read.
    apply(list, 1, "2");
    ASSERT_TRUE(history->undo());
    EXPECT_EQ(texts(list), (QStringList{"uno", "dos"}));
}

} // namespace
