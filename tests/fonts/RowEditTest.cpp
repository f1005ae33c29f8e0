#include "base/EditHistory.h"
#include "fonts/CharacterList.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

CharRecord row(int index)
{
    CharRecord r;
    r.Index = index;
    r.CharCode = codeText(index);
    r.CharWidth = 6;
    return r;
}

// A row is edited by its number: the post is a post like any other, and undo
// names the row it put back for the view to show.
TEST(RowEdit, EditsTheRowGivenAndUndoShowsTheStepsFirstRow)
{
    CharacterList list;
    auto* history = new EditHistory(&list);
    for (int i = 0; i < 4; ++i)
        list.appendAndPost(row(0x41 + i));
    QSignalSpy posts(&list, &CharacterList::afterPost);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);

    list.editRow(2, [](CharRecord& r) { r.CharWidth = 1; });
    EXPECT_EQ(list.at(2).CharWidth, 1);
    EXPECT_EQ(list.at(1).CharWidth, 6);
    EXPECT_EQ(posts.size(), 1);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 2);
    EXPECT_EQ(history->undoLabel(), QStringLiteral("изменение символа 0x43"));

    // Many rows in one step.
    {
        const EditRecorder::Step step(list, QStringLiteral("две строки"));
        list.editRow(1, [](CharRecord& r) { r.CharWidth = 2; });
        list.editRow(3, [](CharRecord& r) { r.CharWidth = 3; });
    }
    EXPECT_EQ(history->undoCount(), 2u);

    posts.clear();
    QSignalSpy shown(history, &EditHistory::rowShown);
    ASSERT_TRUE(history->undo());
    EXPECT_EQ(list.at(1).CharWidth, 6);
    EXPECT_EQ(list.at(3).CharWidth, 6);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.last().at(0).toInt(), 1); // the step's first row
    EXPECT_EQ(posts.size(), 2);               // every row put back is a post
    ASSERT_TRUE(history->undo());
    EXPECT_EQ(list.at(2).CharWidth, 6);
    EXPECT_EQ(shown.last().at(0).toInt(), 2);
    ASSERT_TRUE(history->redo());
    EXPECT_EQ(list.at(2).CharWidth, 1);
}

TEST(RowEdit, ARowOutsideTheListOrAClosedListIsRefused)
{
    CharacterList list;
    list.appendAndPost(row(0x41));
    for (int bad : {-1, 1, 100})
        EXPECT_THROW(list.editRow(bad, [](CharRecord& r) { r.CharWidth = 1; }), DatasetError) << bad;
    EXPECT_EQ(list.at(0).CharWidth, 6);
    list.close();
    EXPECT_THROW(list.editRow(0, [](CharRecord& r) { r.CharWidth = 1; }), DatasetError);
}

} // namespace
