/*
 * Reads, changes and writes an INI file as a list of raw lines. load() or fromBytes() cuts the
 * bytes into lines_, and each lookup scans them anew through findSection and findKey, so there is
 * no index to keep in step. Writes replace or insert lines in memory; nothing reaches the disk
 * until save() joins them through toBytes(). Values stay Windows-1251 bytes inside and are
 * converted as they are read or written.
 */
#include "app/ProfileIni.h"

#include "base/CodePage.h"
#include "base/FileAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace orvane {

namespace {

constexpr qsizetype kMaxValueChars = 2047;

QByteArray trimmed(const QByteArray& b) { return b.trimmed(); }

bool sameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// "[name]" with optional blanks around; nothing when the line is no section line.
std::optional<QByteArray> sectionName(const QByteArray& line)
{
    const QByteArray t = trimmed(line);
    if (t.size() >= 2 && t.front() == '[') {
        // Text after the first ']' is ignored: "[ init ] x" names "init". Without a ']' the line
        // is no section, and "[]" names an empty one.
        const qsizetype close = t.indexOf(']');
        if (close > 0)
            return trimmed(t.mid(1, close - 1));
    }
    return std::nullopt;
}

// A path and what went wrong with it, as the settings' box has always shown them.
Message fileMessage(const QString& path, const QString& why)
{
    return Message::plain(QStringLiteral("%1: %2").arg(path, why));
}

} // namespace

std::optional<std::int32_t> parseProfileInteger(const QString& raw)
{
    const QString value = raw.trimmed();
    QStringView hexDigits;
    if (value.size() > 2 && (value.startsWith(QLatin1String("0x")) || value.startsWith(QLatin1String("0X"))))
        hexDigits = QStringView(value).mid(2);
    else if (value.size() > 1 && value.startsWith(QLatin1Char('$')))
        hexDigits = QStringView(value).mid(1);

    if (!hexDigits.isNull()) {
        // Every character is checked first, since the number parser would itself take a plus sign
        // or a second prefix, as in "$+1" or "$0x10".
        for (QChar c : hexDigits)
            if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')) &&
                !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
                return std::nullopt;
        bool ok = false;
        const qulonglong v = hexDigits.toULongLong(&ok, 16);
        if (!ok || v > 0xFFFFFFFFull)
            return std::nullopt;
        // Hex names the 32 bits directly: $FFFFFFFF is -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok, 10);
    // Decimal does not wrap as hex does: 2147483648 gives nothing, while $80000000 gives
    // -2147483648.
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

ProfileIni ProfileIni::fromBytes(const QByteArray& bytes)
{
    ProfileIni ini;
    qsizetype start = 0;
    // A last line without a line end is kept too; a file that ends with one gets no extra empty
    // line, since start then equals the size.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        ini.lines_.push_back(Line{line});
        start = end + 1;
    }
    return ini;
}

namespace {

// Has to match kMaxProfileBytes, the limit the header states.
constexpr std::int64_t kLargestSettingsFile = 1 << 20;

} // namespace

ProfileLoad ProfileIni::load(const QString& path)
{
    if (!QFile::exists(path))
        return {};
    // A FIFO or device in the settings' place is refused rather than waited
    // on; a settings file is small, and one above 1 MiB is no settings file.
    const WholeFile file = readRegularFile(path, kLargestSettingsFile);
    // The profile is empty here too, so ok() has to be checked before writing it back: saving it
    // would replace whatever the file holds.
    if (!file.ok)
        return {ProfileIni(), fileMessage(path, file.error.message(path).text())};
    return {fromBytes(file.bytes), Message()};
}

std::optional<std::size_t> ProfileIni::findSection(const QByteArray& section) const
{
    // With two sections of one name the first is used, for reading and writing alike.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i].text);
        if (name && sameName(*name, section))
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> ProfileIni::findKey(std::size_t sectionLine, const QByteArray& key) const
{
    for (std::size_t i = sectionLine + 1; i < lines_.size(); ++i) {
        const QByteArray& text = lines_[i].text;
        if (sectionName(text))
            break;
        // The name ends at the first '='. A line such as ";GapTop=1" has the name ";GapTop" and
        // does not match "GapTop", and "=1" has no name.
        const qsizetype eq = text.indexOf('=');
        if (eq > 0 && sameName(trimmed(text.left(eq)), key))
            return i;
    }
    return std::nullopt;
}

std::optional<QString> ProfileIni::readString(const QString& section, const QString& key) const
{
    const auto s = findSection(section.toLatin1());
    if (!s)
        return std::nullopt;
    const auto k = findKey(*s, key.toLatin1());
    if (!k)
        return std::nullopt;
    const QByteArray& text = lines_[*k].text;
    // Later '=' signs belong to the value: "k=a=b" gives "a=b". An empty value is still a value,
    // so "k=" gives an empty string and not the fallback.
    const QByteArray value = trimmed(text.mid(text.indexOf('=') + 1));
    return desktopToText(value).left(kMaxValueChars);
}

QString ProfileIni::readString(const QString& section, const QString& key, const QString& fallback) const
{
    return readString(section, key).value_or(fallback);
}

std::int32_t ProfileIni::readInteger(const QString& section, const QString& key, std::int32_t fallback) const
{
    const auto s = readString(section, key);
    if (!s)
        return fallback;
    return parseProfileInteger(*s).value_or(fallback);
}

Message ProfileIni::writeString(const QString& section, const QString& key, const QString& value)
{
    // Encoded before lines_ is touched, so a refused value leaves no new section behind.
    const EncodeResult encoded = textToDesktop(value);
    if (!encoded.ok)
        return Message("orvane::ProfileIni",
                       QT_TRANSLATE_NOOP("orvane::ProfileIni", "Символ «%1» нельзя записать в файл настроек: его нет "
                                                               "в кодовой странице Windows-1251"))
            .arg(QString(encoded.badChar));
    const QByteArray sec = section.toLatin1();
    const QByteArray k = key.toLatin1();
    const QByteArray line = k + '=' + encoded.bytes;
    auto s = findSection(sec);
    if (!s) {
        lines_.push_back(Line{'[' + sec + ']'});
        s = lines_.size() - 1;
    }
    if (const auto at = findKey(*s, k)) {
        lines_[*at].text = line;
        return {};
    }
    // After the section's last key line, before any blank lines that end it.
    std::size_t insertAt = *s + 1;
    // With the section at 0, a key at 1, a blank line at 2 and the next section at 3, insertAt
    // ends as 2 and the blank line moves to 3.
    for (std::size_t i = *s + 1; i < lines_.size() && !sectionName(lines_[i].text); ++i)
        if (!trimmed(lines_[i].text).isEmpty())
            insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), Line{line});
    return {};
}

void ProfileIni::writeInteger(const QString& section, const QString& key, std::int32_t value)
{
    writeString(section, key, QString::number(value));
}

QByteArray ProfileIni::toBytes() const
{
    QByteArray out;
    for (const Line& l : lines_) {
        out += l.text;
        out += "\r\n";
    }
    return out;
}

Message ProfileIni::save(const QString& path) const
{
    // A read-only file must stay as it is even in a writable folder, so its
    // writability is tried first; the new content then replaces it atomically.
    if (QFile::exists(path)) {
        QFile probe(path);
        // Append keeps the open from emptying the file.
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
            return fileMessage(path, probe.errorString());
    }
    QSaveFile file(path);
    // Where no temporary file can be made in the folder, the file is written in place, and the
    // replacement is then not atomic.
    file.setDirectWriteFallback(true);
    const QByteArray bytes = toBytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fileMessage(path, file.errorString());
    return {};
}

} // namespace orvane
