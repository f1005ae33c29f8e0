#pragma once

#include "widgets/BlockedCloseRequests.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>

#include <array>
#include <cstdint>
#include <cstring>

namespace orvane::test {

// Atoms as a display might name them: any values but None do.
inline constexpr XcbCloseAtoms kTestAtoms{301, 302};

inline constexpr std::uint8_t kClientMessage = 33;
inline constexpr std::uint8_t kSentClientMessage = 0x80 | kClientMessage;

// An xcb ClientMessage event as xcb hands it out: 32 bytes, the fields in the
// host's order.
inline std::array<unsigned char, 32> xcbClientMessage(std::uint8_t responseType, std::uint8_t format,
                                                      std::uint32_t window, std::uint32_t type, std::uint32_t word0)
{
    std::array<unsigned char, 32> e{};
    e[0] = responseType;
    e[1] = format;
    e[2] = 0x34; // sequence
    e[3] = 0x12;
    std::memcpy(e.data() + 4, &window, 4);
    std::memcpy(e.data() + 8, &type, 4);
    std::memcpy(e.data() + 12, &word0, 4);
    e[16] = 0x99; // the rest of the data: a time stamp and padding
    return e;
}

// The window manager's close request for `window`.
inline std::array<unsigned char, 32> xcbCloseRequest(WId window, const XcbCloseAtoms& atoms = kTestAtoms)
{
    return xcbClientMessage(kSentClientMessage, 32, static_cast<std::uint32_t>(window), atoms.protocols,
                            atoms.deleteWindow);
}

// Hands an event to the application's native event filters as the xcb
// platform does; true when one of them took it.
inline bool deliverXcbEvent(std::array<unsigned char, 32>& event)
{
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"),
                                                                   event.data(), &result);
}

} // namespace orvane::test
