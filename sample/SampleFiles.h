#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// A made-up firmware image and translation table to try the editor on: the
// image has a font directory and a string table at the editor's default
// offsets, so every default field works at once. The glyphs are drawn from
// the DejaVu Sans the program carries, the same bytes on every system.
namespace orvane {

inline constexpr std::uint32_t kSampleImageSize = 4u * 1024 * 1024;
inline constexpr std::uint32_t kSampleFontDirectory = 0x3CB5AC;
inline constexpr std::uint32_t kSampleStringStart = 0x227670;
inline constexpr std::uint32_t kSampleStringEnd = 0x229A30;
inline const char* const kSampleImageName = "S10XEVL1.BIN";
inline const char* const kSampleTableName = "RussianUPLowerS100.tra";

// The phone's code page of the sample: ASCII as it is, А..я at 0x80..0xBF,
// Ё at 0xC0 and ё at 0xC1. Returns 0 for a character the page lacks.
std::uint8_t samplePhoneCode(QChar c);
QByteArray sampleToPhone(const QString& text); // characters it lacks are left out

QByteArray makeSampleImage();            // S10XEVL1.BIN
QByteArray makeSampleTranslationTable(); // RussianUPLowerS100.tra, phone codes to Windows-1251

// DejaVu Sans as the program carries it, its regular or its bold face: the
// same bytes on every system.
QByteArray carriedDejaVuSans(bool bold);

// Creates `dir` when needed and writes both files into it. Refuses (writing
// nothing) when either file exists already. Returns an empty string on success,
// otherwise what went wrong.
QString writeSampleFiles(const QString& dir);

} // namespace orvane
