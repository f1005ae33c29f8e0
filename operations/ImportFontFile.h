#pragma once

#include "base/FileAccess.h"
#include "fonts/CharRecord.h"
#include "fonts/FontRecords.h"
#include "operations/FontFileCodes.h"
#include "operations/Outcome.h"
#include "operations/Questions.h"
#include "strings/TranslationTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// Glyphs of a bitmap font file (BDF or PCF, either gzip-compressed) into the
// rows of a read variant: the cell is checked, the file read (at most
// kMaxFontFileBytes after decompression), its codes decoded to phone codes,
// the glyphs fitted into the cell and put into the rows. Nothing is written:
// the rows come back for the front end to post or to write.
namespace orvane::ops {

struct ImportFontFileRequest {
    QString path;                    // the file to read, and its name in the messages
    std::optional<QByteArray> bytes; // the file's content, read elsewhere (standard input): then path is only a name
    QString variantName;             // how the messages name the variant
    GlyphTableHeader header;         // the variant's, as read
    std::vector<CharRecord> rows;    // the variant's rows, as they stand
    // The rows were read with RowsWanted::Stored: a code without one is blank,
    // and a glyph given to it gets a row of its own, in code order.
    bool blankRowsLeftOut = false;
    TranslationTable table; // between phone and desktop codes; empty: none
    FontFileCodes codes = FontFileCodes::Auto;
    int shiftDown = 0; // rows the glyphs move down before they are fitted (negative: up)
};

// Why an import was refused.
enum class ImportRefusal {
    None,
    NoHeight,       // the variant is 0 pixels high
    NoWidth,        // a fixed-width variant 0 pixels wide
    NotRead,        // the file could not be read (readError)
    NotParsed,      // the file is no font file this reads (parseError, parseLine)
    UnknownCharset, // Auto: the font names a charset whose codes are not known (charset)
    NotClipped,     // the glyphs do not fit the cell and the person declined to cut them (status Cancelled)
    NotPlaced,      // glyphs that cannot be put into the variant (details, one per glyph)
};

struct ImportFontFileOutcome : Outcome {
    ImportRefusal refusal = ImportRefusal::None;
    // The rows with the imported glyphs; when not done, the rows as given.
    std::vector<CharRecord> rows;
    int imported = 0;
    int noPhoneCode = 0; // left out: their character has no phone code
    QStringList firstLost;
    int codeTaken = 0; // left out: the code they would take reads as another character
    QStringList firstTaken;
    int outsideCodes = 0; // left out: codes outside the variant
    int unencoded = 0;    // left out: ENCODING -1
    // Glyphs cut to the cell, and their pixels (when asked and declined:
    // what would have been cut).
    int cutGlyphs = 0;
    std::int64_t pixelsCut = 0;
    std::int64_t pixelsOf = 0;
    QStringList cutLines; // one per cut glyph
    FontFileCodes codesUsed = FontFileCodes::Raw;
    QString charset; // the registry and encoding the font names; empty when none
    // Why the file was not read or parsed.
    FileError readError;
    int parseLine = 0;
    QString parseError;
};

// Asks `questions` ClipGlyphs when glyphs do not fit the cell; no cancels.
ImportFontFileOutcome importFontFile(ImportFontFileRequest request, Questions& questions);

// How the codes of an import were read: "Unicode (charset ISO10646-1)".
Message codesReadAs(FontFileCodes used, FontFileCodes asked, const QString& charset);

} // namespace orvane::ops
