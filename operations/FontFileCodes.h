#pragma once

#include <QString>

#include <optional>

// What the ENCODING of a font file's glyphs holds, for the import and the
// export of a variant.
namespace orvane::ops {

enum class FontFileCodes {
    Auto,    // import only: the font's CHARSET_REGISTRY and CHARSET_ENCODING decide
    Unicode, // the Unicode code point of the character the phone code stands for
    Raw,     // the phone's code itself
};

// "auto", "unicode" or "raw"; nothing for anything else.
std::optional<FontFileCodes> parseFontFileCodes(const QString& text);

} // namespace orvane::ops
