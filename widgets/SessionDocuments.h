#pragma once

#include "fonts/FontSession.h"
#include "strings/StringSession.h"
#include "widgets/UndoDocument.h"

namespace orvane {

// What a window edits: a session and the undo stack its list records into.
// Only the windows make documents; the tool works on bare sessions, whose
// lists record into their own EditHistory.

// The font editor's: the image's fonts and the character list's undo stack.
struct FontDocument {
    FontSession session;
    UndoDocument history{session.characters};
    // Rows of the character list changed since it was last read or written.
    bool UnsavedChanges() const { return history.isModified(); }
};

// One opening of the string editor: its strings and their undo stack.
struct StringDocument {
    StringSession session;
    UndoDocument history{session.strings};
};

} // namespace orvane
