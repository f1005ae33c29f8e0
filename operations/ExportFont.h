#pragma once

#include "fonts/CharRecord.h"
#include "fonts/FontRecords.h"
#include "fonts/StoredPicture.h"
#include "operations/FontFileCodes.h"
#include "operations/Outcome.h"
#include "strings/TranslationTable.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// A read variant as a BDF 2.1 file: one glyph per present character of
// non-zero width. The file's bytes come back; the front end creates the file.
namespace orvane::ops {

struct ExportFontRequest {
    QString fontName;    // the font's name in the directory
    int variant = 0;     // its number
    QString imageName;   // the image's file name, for the file's comment
    QString variantName; // how the messages name the variant
    GlyphTableHeader header;
    std::int64_t blockSize = 0;   // the variant's glyph block (DataSize)
    std::vector<CharRecord> rows; // the variant's rows, as they stand
    int leftOutUnread = 0;        // characters the read left out as lying outside the block
    TranslationTable table;       // between phone and desktop codes; empty: none
    FontFileCodes codes = FontFileCodes::Unicode;
    // Unpacks the rows that hold a picture of their own; nothing for rows
    // that only hold what was read (the tool's, which needs no Qt Gui).
    OwnPictureGlyph pictures = nullptr;
};

enum class ExportRefusal {
    None,
    NoHeight, // the variant is 0 pixels high
    NoGlyphs, // no present character of non-zero width
};

struct ExportFontOutcome : Outcome {
    ExportRefusal refusal = ExportRefusal::None;
    QByteArray bytes;    // the BDF file
    int glyphs = 0;      // glyphs written
    int leftOutside = 0; // characters left out: wholly outside the block
};

ExportFontOutcome exportFont(const ExportFontRequest& request);

} // namespace orvane::ops
