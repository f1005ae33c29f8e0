#include "base/EditHistory.h"
#include "fonts/CharacterList.h"
#include "fonts/RangeFill.h"

#include "fonts/GlyphFixtures.h"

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
    ASSERT_EQ(r.stored, 0x10);
    ASSERT_EQ(history->undoCount(), 1u);
    EXPECT_EQ(history->undoLabel(), QStringLiteral("заполнение диапазона 0x41–0x5A"));
    const std::vector<CharRecord> filled = list.records();

    ASSERT_TRUE(history->undo());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(sameRecord(list.records()[i], before[i])) << i;
    EXPECT_EQ(list.current().Index, 0x41);
    ASSERT_TRUE(history->redo());
    for (std::size_t i = 0; i < filled.size(); ++i)
        EXPECT_TRUE(sameRecord(list.records()[i], filled[i])) << i;

    // A fill that finds no row leaves no step behind.
    FillRange(list, 0x60, 0x70, 'a', 14, o);
    EXPECT_EQ(history->undoCount(), 1u);
}

} // namespace
