#include "widgets/WindowPlacement.h"

#include <QMargins>

#include <algorithm>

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

// A window opens at its designed size where there is room, centred on the
// window it was opened from; a screen too small for the design brings it down
// to the screen (frame included), never below the layout's least where that
// fits; an owner at a screen's edge puts it as near its centre as the screen
// allows.
TEST(OpeningPlace, CentresOnTheOwnerWhollyOnItsScreen)
{
    const QMargins frame(4, 22, 4, 4);
    // The screens of 1600x1000 and 1280x800 at scale 2, in logical pixels.
    const QList<QRect> small{QRect(0, 0, 640, 400)};
    const QList<QRect> medium{QRect(0, 0, 800, 500)};
    struct Case {
        const char* name;
        QSize designed, least;
        QRect owner;
        QList<QRect> screens;
        QRect expected;
    };
    const Case cases[] = {
        {"room: the design, centred on the owner", QSize(555, 497), QSize(300, 200), QRect(100, 100, 800, 600),
         kScreens, QRect(222, 160, 555, 497)},
        {"no owner: the screen's centre", QSize(443, 502), QSize(300, 300), QRect(), kScreens,
         QRect(578, 258, 443, 502)},
        {"the owner on the right screen", QSize(400, 300), QSize(100, 100), QRect(1700, 100, 600, 600), kScreens,
         QRect(1800, 259, 400, 300)},
        {"the map on a small screen", QSize(1280, 760), QSize(200, 200), QRect(10, 10, 300, 300), medium,
         QRect(4, 22, 792, 474)},
        {"the diff on the smallest", QSize(760, 560), QSize(200, 100), QRect(100, 50, 400, 300), small,
         QRect(4, 22, 632, 374)},
        {"the least wins over the design", QSize(100, 100), QSize(300, 120), QRect(0, 0, 640, 400), small,
         QRect(170, 149, 300, 120)},
        {"an owner at the edge: as near as fits", QSize(300, 200), QSize(100, 100), QRect(500, 300, 140, 100), small,
         QRect(336, 196, 300, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect place = openingPlace(c.designed, c.least, frame, c.owner, c.screens);
        EXPECT_EQ(place, c.expected);
        const QRect outer = place.marginsAdded(frame);
        EXPECT_TRUE(std::any_of(c.screens.begin(), c.screens.end(), [&](const QRect& s) { return s.contains(outer); }));
    }
}

} // namespace
