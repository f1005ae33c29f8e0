#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>

// The desktop character set of the phones' users: Windows-1251. Every text that
// becomes bytes of the image or of a code field goes through here.
namespace orvane {

inline constexpr const char* kDesktopCodePage = "windows-1251";

// Whether this Qt can convert Windows-1251 at all (a Qt built without ICU cannot).
bool desktopCodePageAvailable();

QString desktopToText(const QByteArray& bytes);
QChar desktopCharOf(std::uint8_t code);

// The byte of one character, or nothing when Windows-1251 lacks it.
std::optional<std::uint8_t> desktopCodeOf(QChar c);

struct EncodeResult {
    QByteArray bytes;
    // First character that Windows-1251 lacks; only meaningful when !ok.
    QChar badChar;
    qsizetype badPosition = -1;
    bool ok = true;
};

// Encodes one character at a time so that a character without a code is named,
// never written as a substitute byte.
EncodeResult textToDesktop(const QString& text);

} // namespace orvane
