#pragma once

#include "strings/StringTable.h"
#include "strings/TranslationTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

// Strings sent out for translation and translations taken back, shared by the
// tool and the string editor: PO or CSV files of the tableSlots of a string table,
// and the checks a translation passes before it may replace a slot's text.
// The words of every refusal and note are in the UI's language when they are
// made: Russian in the windows, English in the tool.
namespace orvane::transfer {

enum class Format { Po, Csv };

// CSV when the name ends in ".csv" (any case), else PO.
Format formatByExtension(const QString& path);

// "0x3CB5AC"
QString hexText(std::uint64_t value);
// "0A"
QString hexByteText(std::uint8_t value);
// Text from a file as a message shows it: control and format characters (line
// breaks, escape sequences, direction overrides) as \n, \r, \t, \xNN or
// \u{NNNN}, so that a message is one line that shows as it is.
QString escapedText(const QString& text);

// Where the tableSlots came from: the table's area, and what the PO header names.
struct TableArea {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

struct ExportFile {
    QByteArray content;
    // Offsets of the tableSlots whose text holds the code 04, which gettext's
    // tools refuse in a PO file (empty for CSV).
    QStringList separatorAt;
};

// PO: one entry per slot, msgctxt and "#:" its offset, msgid its text,
// msgstr empty, "#. max N bytes" its room. CSV: offset, max bytes, text and an
// empty translation after a header row. The tableSlots' texts are desktop codes.
ExportFile exportStrings(const std::vector<StringSlot>& tableSlots, Format format, const TableArea& area,
                         const QString& projectId, const QString& language, const QString& generator);

// One translation read from a PO or CSV file.
struct Translation {
    int line = 0;
    QString offsetText;
    QString source;
    QString text;
};

// A refusal: its first line, and one line per offending entry.
struct Refusal {
    QString text;
    QStringList lines;
    bool refused() const { return !text.isEmpty(); }
};

struct TranslationsRead {
    std::vector<Translation> translations; // those with a text to write, in file order
    int fuzzySkipped = 0;
    Refusal refusal;
};

// The entries of a PO or CSV file (`path` names it in the messages). Fuzzy PO
// entries are left out and counted; a plural one refuses the file.
TranslationsRead readTranslations(const QByteArray& bytes, const QString& path, Format format);

struct TranslationsApplied {
    // Every slot as it is to be written: a translated slot with its new text.
    std::vector<StringSlotText> rows;
    // The tableSlots a translation replaced, in file order.
    std::vector<std::size_t> translated;
    // Characters written all the same with a phone code that reads back as
    // another character.
    QStringList notes;
    Refusal refusal; // then nothing may be written
};

// Checks every translation against `tableSlots` (the texts they replace, in
// desktop codes): the offset is a slot's, named once; the slot's text is the
// entry's source; every character has a Windows-1251 code that the table does
// not make 00; the text fits the slot. One failing entry refuses them all.
TranslationsApplied applyTranslations(const std::vector<StringSlot>& tableSlots,
                                      const std::vector<Translation>& translations, const TranslationTable& table,
                                      const QString& path, const TableArea& area);

} // namespace orvane::transfer
