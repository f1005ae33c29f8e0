#include "widgets/UndoDocument.h"
#include "widgets/SessionDocuments.h"

#include <QAction>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using namespace orvane;

namespace {

// A list of four characters 0x41.. of widths 1..4, as read.
class UndoDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i) {
            CharRecord r;
            r.Index = 0x41 + i;
            r.CharWidth = i + 1;
            list.appendAndPost(r);
        }
        document.markRead();
    }
    void setWidth(int row, int width)
    {
        list.editRow(row, [width](CharRecord& r) { r.CharWidth = width; });
    }
    std::vector<int> widths() const
    {
        std::vector<int> w;
        for (const CharRecord& r : list.records())
            w.push_back(r.CharWidth);
        return w;
    }

    CharacterList list;
    UndoDocument document{list};
};

TEST_F(UndoDocumentTest, EachEditIsPushedOnceMadeAndUndoneAndRedoneThroughTheList)
{
    QSignalSpy posts(&list, &CharacterList::afterPost);
    setWidth(2, 9);
    setWidth(2, 9);              // the same values again: nothing to undo
    EXPECT_EQ(posts.count(), 2); // pushing does not make the edit a second time
    EXPECT_EQ(document.undoStack()->count(), 1);
    EXPECT_EQ(document.undoLabel(), QStringLiteral("изменение символа 0x43"));
    EXPECT_EQ(list.recorder(), &document);
    EXPECT_EQ(list.history(), nullptr); // the list's own history is gone

    setWidth(2, 7); // a later edit of the same row is a step of its own
    EXPECT_EQ(document.undoCount(), 2u);
    QSignalSpy shown(&document, &UndoDocument::rowShown);
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(widths(), (std::vector<int>{1, 2, 9, 4}));
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(widths(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(document.undo());
    EXPECT_EQ(posts.count(), 5); // each row put back is a post
    ASSERT_TRUE(document.redo());
    EXPECT_EQ(widths(), (std::vector<int>{1, 2, 9, 4}));
    ASSERT_EQ(shown.count(), 3);
    EXPECT_EQ(shown.last().at(0).toInt(), 2);
    EXPECT_EQ(document.redoCount(), 1u);
    // A new edit drops what waited to be redone.
    setWidth(0, 5);
    EXPECT_FALSE(document.canRedo());
}

TEST_F(UndoDocumentTest, AStepIsOneMacroInWhichTheEditsOfARowMerge)
{
    setWidth(3, 8); // a step before, to see that an empty step leaves it redoable
    ASSERT_TRUE(document.undo());
    {
        const EditRecorder::Step empty(list, QStringLiteral("ничего"));
    }
    EXPECT_TRUE(document.canRedo());
    {
        const EditRecorder::Step outer(list, QStringLiteral("заполнение диапазона"));
        setWidth(1, 7);
        setWidth(1, 8); // just after: merged by the stack (mergeWith)
        {
            const EditRecorder::Step inner(list, QStringLiteral("внутри"));
            setWidth(0, 5);
        }
        setWidth(1, 9);                   // again after another row: merged into the first
        EXPECT_FALSE(document.canUndo()); // nothing to undo while the step is open
        EXPECT_TRUE(document.inStep());
    }
    EXPECT_FALSE(document.canRedo());
    EXPECT_EQ(document.undoCount(), 1u);
    EXPECT_EQ(document.undoLabel(), QStringLiteral("заполнение диапазона"));
    const QUndoCommand* step = document.undoStack()->command(0);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->childCount(), 2); // one edit per row
    EXPECT_EQ(widths(), (std::vector<int>{5, 9, 3, 4}));

    QSignalSpy shown(&document, &UndoDocument::rowShown);
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(widths(), (std::vector<int>{1, 2, 3, 4})); // the first "before" of row 1
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.last().at(0).toInt(), 1); // the step's first row
    ASSERT_TRUE(document.redo());
    EXPECT_EQ(widths(), (std::vector<int>{5, 9, 3, 4})); // its last "after"
    EXPECT_EQ(shown.last().at(0).toInt(), 1);
}

TEST_F(UndoDocumentTest, TheCleanStateIsTheListAsReadOrWritten)
{
    EXPECT_FALSE(document.isModified());
    setWidth(0, 6);
    EXPECT_TRUE(document.isModified());
    document.setClean(); // written
    EXPECT_FALSE(document.isModified());
    ASSERT_TRUE(document.undo());
    EXPECT_TRUE(document.isModified()); // the list is no longer what was written
    ASSERT_TRUE(document.redo());
    EXPECT_FALSE(document.isModified());

    // A post that changed nothing still marks the list changed when the window
    // says so; undo and redo never do.
    list.editRow(1, [](CharRecord&) {});
    EXPECT_FALSE(document.isModified());
    document.markPosted();
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.undoCount(), 1u);

    // Rows appended (as a read does) empty the stack, the list still changed;
    // the read, once done, makes it clean.
    setWidth(0, 2);
    CharRecord r;
    r.Index = 0x50;
    list.appendAndPost(r);
    EXPECT_EQ(document.undoStack()->count(), 0);
    EXPECT_TRUE(document.isModified());
    document.markRead();
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(document.canUndo());
    // So does a refill from clean: forgetting the steps is no change.
    setWidth(0, 3);
    document.setClean();
    list.close();
    EXPECT_EQ(document.undoStack()->count(), 0);
    EXPECT_FALSE(document.isModified());
}

TEST_F(UndoDocumentTest, RollBackTakesTheLastStepBackAndForgetsIt)
{
    setWidth(3, 8); // the user's own step stays
    QSignalSpy shown(&document, &UndoDocument::rowShown);
    QSignalSpy posts(&list, &CharacterList::afterPost);
    {
        const EditRecorder::Step fill(list, QStringLiteral("заполнение"));
        setWidth(0, 5);
        setWidth(1, 5);
    }
    ASSERT_TRUE(document.rollBack());
    EXPECT_EQ(widths(), (std::vector<int>{1, 2, 3, 8}));
    EXPECT_EQ(posts.count(), 4); // two made, two put back, none made again
    EXPECT_EQ(shown.count(), 0); // an action taken back shows nothing
    EXPECT_FALSE(document.canRedo());
    EXPECT_EQ(document.undoCount(), 1u);
    EXPECT_EQ(document.undoLabel(), QStringLiteral("изменение символа 0x44"));
    ASSERT_TRUE(document.rollBack());
    EXPECT_FALSE(document.rollBack());
    EXPECT_EQ(widths(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(UndoDocumentTest, TheActionsAreTheStacksAndNameTheStep)
{
    QObject owner;
    QAction* undo = document.createUndoAction(&owner, QStringLiteral("Отменить"));
    QAction* redo = document.createRedoAction(&owner, QStringLiteral("Повторить"));
    EXPECT_EQ(undo->text(), QStringLiteral("Отменить"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    setWidth(0, 6);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Отменить: изменение символа 0x41"));
    undo->trigger();
    EXPECT_EQ(list.at(0).CharWidth, 1);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Отменить"));
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->text(), QStringLiteral("Повторить: изменение символа 0x41"));
    redo->trigger();
    EXPECT_EQ(list.at(0).CharWidth, 6);
}

// The documents replace the sessions' own history for as long as they live;
// a session of the tool keeps its EditHistory.
TEST(SessionDocuments, RecordIntoTheirStackWhileTheSessionAloneKeepsItsHistory)
{
    FontSession bare;
    EXPECT_NE(bare.characters.history(), nullptr);
    EXPECT_EQ(bare.characters.recorder(), bare.characters.history());
    FontDocument font;
    EXPECT_EQ(font.session.characters.recorder(), &font.history);
    EXPECT_FALSE(font.UnsavedChanges());
    StringDocument strings;
    EXPECT_EQ(strings.session.strings.recorder(), &strings.history);
    {
        CharacterList list;
        {
            UndoDocument shortLived(list);
            EXPECT_EQ(list.recorder(), &shortLived);
        }
        EXPECT_EQ(list.recorder(), nullptr);
    }
}

} // namespace
