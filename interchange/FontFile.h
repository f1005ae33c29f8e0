#pragma once

#include "interchange/Bdf.h"

#include <QByteArrayView>

// Bitmap font files of X11 as other programs leave them: BDF, PCF (what
// bdftopcf makes of a BDF file), and either of them gzip-compressed (as
// Debian's font packages ship them). The kind is told by the content, never by
// the file's name.
namespace orvane::bdf {

// At most this many bytes after decompression: more than any bitmap font of a
// phone-sized cell needs, and a bound on a hostile file's inflated size.
inline constexpr qsizetype kMaxFontFileBytes = 64 * 1024 * 1024;

// Reads a BDF or PCF file, compressed or not, into the same Font that read()
// gives for BDF. PCF goes through FreeType: its glyphs carry their bitmaps and
// metrics, the font its properties (FONT_ASCENT, CHARSET_REGISTRY, ...) and no
// line numbers (a glyph's line is 0).
ReadResult readFontFile(QByteArrayView bytes);

} // namespace orvane::bdf
