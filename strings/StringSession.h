#pragma once

#include "base/EditHistory.h"
#include "image/FirmwareImage.h"
#include "strings/StringList.h"
#include "strings/TranslationTable.h"

#include <cstdint>

namespace orvane {

// What one opening of the string editor works on: the translation table it
// loaded, where the table it read starts, and the list of strings with the
// history of its edits. The string editor window owns one, so every opening
// starts empty.
class StringSession {
public:
    StringSession() { new EditHistory(&strings); }
    StringSession(const StringSession&) = delete;
    StringSession& operator=(const StringSession&) = delete;

    // The table the reader and the writer recode through; a failed load keeps
    // the one before.
    TranslationTable LoadedTranslationTable;
    // The start offset of the last read; the writer puts the table back here.
    std::int32_t StringTableOffset = 0;
    // The end offset that read was given: with the start, the area a PO file
    // names, so that the same area can be read again to take it back.
    std::int32_t StringTableEnd = 0;
    // The image as the last read saw it: the writer writes only into that file
    // and only while its string area holds the bytes read (or last written).
    FirmwareImage LoadedImage;

    // The list records its edits in its history (strings.history()), which the
    // session makes and the list owns, until a window's document gives it its
    // undo stack instead.
    StringList strings;
};

} // namespace orvane
