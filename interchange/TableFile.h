#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

// The table files of hex editors and ROM text tools: one "XX=character" line per
// code, XX the code in upper-case hex, the character in UTF-8.
namespace orvane {

// One line for every phone code 01..FF whose desktop (Windows-1251) code, given
// by `desktopOfPhone`, is a printable character: control codes, the undefined
// 0x98 and code 00 (the end of a string) get no line. Lines end in CR LF, as the
// Windows tools that read these files expect.
QByteArray tableFileText(const std::array<std::uint8_t, 256>& desktopOfPhone);

} // namespace orvane
