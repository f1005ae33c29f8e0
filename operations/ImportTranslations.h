#pragma once

#include "base/FileAccess.h"
#include "operations/Outcome.h"
#include "operations/TranslationFiles.h"
#include "strings/StringSession.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Translations from a PO or CSV file taken into the session's list: every
// entry is checked against the strings read (offset, source text, the code
// page, the table, the slot's room) and one failing entry refuses them all.
// The list changes; the image does not until the strings are written.
namespace orvane::ops {

struct ImportTranslationsRequest {
    QString path;                      // the file, and its name in the messages
    std::optional<QByteArray> content; // its bytes already read (standard input): `path` is not opened
    TranslationFormat format = TranslationFormat::ByExtension;
};

struct ImportTranslationsOutcome : Outcome {
    int translated = 0; // entries that replaced a string's text
    int rows = 0;       // strings of the table
    int changed = 0;    // rows whose text the import changed
    int fuzzySkipped = 0;
    Message fuzzyNote; // when fuzzy entries were left out
    // What the file left as it is, one line each: entries whose text no string
    // holds, strings changed in this build, strings the file translates two
    // ways, and strings that hold their translation already.
    QStringList unmatched;
    QStringList changedInBuild;
    QStringList conflicting;
    QStringList translatedBefore;
    // Refused: the file could not be read (its error), or the refusal's own
    // words without the window's first sentence; `details` one line per entry.
    bool fileUnread = false;
    FileError fileError;
    QString reason;
};

// A translation file larger than this is not one of a string table.
inline constexpr std::int64_t kTranslationFileLimit = 64 * 1024 * 1024;

// The changed rows are one step of the list's history, so one undo takes the
// whole file back. Refused without a change when the list is empty.
ImportTranslationsOutcome importTranslations(StringSession& session, const ImportTranslationsRequest& request);

} // namespace orvane::ops
