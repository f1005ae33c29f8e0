#pragma once

#include "base/CodePage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// A slot's text as the item editor's box shows it, tied to the bytes it came
// from. The box cannot hold every byte as it is: it turns a no-break space into
// a space and a carriage return (alone or before a line feed) into a line
// break. So the shown text alone cannot give the bytes back; each shown
// character keeps the bytes it stands for, and an edited text is mapped back
// through a diff against the shown one, so that only what the user typed is
// encoded anew.
namespace orvane {

struct SlotText {
    QString shown;                   // the text as the box holds it, a line break as "\n"
    std::vector<QByteArray> bytesOf; // per character of `shown`: its desktop bytes
};

// The desktop bytes of a slot (a string without its zero bytes) as the box shows them.
SlotText slotTextOf(const QByteArray& desktopBytes);

// The bytes of `edited`: every character that the diff against `original.shown`
// finds unchanged keeps its bytes, every other character is encoded in
// Windows-1251. `ok` is false when one has no code there (`badChar` and
// `badPosition` name the first); `bytes` then holds the bytes of the others.
EncodeResult bytesOfEditedText(const SlotText& original, const QString& edited);

// How many text bytes a slot of `len` bytes keeps: all but its closing zero,
// or all of them for a slot the area's end cut (it had no zero byte to keep).
std::int32_t slotTextRoom(std::int32_t len, bool unterminated);

} // namespace orvane
