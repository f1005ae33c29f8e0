#pragma once

#include "base/FileAccess.h"
#include "operations/Outcome.h"
#include "operations/Questions.h"
#include "strings/StringSession.h"
#include "strings/TranslationTable.h"

#include <QString>

#include <cstdint>
#include <vector>

// Loading a translation table, and reading the string table of an image
// between two offsets into a session's list.
namespace orvane::ops {

enum class TableLoadFailure {
    None,
    CannotOpen, // `why` says why
    NotATable,  // bad magic, short header or fewer entry bytes than the count needs
    NoMemory,
};

// An entry that maps a code to or from 00, the end of a string.
struct ZeroCodeEntry {
    int number = 0; // from 1, in file order
    std::uint8_t phone = 0;
    std::uint8_t desktop = 0;
};

struct TableLoadOutcome : Outcome {
    TranslationTable table; // the table loaded; empty when refused
    TableLoadFailure failure = TableLoadFailure::None;
    QString path;
    QString why;             // CannotOpen: the system's text, or empty
    bool notRegular = false; // CannotOpen: a FIFO, device or socket
    // The strings such entries touch end elsewhere than the text suggests; the
    // table loads all the same, with a note.
    std::vector<ZeroCodeEntry> zeroEntries;
};

TableLoadOutcome loadTranslationTable(const QString& path);

// The most of an image a string table read takes: the phones' tables are a
// few kilobytes, and every byte may be a slot of its own, each a row of the
// list and an entry of a translation file.
inline constexpr std::int64_t kMaxStringAreaBytes = 512 * 1024;

struct ReadStringsRequest {
    QString imagePath;
    std::int64_t start = 0;
    std::int64_t end = 0; // not above `start`: an empty list
    // Refused when the part of [start, end) that the image holds is larger.
    std::int64_t maxAreaBytes = kMaxStringAreaBytes;
};

struct ReadStringsOutcome : Outcome {
    int rows = 0;              // rows of the list now
    qsizetype bytesRead = 0;   // bytes of the area the image holds
    FileError imageError;      // refused: why the image cannot be opened or read
    bool areaTooLarge = false; // refused: the area holds more than maxAreaBytes of the image
};

// Opens the image afresh, reads the area [start, end) as far as the image holds
// it (refused, the session as it was, when that is more than maxAreaBytes), and fills the session's list with its slots
// through the session's table. When the list holds edits not yet written, `questions` is asked first
// (DropUnwrittenStrings); a "no" cancels the read. An image that cannot be
// opened is refused and leaves the session as it was.
ReadStringsOutcome readStrings(StringSession& session, const ReadStringsRequest& request, Questions& questions);

// Refused unless a read has listed strings: the check of every action on the
// list, for the windows to make before they ask for a file name.
Outcome requireStrings(const StringSession& session);

} // namespace orvane::ops
