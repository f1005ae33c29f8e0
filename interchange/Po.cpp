#include "interchange/Po.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace orvane::po {

namespace {

struct RawEntry {
    std::optional<QByteArray> context;
    std::optional<QByteArray> id;
    std::optional<QByteArray> translation;
    QList<QByteArray> extracted;
    QStringList flags;
    bool plural = false;
    int line = 0;
    bool any() const { return context || id || translation; }
};

int octal(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

int hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Parses `"..."` at the start of `s` (after leading spaces); the rest of the
// line must be blank. Returns the unescaped bytes, or an error text.
std::optional<QByteArray> parseQuoted(QByteArrayView s, QString& error)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    if (i >= s.size() || s[i] != '"') {
        error = QStringLiteral("a quoted string expected");
        return std::nullopt;
    }
    ++i;
    QByteArray out;
    while (true) {
        if (i >= s.size()) {
            error = QStringLiteral("the string has no closing quote");
            return std::nullopt;
        }
        const char c = s[i++];
        if (c == '"')
            break;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= s.size()) {
            error = QStringLiteral("a backslash at the end of the line");
            return std::nullopt;
        }
        const char e = s[i++];
        switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case '\'': out += '\''; break;
        case '?': out += '?'; break;
        case 'x': {
            int v = 0, n = 0;
            while (i < s.size() && hex(s[i]) >= 0 && n < 2) {
                v = v * 16 + hex(s[i++]);
                ++n;
            }
            if (n == 0) {
                error = QStringLiteral("\\x without hexadecimal digits");
                return std::nullopt;
            }
            out += static_cast<char>(v);
            break;
        }
        default:
            if (octal(e) >= 0) {
                int v = octal(e), n = 1;
                while (i < s.size() && octal(s[i]) >= 0 && n < 3) {
                    v = v * 8 + octal(s[i++]);
                    ++n;
                }
                out += static_cast<char>(v & 0xFF);
                break;
            }
            error = QStringLiteral("unknown escape '\\%1'").arg(QChar(e));
            return std::nullopt;
        }
    }
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r'))
        ++i;
    if (i < s.size()) {
        error = QStringLiteral("text after the closing quote");
        return std::nullopt;
    }
    return out;
}

bool startsWithKeyword(QByteArrayView line, QByteArrayView keyword)
{
    return line.startsWith(keyword) && (line.size() == keyword.size() || line[keyword.size()] == ' ' ||
                                        line[keyword.size()] == '\t' || line[keyword.size()] == '"');
}

} // namespace

QByteArray quote(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out = "\"";
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\v': out += "\\v"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                out += '\\';
                out += static_cast<char>('0' + ((u >> 6) & 7));
                out += static_cast<char>('0' + ((u >> 3) & 7));
                out += static_cast<char>('0' + (u & 7));
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

namespace {

// keyword "text", or keyword "" followed by one line per line break.
QByteArray field(const char* keyword, const QString& text)
{
    QByteArray out = keyword;
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    if (firstBreak < 0 || firstBreak == text.size() - 1) {
        out += ' ' + quote(text) + '\n';
        return out;
    }
    out += " \"\"\n";
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        end = end < 0 ? text.size() : end + 1;
        out += quote(text.mid(start, end - start)) + '\n';
        start = end;
    }
    return out;
}

} // namespace

QByteArray write(const std::vector<std::pair<QString, QString>>& headerFields, const std::vector<Entry>& entries)
{
    QByteArray out;
    out += "msgid \"\"\nmsgstr \"\"\n";
    for (const auto& [key, value] : headerFields)
        out += quote(key + QStringLiteral(": ") + value + QLatin1Char('\n')) + '\n';
    for (const Entry& e : entries) {
        out += '\n';
        for (const QString& c : e.extractedComments)
            out += "#. " + c.toUtf8() + '\n';
        if (!e.flags.isEmpty())
            out += "#, " + e.flags.join(QStringLiteral(", ")).toUtf8() + '\n';
        if (e.context)
            out += field("msgctxt", *e.context);
        out += field("msgid", e.id);
        out += field("msgstr", e.translation);
    }
    return out;
}

ReadResult read(QByteArrayView text)
{
    ReadResult result;
    std::vector<RawEntry> raw;
    RawEntry current;
    std::optional<QByteArray>* last = nullptr; // the string a continuation line extends
    std::optional<QByteArray> discard;         // msgid_plural and the plural forms after the first
    bool translationSeen = false;
    int number = 0;
    qsizetype pos = 0;

    auto fail = [&](int at, const QString& what) {
        result.ok = false;
        result.errorLine = at;
        result.error = what;
        result.entries.clear();
        return result;
    };
    QString finishError;
    auto finish = [&]() -> bool {
        if (current.any()) {
            if (!current.id || !current.translation) {
                finishError =
                    current.id ? QStringLiteral("entry without msgstr") : QStringLiteral("entry without msgid");
                return false;
            }
            raw.push_back(current);
        }
        current = RawEntry{};
        last = nullptr;
        translationSeen = false;
        return true;
    };
    int entryLine = 0;

    // A UTF-8 byte order mark is allowed before the first line.
    if (text.startsWith("\xEF\xBB\xBF"))
        pos = 3;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != '\n')
            ++end;
        QByteArrayView line = text.sliced(pos, end - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        pos = end < text.size() ? end + 1 : end;
        ++number;
        const QByteArrayView trimmed = line.trimmed();

        if (trimmed.isEmpty()) {
            if (!finish())
                return fail(entryLine, finishError);
            continue;
        }
        if (trimmed.startsWith('#')) {
            if (translationSeen && !trimmed.startsWith("#~")) {
                if (!finish())
                    return fail(entryLine, finishError);
            }
            if (trimmed.startsWith("#."))
                current.extracted.append(trimmed.sliced(2).trimmed().toByteArray());
            else if (trimmed.startsWith("#,")) {
                for (const QString& f :
                     QString::fromUtf8(trimmed.sliced(2)).split(QLatin1Char(','), Qt::SkipEmptyParts))
                    current.flags.append(f.trimmed());
            }
            continue;
        }
        if (trimmed.startsWith('"')) {
            if (!last)
                return fail(number, QStringLiteral("a string that continues no keyword"));
            QString error;
            const auto s = parseQuoted(trimmed, error);
            if (!s)
                return fail(number, error);
            **last += *s;
            continue;
        }
        QByteArrayView keyword;
        std::optional<QByteArray>* target = nullptr;
        if (startsWithKeyword(trimmed, "msgctxt")) {
            if (translationSeen || current.id || current.context) {
                if (!finish())
                    return fail(entryLine, finishError);
            }
            keyword = "msgctxt";
            target = &current.context;
        } else if (startsWithKeyword(trimmed, "msgid")) {
            if (translationSeen || current.id) {
                if (!finish())
                    return fail(entryLine, finishError);
            }
            keyword = "msgid";
            target = &current.id;
        } else if (startsWithKeyword(trimmed, "msgid_plural")) {
            keyword = "msgid_plural";
            current.plural = true;
            target = &discard;
        } else if (startsWithKeyword(trimmed, "msgstr")) {
            keyword = "msgstr";
            target = &current.translation;
        } else if (trimmed.startsWith("msgstr[")) {
            const qsizetype close = trimmed.indexOf(']');
            if (close < 0)
                return fail(number, QStringLiteral("msgstr[ without ]"));
            keyword = trimmed.first(close + 1);
            // The first form stands for the entry; the others are read and dropped.
            target = trimmed.sliced(7, close - 7) == "0" ? &current.translation : &discard;
        } else {
            return fail(number, QStringLiteral("unknown keyword '%1'")
                                    .arg(QString::fromUtf8(trimmed.first(qMin<qsizetype>(trimmed.size(), 20)))));
        }
        if (!current.any())
            entryLine = number;
        if (current.line == 0)
            current.line = number;
        QString error;
        const auto s = parseQuoted(trimmed.sliced(keyword.size()), error);
        if (!s)
            return fail(number, QStringLiteral("%1: %2").arg(QString::fromLatin1(keyword), error));
        if (target == &current.translation && current.translation && !current.plural)
            return fail(number, QStringLiteral("a second msgstr in one entry"));
        if (target == &current.translation && !current.id)
            return fail(number, QStringLiteral("msgstr before msgid"));
        if (target == &current.translation || keyword.startsWith("msgstr"))
            translationSeen = true;
        *target = *s;
        last = target;
    }
    if (!finish())
        return fail(entryLine, finishError);

    // The header names the charset; the template's placeholder means UTF-8.
    QByteArray charset = "UTF-8";
    for (const RawEntry& e : raw) {
        if (!e.context && e.id && e.id->isEmpty()) {
            static const QRegularExpression re(QStringLiteral("charset=([^\\s;]+)"),
                                               QRegularExpression::CaseInsensitiveOption);
            const auto m = re.match(QString::fromLatin1(*e.translation));
            if (m.hasMatch() && m.captured(1).compare(QStringLiteral("CHARSET"), Qt::CaseInsensitive) != 0)
                charset = m.captured(1).toLatin1();
            break;
        }
    }
    QStringDecoder probe(charset.constData());
    if (!probe.isValid())
        return fail(
            1, QStringLiteral("the header names charset '%1', which cannot be read").arg(QString::fromLatin1(charset)));

    for (const RawEntry& e : raw) {
        auto decode = [&](const QByteArray& bytes, bool& ok) {
            // Every string is decoded on its own, so a leading U+FEFF is text,
            // not a byte order mark to drop.
            QStringDecoder d(charset.constData(), QStringDecoder::Flag::ConvertInitialBom);
            QString s = d.decode(bytes);
            ok = !d.hasError();
            return s;
        };
        bool ok1 = true, ok2 = true, ok3 = true;
        Entry out;
        if (e.context)
            out.context = decode(*e.context, ok1);
        out.id = decode(*e.id, ok2);
        out.translation = decode(*e.translation, ok3);
        if (!ok1 || !ok2 || !ok3)
            return fail(e.line, QStringLiteral("the entry is not valid %1").arg(QString::fromLatin1(charset)));
        for (const QByteArray& c : e.extracted)
            out.extractedComments.append(QString::fromUtf8(c));
        out.flags = e.flags;
        out.plural = e.plural;
        out.line = e.line;
        if (!out.context && out.id.isEmpty()) {
            result.header = out.translation;
            continue;
        }
        result.entries.push_back(std::move(out));
    }
    result.ok = true;
    return result;
}

} // namespace orvane::po
