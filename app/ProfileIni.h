#pragma once

#include "base/Message.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The Windows profile (INI) format as the settings file uses it: "[section]"
// lines and "key=value" lines, no quoting and no escaping, text in Windows-1251.
// Lines that are neither are kept as they stand, so a file written back keeps
// everything it held but the values that changed.
namespace orvane {

inline constexpr qint64 kMaxProfileBytes = qint64{1} << 20;

struct ProfileLoad;

class ProfileIni {
public:
    // An empty profile when the file does not exist; a refusal when it exists
    // but cannot be read, or holds more than kMaxProfileBytes.
    static ProfileLoad load(const QString& path);
    static ProfileIni fromBytes(const QByteArray& bytes);

    // Values are read as stored, at most 2047 characters; keys and sections
    // compare without case, as Windows does.
    std::optional<QString> readString(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    // Decimal; "0x"/"0X" followed by hex digits; "$" followed by hex digits.
    // Anything else, or a number outside 32 bits, gives the fallback.
    std::int32_t readInteger(const QString& section, const QString& key, std::int32_t fallback) const;

    // Replaces the key's value in place, or adds it at the end of its section
    // (adding the section at the end of the file when needed). A value with a
    // character Windows-1251 lacks is not written: the message says which, and
    // the profile is as it was. Empty when written.
    Message writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, std::int32_t value);

    QByteArray toBytes() const;
    // Writes the whole file; the path and the system's text when it cannot,
    // empty when written.
    Message save(const QString& path) const;

private:
    struct Line {
        QByteArray text; // without the line end
    };
    std::optional<std::size_t> findSection(const QByteArray& section) const;
    std::optional<std::size_t> findKey(std::size_t sectionLine, const QByteArray& key) const;

    std::vector<Line> lines_;
};

// A profile read from its file, or why it could not be: then `profile` is
// empty.
struct ProfileLoad {
    ProfileIni profile;
    Message error;

    bool ok() const { return error.isEmpty(); }
};

// Parses an integer value by the profile's rules; nothing when it is not one.
std::optional<std::int32_t> parseProfileInteger(const QString& value);

} // namespace orvane
