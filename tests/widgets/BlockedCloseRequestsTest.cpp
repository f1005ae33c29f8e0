/*
 * Checks how a close request to a window blocked by a modal dialog is recognised, taken from Qt
 * and passed on to a callback. The first test feeds hand-made 32-byte X events to the recogniser
 * alone. The others show a real window, deliver native events to it from inside a dialog's event
 * loop and count the callback's calls in a shared counter. The order matters there: the event is
 * delivered first, the callback comes later from the same loop, and only then may the dialog
 * close.
 */
#include "widgets/BlockedCloseRequests.h"
#include "support/XcbCloseRequest.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace orvane;
using namespace orvane::test;

namespace {

constexpr std::uint32_t kWindow = 0x2a00005;

TEST(XcbCloseRequestTest, OnlyWmDeleteWindowForTheWindowIsARequest)
{
    struct Case {
        const char* name;
        std::array<unsigned char, 32> event;
        XcbCloseAtoms atoms;
        bool request;
    };
    const XcbCloseAtoms a = kTestAtoms;
    // Most cases change one field of the first one. The high bit of the type byte marks an event
    // sent by another client and must not matter: 0x80 | 34 has the bit, but the type below it is
    // 34 and not the 33 of a client message. With unknown atoms the event and the atoms are all
    // zero and would compare equal, so zero has to be refused by itself.
    const Case cases[] = {
        {"SentByTheWindowManager", xcbClientMessage(kSentClientMessage, 32, kWindow, a.protocols, a.deleteWindow), a,
         true},
        {"NotMarkedAsSent", xcbClientMessage(kClientMessage, 32, kWindow, a.protocols, a.deleteWindow), a, true},
        {"AnotherWindow", xcbClientMessage(kSentClientMessage, 32, kWindow + 1, a.protocols, a.deleteWindow), a, false},
        {"AnotherMessageType", xcbClientMessage(kSentClientMessage, 32, kWindow, a.protocols + 7, a.deleteWindow), a,
         false},
        {"AnotherProtocol", xcbClientMessage(kSentClientMessage, 32, kWindow, a.protocols, a.deleteWindow + 7), a,
         false},
        {"Format8", xcbClientMessage(kSentClientMessage, 8, kWindow, a.protocols, a.deleteWindow), a, false},
        {"Format16", xcbClientMessage(kSentClientMessage, 16, kWindow, a.protocols, a.deleteWindow), a, false},
        {"NotAClientMessage", xcbClientMessage(12, 32, kWindow, a.protocols, a.deleteWindow), a, false},
        {"SentNotAClientMessage", xcbClientMessage(0x80 | 34, 32, kWindow, a.protocols, a.deleteWindow), a, false},
        {"AtomsUnknown", xcbClientMessage(kSentClientMessage, 32, kWindow, 0, 0), XcbCloseAtoms{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isXcbCloseRequest(c.event.data(), kWindow, c.atoms), c.request);
    }
    const auto request = xcbCloseRequest(kWindow);
    // Zero is the id of a window that has no native window yet, so no event may match it.
    EXPECT_FALSE(isXcbCloseRequest(request.data(), 0, a)) << "a window not made yet";
    EXPECT_FALSE(isXcbCloseRequest(nullptr, kWindow, a));
}

class BlockedCloseRequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 100);
        window.show();
        requests = new BlockedCloseRequests(&window, [this] { ++asked; });
        requests->setXcbAtoms(kTestAtoms);
        // internalWinId() does not create a native window, it returns 0 when there is none; show()
        // has to come first.
        ASSERT_NE(window.internalWinId(), WId(0));
    }

    QWidget window;
    BlockedCloseRequests* requests = nullptr;
    // Counts the callback's calls; the fixture is built anew for each test, so it starts at 0.
    int asked = 0;
};

// While nothing blocks the window Qt closes it itself.
TEST_F(BlockedCloseRequestsTest, ARequestToAWindowNotBlockedIsLeftToQt)
{
    auto request = xcbCloseRequest(window.internalWinId());
    EXPECT_FALSE(deliverXcbEvent(request));
    // Gives a callback that was wrongly queued the chance to run before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(window.isVisible());
}

// Blocked by a modal dialog: the request is taken and answered from the
// dialog's event loop, after the native handling is over.
TEST_F(BlockedCloseRequestsTest, ARequestToABlockedWindowIsTakenAndAskedLater)
{
    QDialog dialog(&window);
    bool taken = false, takenOther = false;
    // -1 tells a step that never ran from one that counted 0 calls.
    int askedAtOnce = -1, askedLater = -1;
    // The timer fires only once exec() has started the dialog's loop, when the window is blocked.
    // The lambda may hold the locals by reference because exec() returns before they end.
    QTimer::singleShot(0, &dialog, [&] {
        auto other = xcbCloseRequest(dialog.internalWinId());
        takenOther = deliverXcbEvent(other);
        auto request = xcbCloseRequest(window.internalWinId());
        taken = deliverXcbEvent(request);
        askedAtOnce = asked;
        // Queued behind the callback that the delivery above has queued, so it reads the count
        // after that call and then ends the dialog.
        QMetaObject::invokeMethod(
            &dialog,
            [&] {
                askedLater = asked;
                dialog.reject();
            },
            Qt::QueuedConnection);
    });
    dialog.exec();
    EXPECT_FALSE(takenOther) << "the dialog's own close box is Qt's";
    EXPECT_TRUE(taken);
    EXPECT_EQ(askedAtOnce, 0);
    EXPECT_EQ(askedLater, 1);
    EXPECT_TRUE(window.isVisible()) << "the filter only asks; the window decides";
}

// Atoms the display does not have: no event is a request.
TEST_F(BlockedCloseRequestsTest, WithoutTheDisplaysAtomsNothingIsTaken)
{
    requests->setXcbAtoms({});
    QDialog dialog(&window);
    // Starts as true, so the false expected below can only come from the delivery.
    bool taken = true;
    QTimer::singleShot(0, &dialog, [&] {
        // The event carries zero atoms just like the filter, so a plain comparison would accept
        // it. X window ids have 32 bits, hence the narrowing.
        auto request =
            xcbClientMessage(kSentClientMessage, 32, static_cast<std::uint32_t>(window.internalWinId()), 0, 0);
        taken = deliverXcbEvent(request);
        dialog.reject();
    });
    dialog.exec();
    EXPECT_FALSE(taken);
    EXPECT_EQ(asked, 0);
}

#ifdef Q_OS_WIN
// Windows: the request is the WM_CLOSE message to the window's HWND.
TEST_F(BlockedCloseRequestsTest, WmCloseToTheBlockedWindowIsTaken)
{
    QDialog dialog(&window);
    bool taken = false, takenOther = true, takenAnotherMessage = true;
    LRESULT answer = 1;
    QTimer::singleShot(0, &dialog, [&] {
        // Hands the message to the application's native event filters, as Qt does with a real one;
        // true means that a filter took it.
        const auto deliver = [](MSG& msg, qintptr* result) {
            return QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("windows_generic_MSG"),
                                                                           &msg, result);
        };
        MSG other{};
        other.hwnd = reinterpret_cast<HWND>(dialog.winId());
        other.message = WM_CLOSE;
        qintptr ignored = 0;
        takenOther = deliver(other, &ignored);
        // The right window but another message: the filter must look at both.
        MSG destroy{};
        destroy.hwnd = reinterpret_cast<HWND>(window.winId());
        destroy.message = WM_DESTROY;
        takenAnotherMessage = deliver(destroy, &ignored);
        MSG close{};
        close.hwnd = reinterpret_cast<HWND>(window.winId());
        close.message = WM_CLOSE;
        // Starts at 1, so the 0 checked below must have been written by the filter.
        qintptr result = 1;
        taken = deliver(close, &result);
        answer = static_cast<LRESULT>(result);
        // Closing is queued so that the callback, queued earlier, still runs in the dialog's loop
        // before exec() returns.
        QMetaObject::invokeMethod(
            &dialog, [&] { dialog.reject(); }, Qt::QueuedConnection);
    });
    dialog.exec();
    EXPECT_FALSE(takenOther);
    EXPECT_FALSE(takenAnotherMessage);
    EXPECT_TRUE(taken);
    EXPECT_EQ(answer, 0) << "WM_CLOSE handled";
    EXPECT_EQ(asked, 1);
}
#endif

} // namespace
