/*
 * Checks how FillRange works with the undo history of the list it draws into. An EditHistory is
 * attached once the CharacterList has its rows, so those first rows are no step; the fill then
 * runs, and undo, redo and the rowShown signal are held against copies of the records. One test
 * lets fills run to their end, the other stops them through the progress callback, alone and
 * inside a step the caller opened.
 */
#include "base/EditHistory.h"
#include "fonts/CharacterList.h"
#include "fonts/RangeFill.h"

#include "fonts/GlyphFixtures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

TEST(RangeFillHistory, AWholeFillIsOneStepThatUndoesEveryRowItDrew)
{
    CharacterList list;
    fillList(list, 0, 0x50, 6, 14, false);
    auto* history = new EditHistory(&list);
    const std::vector<CharRecord> before = list.records();
    RenderOptions o;
    o.font = dejaVuSans(11);

    // Codes past the list's end are skipped and take no part in the step.
    const RangeFillResult r = FillRange(list, 0x41, 0x5A, 'A', 14, o);
    // 0x41 to 0x5A asks for 26 codes, but the list ends at 0x50, which leaves 0x41 to 0x50: 16
    // rows.
    ASSERT_EQ(r.stored, 0x10);
    EXPECT_EQ(r.lastRow, 0x50); // the last code stored, which the window shows
    ASSERT_EQ(history->undoCount(), 1u);
    EXPECT_EQ(history->undoLabel(), QStringLiteral("заполнение диапазона 0x41–0x5A"));
    const std::vector<CharRecord> filled = list.records();

    // Attached after the fill, so it counts the undo's signal alone. The row named is the first of
    // the step, 0x41, not the last one drawn.
    QSignalSpy shown(history, &EditHistory::rowShown);
    ASSERT_TRUE(history->undo());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(sameRecord(list.records()[i], before[i])) << i;
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(list.at(shown.last().at(0).toInt()).Index, 0x41);
    ASSERT_TRUE(history->redo());
    for (std::size_t i = 0; i < filled.size(); ++i)
        EXPECT_TRUE(sameRecord(list.records()[i], filled[i])) << i;

    // A fill that finds no row leaves no step behind.
    FillRange(list, 0x60, 0x70, 'a', 14, o);
    EXPECT_EQ(history->undoCount(), 1u);
}

// A fill stopped part-way leaves the rows and the history as they were, and
// shows no row: no step to undo, nothing to redo, the user's own step still on top.
TEST(RangeFillHistory, AStoppedFillLeavesTheListAndItsHistoryAsTheyWere)
{
    struct Case {
        const char* name;
        std::uint32_t stopAfter; // 0: never
        bool inCallersStep;
    };
    const Case cases[] = {
        {"AfterTheFirstCode", 1, false},
        {"HalfWay", 8, false},
        {"AtTheLastCode", 16, false},
        {"NotStopped", 0, false},
        {"InsideACallersStepKeepsTheRows", 8, true},
    };
    for (const Case& c : cases) {
        CharacterList list;
        fillList(list, 0, 0x50, 6, 14, false);
        auto* history = new EditHistory(&list);
        list.editRow(3, [](CharRecord& r) { r.CharWidth = 2; }); // the user's own step
        QSignalSpy shown(history, &EditHistory::rowShown);
        // Taken after the user's edit, so a list left as it was still has width 2 in row 3.
        const std::vector<CharRecord> before = list.records();
        RenderOptions o;
        o.font = dejaVuSans(11);
        std::uint32_t calls = 0;
        // Called once per code, with done counting from 1; returning false stops the fill. With
        // stopAfter 8, calls 1 to 7 return true and the eighth false. With 16 even the last code's
        // call cancels.
        const FillProgress progress = [&](std::uint32_t done, std::uint32_t total) {
            EXPECT_EQ(total, 16u) << c.name;
            EXPECT_EQ(done, ++calls) << c.name;
            return c.stopAfter == 0 || done < c.stopAfter;
        };
        RangeFillResult r;
        if (c.inCallersStep) {
            // Ends with this block, so the step is closed before the history is counted. Rows
            // drawn before the stop stay in it: the user's edit and this step make 2.
            const EditRecorder::Step outer(list, QStringLiteral("outer"));
            r = FillRange(list, 0x40, 0x4F, 'A', 14, o, progress);
        } else {
            r = FillRange(list, 0x40, 0x4F, 'A', 14, o, progress);
        }
        EXPECT_EQ(r.cancelled, c.stopAfter != 0) << c.name;
        EXPECT_EQ(calls, c.stopAfter ? c.stopAfter : 16u) << c.name;
        const bool unchanged = c.stopAfter != 0 && !c.inCallersStep;
        bool same = true;
        for (std::size_t i = 0; i < before.size(); ++i)
            same = same && sameRecord(list.records()[i], before[i]);
        EXPECT_EQ(same, unchanged) << c.name;
        EXPECT_EQ(history->redoCount(), 0u) << c.name;
        if (unchanged) {
            EXPECT_EQ(shown.count(), 0) << c.name;
            EXPECT_EQ(r.lastRow, -1) << c.name;
            ASSERT_EQ(history->undoCount(), 1u) << c.name;
            ASSERT_TRUE(history->undo());
            EXPECT_EQ(list.at(3).CharWidth, 6) << c.name;
        } else {
            EXPECT_EQ(history->undoCount(), 2u) << c.name;
        }
    }
}

} // namespace
