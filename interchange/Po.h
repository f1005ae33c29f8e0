#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// GNU gettext PO files: entries of msgctxt/msgid/msgstr with their comments,
// strings in C escapes, split over continuation lines. Plural entries are read
// (their first form) but never written.
namespace orvane::po {

struct Entry {
    std::optional<QString> context; // msgctxt
    QString id;                     // msgid
    QString translation;            // msgstr (msgstr[0] of a plural entry)
    QStringList extractedComments;  // "#." lines, without the marker
    QStringList references;         // "#:" lines, split at white space
    QStringList flags;              // "#," flags: fuzzy, c-format, ...
    bool plural = false;
    int line = 0; // the line where the entry's first keyword stands

    bool fuzzy() const { return flags.contains(QStringLiteral("fuzzy")); }
};

struct ReadResult {
    std::vector<Entry> entries; // without the header entry
    QString header;             // msgstr of the header entry (msgid "" without msgctxt)
    bool ok = false;
    int errorLine = 0;
    QString error;
};

// More entries than a string table has slots (one per two bytes of its
// largest area) are refused, naming the limit.
inline constexpr std::size_t kMaxEntries = 262144;

// Reads a PO file in the charset its header names (UTF-8 when it names none or
// the template's placeholder "CHARSET"). Obsolete "#~" entries are skipped.
// A file of more than `maxEntries` entries (the header not counted) is refused.
ReadResult read(QByteArrayView text, std::size_t maxEntries = kMaxEntries);

// A string in PO quoting: backslash, quote and the control characters escaped
// (\n, \t, \r, \a, \b, \f, \v, and octal for the rest).
QByteArray quote(const QString& text);

// Writes a UTF-8 PO file: the header entry from the fields given, in order, then
// every entry. A text with line breaks is split after each of them, and the
// references over "#:" lines of at most 79 columns, as gettext's own tools do.
QByteArray write(const std::vector<std::pair<QString, QString>>& headerFields, const std::vector<Entry>& entries);

} // namespace orvane::po
