/*
 * Checks that edits of a character list can be undone and redone. A fixture fills a list and
 * attaches a history to it, edits rows through the list's own posts, then compares widths,
 * pictures, labels and signals after undo and redo. Posts inside an open step are gathered into
 * one undoable unit, while a post outside one is a unit of its own. Remembered changes belong to
 * the rows they were made on, so refilling the list or appending to it must empty the history.
 */
#include "base/EditHistory.h"
#include "fonts/CharacterList.h"
#include "fonts/StoredPicture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// The ink pixel sits in the top row at a column taken from the code, so pictures differ between
// rows: code 0x42 with width 3 has it in column 2.
CharRecord row(int index, int width)
{
    CharRecord r;
    r.Index = index;
    r.Offset = 8 + index * 2;
    r.CharCode = codeText(index);
    r.CharWidth = width;
    r.CharHeight = 8;
    r.CharPresent = 1;
    QImage picture(width, 8, QImage::Format_RGB32);
    picture.fill(kBackground);
    // A picture of width 0 has no pixel to set.
    if (width > 0)
        picture.setPixel(0, index % 8, kInk);
    r.Data = pictureToStored(picture);
    return r;
}

// A list of codes 0x40.. with widths 1, 2, 3, ... and a history watching it.
struct Fixture {
    explicit Fixture(int rows = 4, std::size_t limit = 100)
    {
        // The rows go in before the history is attached, because an append afterwards would empty
        // it.
        for (int i = 0; i < rows; ++i)
            list.appendAndPost(row(0x40 + i, i + 1));
        history = new EditHistory(&list, limit);
    }
    std::vector<int> widths() const
    {
        std::vector<int> w;
        for (const CharRecord& r : list.records())
            w.push_back(r.CharWidth);
        return w;
    }
    // Changes the width alone and leaves the stored picture as it was. It posts even when the
    // width is the same.
    void setWidth(int rowNumber, int width)
    {
        list.editRow(rowNumber, [width](CharRecord& r) { r.CharWidth = width; });
    }

    CharacterList list;
    EditHistory* history = nullptr;
};

TEST(CharacterListHistory, EveryChangingPostIsAStepThatUndoAndRedoPutBackThroughPosts)
{
    Fixture f;
    const CharRecord original = f.list.at(2);
    f.setWidth(2, 9);
    const QImage other(5, 8, QImage::Format_RGB32);
    f.list.editRow(1, [&](CharRecord& r) { r.Data = pictureToStored(other); });
    EXPECT_EQ(f.history->undoCount(), 2u);
    EXPECT_FALSE(f.history->canRedo());
    EXPECT_EQ(f.history->undoLabel(), QStringLiteral("изменение символа 0x41"));

    // The spies start after the two edits, so they count only what undo and redo post: two, then
    // four in all.
    QSignalSpy posts(&f.list, &CharacterList::afterPost);
    QSignalSpy shown(f.history, &EditHistory::rowShown);
    ASSERT_TRUE(f.history->undo());
    ASSERT_TRUE(f.history->undo());
    EXPECT_EQ(posts.count(), 2); // each undo posts its row, which raises the unsaved flag
    EXPECT_TRUE(sameRecord(f.list.at(2), original));
    EXPECT_EQ(f.list.at(1).Data, row(0x41, 2).Data);
    ASSERT_EQ(shown.count(), 2);
    EXPECT_EQ(shown.last().at(0).toInt(), 2); // the row put back last is shown
    EXPECT_FALSE(f.history->canUndo());
    EXPECT_FALSE(f.history->undo());

    // Redo runs in the order of the edits: row 2 gets its width 9 back first, which leaves the
    // picture of code 0x41 as the next redo.
    ASSERT_TRUE(f.history->redo());
    EXPECT_EQ(f.widths(), (std::vector<int>{1, 2, 9, 4}));
    EXPECT_EQ(f.history->redoLabel(), QStringLiteral("изменение символа 0x41"));
    ASSERT_TRUE(f.history->redo());
    EXPECT_EQ(f.list.at(1).Data, pictureToStored(other));
    EXPECT_FALSE(f.history->redo());
    EXPECT_EQ(posts.count(), 4);
}

TEST(CharacterListHistory, AStepGathersItsPostsAndNestedStepsMakeOne)
{
    Fixture f;
    {
        // A step ends with its scope, so the braces decide when the gathered posts become
        // undoable.
        const EditHistory::Step outer(f.list, QStringLiteral("заполнение диапазона"));
        f.setWidth(0, 7);
        {
            const EditHistory::Step inner(f.list, QStringLiteral("внутри"));
            f.setWidth(1, 7);
            f.setWidth(1, 8); // the same row again: one change, first before, last after
        }
        f.setWidth(3, 7);
        EXPECT_FALSE(f.history->canUndo()); // nothing to undo while the step is open
    }
    EXPECT_EQ(f.history->undoCount(), 1u);
    // The outer label wins and the inner one is dropped.
    EXPECT_EQ(f.history->undoLabel(), QStringLiteral("заполнение диапазона"));
    QSignalSpy shown(f.history, &EditHistory::rowShown);
    ASSERT_TRUE(f.history->undo());
    EXPECT_EQ(f.widths(), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.last().at(0).toInt(), 0); // the step's first row
    ASSERT_TRUE(f.history->redo());
    // Row 1 went 2, 7, 8 within the step: undo returned it to 2, and redo goes straight to 8.
    EXPECT_EQ(f.widths(), (std::vector<int>{7, 8, 3, 7}));
}

TEST(CharacterListHistory, PostsThatChangeNothingAndEmptyStepsLeaveNoStep)
{
    Fixture f;
    QSignalSpy changed(f.history, &EditHistory::changed);
    f.setWidth(1, 2); // already 2, posted all the same
    {
        const EditHistory::Step empty(f.list, QStringLiteral("пусто"));
    }
    EXPECT_FALSE(f.history->canUndo());
    f.setWidth(1, 5);
    EXPECT_EQ(f.history->undoCount(), 1u);
    EXPECT_GE(changed.count(), 1);
}

TEST(CharacterListHistory, ANewChangeAfterUndoEndsTheRedo)
{
    Fixture f;
    f.setWidth(0, 5);
    f.setWidth(1, 6);
    ASSERT_TRUE(f.history->undo());
    EXPECT_TRUE(f.history->canRedo());
    // Undo left one step behind, and this edit makes it two; the undone width 6 of row 1 can no
    // longer be redone.
    f.setWidth(2, 7);
    EXPECT_FALSE(f.history->canRedo());
    EXPECT_EQ(f.history->undoCount(), 2u);
    ASSERT_TRUE(f.history->undo());
    ASSERT_TRUE(f.history->undo());
    EXPECT_EQ(f.widths(), (std::vector<int>{1, 2, 3, 4}));
}

TEST(CharacterListHistory, KeepsOnlyTheNewestStepsUpToItsLimit)
{
    Fixture f(4, 3);
    // Five edits against a limit of 3: the steps to 12, 13 and 14 remain, so undoing them all
    // stops at 11.
    for (int w = 10; w < 15; ++w)
        f.setWidth(0, w);
    EXPECT_EQ(f.history->undoCount(), 3u);
    while (f.history->undo()) {}
    EXPECT_EQ(f.widths()[0], 11); // the two oldest steps are gone
}

// Every way the list is filled anew: the remembered rows are another list's.
struct RefillCase {
    const char* name;
    void (*refill)(CharacterList&);
};

const RefillCase kRefills[] = {
    {"close", [](CharacterList& l) { l.close(); }},
    {"close and open",
     [](CharacterList& l) {
         l.close();
         l.open();
     }},
    {"read with the display stopped, same row count",
     [](CharacterList& l) {
         // Four rows replace four rows, so a comparison of row counts alone would miss this
         // refill.
         l.close();
         l.open();
         l.disableControls();
         for (int i = 0; i < 4; ++i)
             l.appendAndPost(row(0x60 + i, 3));
         l.enableControls();
     }},
    {"one row appended", [](CharacterList& l) { l.appendAndPost(row(0x7F, 1)); }},
};

class CharacterListHistoryRefill : public ::testing::TestWithParam<RefillCase> {};

TEST_P(CharacterListHistoryRefill, EmptiesTheHistory)
{
    Fixture f;
    f.setWidth(0, 5);
    f.setWidth(1, 6);
    // Leaves one step to undo and one to redo, so that both checks after the refill have something
    // to lose.
    ASSERT_TRUE(f.history->undo());
    GetParam().refill(f.list);
    EXPECT_FALSE(f.history->canUndo());
    EXPECT_FALSE(f.history->canRedo());
    EXPECT_FALSE(f.history->undo());
    // The cases that close the list without refilling it have no row 0 to edit.
    if (f.list.isOpen() && f.list.recordCount() > 0) {
        // Edits of the new rows are remembered against the new rows.
        const CharRecord before = f.list.at(0);
        f.setWidth(0, 42);
        ASSERT_TRUE(f.history->undo());
        EXPECT_TRUE(sameRecord(f.list.at(0), before));
    }
}

INSTANTIATE_TEST_SUITE_P(Refills, CharacterListHistoryRefill, ::testing::ValuesIn(kRefills), [](const auto& p) {
    std::string n = p.param.name;
    // Test names may hold only letters, digits and underscores: "close and open" becomes
    // "close_and_open".
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
});

TEST(CharacterListHistory, IsFoundFromItsListAndAStepWithoutOneDoesNothing)
{
    CharacterList bare;
    bare.appendAndPost(row(0x41, 2));
    EXPECT_EQ(bare.history(), nullptr);
    {
        // A step looks up the history through its list; with none there, the edit must still go
        // through.
        const EditHistory::Step step(bare, QStringLiteral("ничего"));
        bare.editRow(0, [](CharRecord& r) { r.CharWidth = 1; });
    }
    EXPECT_EQ(bare.at(0).CharWidth, 1);

    Fixture f;
    EXPECT_EQ(f.list.history(), f.history);
}

} // namespace
