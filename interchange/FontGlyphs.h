#pragma once

#include "fonts/CharRecord.h"
#include "fonts/FontRecords.h"
#include "fonts/StoredPicture.h"
#include "interchange/Bdf.h"

#include <QString>
#include <QStringList>

#include <vector>

// Between the rows of a read font variant and BDF glyphs: the pictures in the
// list are the variant's cells, width x height, top row first, so a glyph's
// bitmap is its cell with the origin at the cell's bottom left.
namespace orvane::tool {

// One glyph per present row of non-zero width, BBX width x height at 0 0,
// FONT_ASCENT the height, FONT_DESCENT 0. `imageName` goes into a comment.
// `pictures` unpacks the rows that hold a picture of their own (nothing: such
// a row throws std::logic_error; the tool's rows never hold one).
bdf::Font variantToBdf(const QString& fontName, int variant, const QString& imageName, const GlyphTableHeader& header,
                       const std::vector<CharRecord>& rows, OwnPictureGlyph pictures = ownPictureGlyph);

struct GlyphImport {
    int replaced = 0;
    int outsideCodes = 0; // glyphs whose ENCODING is no code of the variant
    int unencoded = 0;    // ENCODING -1
    QStringList problems; // one line per glyph that cannot be placed
};

// Replaces the pictures (and, in a proportional variant, the widths and present
// flags) of the rows whose codes the font's glyphs carry. The glyph's bitmap is
// placed with its top at (cell ascent - yOffset - height) rows from the cell's
// top and xOffset columns from its left; pixels outside the cell are cut off.
// Refusals (no ascent, a repeated code, a width that does not fit) are listed
// in `problems` and leave `rows` as they were.
//
// A code of the variant without a row is outside it, unless `absent` is
// Blank: then, in a proportional variant, it takes a blank row (not present,
// width 0, offset 0, as a read makes of an entry of zeros), put before the
// first row of a higher code, as rows read with RowsWanted::Stored need.
enum class AbsentCodes { Outside, Blank };
GlyphImport importBdfGlyphs(const bdf::Font& font, const GlyphTableHeader& header, std::vector<CharRecord>& rows,
                            AbsentCodes absent = AbsentCodes::Outside);

} // namespace orvane::tool
