/*
 * Turns a word into its FontFileCodes value by exact, case-sensitive comparison, so "Raw" or an
 * empty text gives nullopt.
 */
#include "operations/FontFileCodes.h"

namespace orvane::ops {

std::optional<FontFileCodes> parseFontFileCodes(const QString& text)
{
    if (text == QLatin1String("auto"))
        return FontFileCodes::Auto;
    if (text == QLatin1String("unicode"))
        return FontFileCodes::Unicode;
    if (text == QLatin1String("raw"))
        return FontFileCodes::Raw;
    return std::nullopt;
}

} // namespace orvane::ops
