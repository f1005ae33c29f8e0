#include "widgets/WindowPlacement.h"

#include <QMargins>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Two screens side by side, the right one shorter and with a panel on top.
const QList<QRect> kScreens{QRect(0, 0, 1600, 1000), QRect(1600, 30, 1280, 770)};

TEST(FitWhollyOnScreen, BringsEveryWindowWhollyOntoOneScreen)
{
    struct Case {
        const char* name;
        QRect client;
        QMargins frame;
        QRect expected;
    };
    const Case cases[] = {
        {"inside stays", QRect(100, 100, 443, 502), {}, QRect(100, 100, 443, 502)},
        {"past the bottom right", QRect(1400, 900, 443, 502), {}, QRect(1157, 498, 443, 502)},
        {"the frame counts", QRect(0, 0, 443, 502), QMargins(4, 24, 4, 4), QRect(4, 24, 443, 502)},
        {"mostly on the right screen stays there", QRect(1500, 0, 443, 502), {}, QRect(1600, 30, 443, 502)},
        {"off every screen goes to the first", QRect(-5000, 9000, 443, 502), {}, QRect(0, 498, 443, 502)},
        {"larger than its screen is shrunk to it", QRect(1700, 0, 2000, 2000), QMargins(2, 20, 2, 2),
         QRect(1602, 50, 1276, 748)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect fitted = fitWhollyOnScreen(c.client, c.frame, kScreens);
        EXPECT_EQ(fitted, c.expected);
        const QRect outer = fitted.marginsAdded(c.frame);
        EXPECT_TRUE(kScreens[0].contains(outer) || kScreens[1].contains(outer));
    }
    EXPECT_EQ(fitWhollyOnScreen(QRect(5, 6, 7, 8), {}, {}), QRect(5, 6, 7, 8)) << "no screen known: left alone";
}

} // namespace
