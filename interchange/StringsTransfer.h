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
    // Slots of empty text, which a PO file keyed by the text has no entry for
    // (an entry with an empty msgid and no msgctxt is the file's header).
    int emptyLeftOut = 0;
};

// How a PO file names the slots of an entry.
enum class PoKeys {
    // One entry per distinct text, every offset where it stands as a "#:"
    // reference: the text is the key, as translators' tools and msgmerge
    // expect, so translations carry over to a build that keeps its strings
    // elsewhere.
    Text,
    // One entry per slot, its offset as msgctxt and as "#:" reference: the
    // files of earlier versions, and translations that differ for one text.
    Offsets,
};

// PO keyed by `keys`: msgid the text, msgstr empty, "#. max N bytes" the room
// (the smallest of the entry's slots). CSV: offset, max bytes, text and an
// empty translation after a header row, one record per slot. The tableSlots'
// texts are desktop codes.
ExportFile exportStrings(const std::vector<StringSlot>& tableSlots, Format format, const TableArea& area,
                         const QString& projectId, const QString& language, const QString& generator,
                         PoKeys keys = PoKeys::Text);

// One translation read from a PO or CSV file.
struct Translation {
    int line = 0;
    // The one slot the entry names: a PO entry's msgctxt or a CSV record's
    // offset; empty when the entry is keyed by its text alone.
    QString offsetText;
    QString source;
    QString text;
    // A PO entry's "#:" references (offsets where its text stood when the
    // file was made; references that are no offsets are passed over).
    QStringList references;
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
    // The tableSlots a translation replaced, in table order.
    std::vector<std::size_t> translated;
    // How many of the translations went into at least one slot.
    std::size_t entriesUsed = 0;
    // Characters written all the same with a phone code that reads back as
    // another character.
    QStringList notes;
    // The report of what was left as it is, one line each: entries whose text
    // no slot holds; slots whose text is no longer the source of the entry
    // that names them (changed in this build); slots whose text entries
    // translate in different ways; slots that hold their entry's translation
    // already (the file was imported before).
    QStringList unmatched;
    QStringList changed;
    QStringList conflicting;
    QStringList translatedBefore;
    Refusal refusal; // then nothing may be written
};

// Finds the slots of every translation in `tableSlots` (the texts they
// replace, in desktop codes) and checks what would be written there.
// An entry goes where it names a slot (msgctxt, "#:" references or the CSV
// offset) that still holds its source text; an entry that names no such slot
// goes to every slot of the area holding its source text, as does an entry
// keyed by its text alone (no msgctxt, no CSV offset) into every such slot
// that no entry names. Slots and entries that do not meet are reported and
// left alone. Refused as a whole: a msgctxt or CSV offset that is no offset,
// a slot named by two entries, a character without a Windows-1251 code or
// that the table makes 00, a translation longer than one of its slots; and a
// file none of whose translations goes anywhere.
TranslationsApplied applyTranslations(const std::vector<StringSlot>& tableSlots,
                                      const std::vector<Translation>& translations, const TranslationTable& table,
                                      const QString& path, const TableArea& area);

} // namespace orvane::transfer
