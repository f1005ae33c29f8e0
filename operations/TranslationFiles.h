#pragma once

#include <QString>

// The PO and CSV files the string table is sent out for translation in and
// taken back from.
namespace orvane::ops {

enum class TranslationFormat {
    ByExtension, // CSV when the name ends in ".csv" (any case), else PO
    Po,
    Csv,
};

// Text from such a file as a message shows it: control and format characters
// (line breaks, escape sequences, direction overrides) as \n, \r, \t, \xNN or
// \u{NNNN}, so that a message is one line that shows as it is.
QString escapedText(const QString& text);

} // namespace orvane::ops
