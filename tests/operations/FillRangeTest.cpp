#include "operations/FillRange.h"

#include "base/EditHistory.h"
#include "fonts/GlyphFixtures.h"

#include <gtest/gtest.h>

namespace orvane::ops {
namespace {

using namespace orvane::test;

// The operation is the fill the glyph editor has always run: one step to
// undo, and a stop that leaves the list as it was.
TEST(FillRangeOperation, FillsAsOneStepOrIsCancelledWithTheListAsItWas)
{
    struct Case {
        const char* name;
        std::uint32_t stopAfter; // 0: never
        OutcomeStatus status;
        int stored;
        std::size_t steps;
    };
    const Case cases[] = {
        {"Whole", 0, OutcomeStatus::Done, 0x10, 1},
        {"StoppedHalfWay", 8, OutcomeStatus::Cancelled, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterList list;
        fillList(list, 0, 0x50, 6, 14, false);
        auto* history = new EditHistory(&list);
        const std::vector<CharRecord> before = list.records();
        FillRangeRequest request;
        request.fromCode = 0x41;
        request.toCode = 0x5A; // past the list's last code 0x50
        request.startSimbol = 'A';
        request.simbolHeight = 14;
        request.options.font = dejaVuSans(11);
        const FillRangeOutcome out = fillRange(
            list, request, [&c](std::uint32_t done, std::uint32_t) { return c.stopAfter == 0 || done < c.stopAfter; });
        EXPECT_EQ(out.status, c.status);
        if (c.stored >= 0) {
            EXPECT_EQ(out.stored, c.stored);
        }
        EXPECT_EQ(history->undoCount(), c.steps);
        if (c.status == OutcomeStatus::Done) {
            EXPECT_EQ(out.skipped, 0x5A - 0x50);
            EXPECT_FALSE(sameRecord(list.records()[0x41], before[0x41]));
            ASSERT_TRUE(history->undo());
        }
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(sameRecord(list.records()[i], before[i])) << i;
    }
}

} // namespace
} // namespace orvane::ops
