/*
 * Reads and writes gettext PO text. Reading runs in two stages: Parser splits the bytes into lines
 * and gathers raw, unescaped entries, then charsetOf finds the charset in the header entry and
 * decodeEntry turns each raw entry into text. The order matters because the charset is known only
 * once the header has been parsed. The first error ends the read, and the result carries its line
 * and message instead of entries. Writing goes straight from entries to UTF-8 through field, quote
 * and referenceLines, with escapes that parseQuoted undoes.
 */
#include "interchange/Po.h"

#include "base/HexDigit.h"
#include "base/Platform.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <QStringDecoder>
#include <cstddef>

namespace orvane::po {

namespace {

// An entry as parsed, its strings unescaped but still in the file's charset. The optionals tell a
// keyword that is absent from one with an empty string: msgctxt "" is a context, and the header is
// the entry with an empty id and no context.
struct RawEntry {
    std::optional<QByteArray> context;
    std::optional<QByteArray> id;
    std::optional<QByteArray> translation;
    QList<QByteArray> extracted;
    QStringList references;
    QStringList flags;
    bool plural = false;
    int line = 0;
    // Comments and references do not count: on their own they make no entry, and finishEntry drops
    // them.
    bool any() const { return context || id || translation; }
};

// Bytes above 0x7F match nothing here whatever the sign of char, so a UTF-8 character is never
// split; std::isspace would not accept a negative char.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int octal(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

// Parses `"..."` at the start of `s` (after leading spaces); the rest of the
// line must be blank. Returns the unescaped bytes, or an error text.
std::optional<QByteArray> parseQuoted(QByteArrayView s, QString& error)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    if (i >= s.size() || s[i] != '"') {
        error = QCoreApplication::translate("orvane::po", "ожидается строка в кавычках");
        return std::nullopt;
    }
    ++i;
    QByteArray out;
    while (true) {
        if (i >= s.size()) {
            error = QCoreApplication::translate("orvane::po", "у строки нет закрывающей кавычки");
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
            error = QCoreApplication::translate("orvane::po", "обратная косая черта в конце строки");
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
            // At most two digits are taken, so one escape is one byte: \x41B gives A and then a
            // plain B.
            int v = 0, n = 0;
            while (i < s.size() && hexDigitValue(s[i]) >= 0 && n < 2) {
                v = v * 16 + hexDigitValue(s[i++]);
                ++n;
            }
            if (n == 0) {
                error = QCoreApplication::translate("orvane::po", "\\x без шестнадцатеричных цифр");
                return std::nullopt;
            }
            out += static_cast<char>(v);
            break;
        }
        default:
            if (octal(e) >= 0) {
                // Up to three digits, the first already in e: \101 gives 65, the letter A, while
                // \18 stops at 1 and leaves the 8 as text. Three digits can reach 511, so the mask
                // below keeps the low byte: \777 becomes 255.
                int v = octal(e), n = 1;
                while (i < s.size() && octal(s[i]) >= 0 && n < 3) {
                    v = v * 8 + octal(s[i++]);
                    ++n;
                }
                out += static_cast<char>(v & 0xFF);
                break;
            }
            error =
                QCoreApplication::translate("orvane::po", "неизвестная escape-последовательность '\\%1'").arg(QChar(e));
            return std::nullopt;
        }
    }
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r'))
        ++i;
    if (i < s.size()) {
        error = QCoreApplication::translate("orvane::po", "текст после закрывающей кавычки");
        return std::nullopt;
    }
    return out;
}

// The byte after the keyword must end it, which keeps msgid from matching msgid_plural and msgstr
// from matching msgstr[0]; onKeyword may therefore test them in any order. A quote may follow
// directly, without a space.
bool startsWithKeyword(QByteArrayView line, QByteArrayView keyword)
{
    return line.startsWith(keyword) && (line.size() == keyword.size() || line[keyword.size()] == ' ' ||
                                        line[keyword.size()] == '\t' || line[keyword.size()] == '"');
}

} // namespace

// Escapes byte by byte over the UTF-8 form. Every byte of a multibyte character is 0x80 or more,
// so none can be mistaken for a quote, a backslash or a control character, and it passes
// unchanged.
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
                // Always three octal digits, since the reader takes up to three: 0x1B followed by
                // the digit 7 becomes \0337, which reads back as the same two characters, where
                // \337 would be one byte.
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
    // A break only at the very end still fits on the keyword's line: Save\n stays in one piece,
    // while a\nb becomes an empty string followed by the lines "a\n" and "b". Empty text has no
    // break and gives a plain pair of quotes.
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

// "#:" lines of at most 79 columns, as gettext's tools wrap them: a text
// that stands in many slots has many references.
QByteArray referenceLines(const QStringList& references)
{
    QByteArray out;
    QByteArray line;
    for (const QString& r : references) {
        const QByteArray reference = r.toUtf8();
        // The 1 is the joining space: a line of 70 bytes takes a reference of 8 to reach 79, and
        // one of 9 starts a new line. Lengths are UTF-8 bytes. A reference too long for any line
        // stands alone rather than being cut.
        if (!line.isEmpty() && line.size() + 1 + reference.size() > 79) {
            out += line + '\n';
            line.clear();
        }
        line += (line.isEmpty() ? QByteArray("#: ") : QByteArray(" ")) + reference;
    }
    if (!line.isEmpty())
        out += line + '\n';
    return out;
}

} // namespace

// The output is UTF-8 whatever headerFields say, so a charset named there must be UTF-8 for read
// to get the same text back. An entry with an empty id and no context would be read back as a
// header.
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
        out += referenceLines(e.references);
        if (!e.flags.isEmpty())
            out += "#, " + e.flags.join(QStringLiteral(", ")).toUtf8() + '\n';
        if (e.context)
            out += field("msgctxt", *e.context);
        out += field("msgid", e.id);
        out += field("msgstr", e.translation);
    }
    return out;
}

namespace {

// Why a read stopped: the line and what is wrong there.
struct ParseError {
    int line = 0;
    QString text;
};

// One pass over the lines: keywords open and fill entries, continuation lines
// extend the string last opened, blank and comment lines end an entry.
class Parser {
public:
    explicit Parser(std::size_t maxEntries) : maxEntries_(maxEntries) {}
    std::optional<ParseError> run(QByteArrayView text);
    std::vector<RawEntry> takeEntries() { return std::move(raw_); }

private:
    std::optional<ParseError> onLine(QByteArrayView trimmed);
    std::optional<ParseError> onComment(QByteArrayView trimmed);
    std::optional<ParseError> onContinuation(QByteArrayView trimmed);
    std::optional<ParseError> onKeyword(QByteArrayView trimmed);
    std::optional<ParseError> finishEntry();
    ParseError at(int line, const QString& what) const { return {line, what}; }

    std::vector<RawEntry> raw_;
    RawEntry current_;
    // Points at a member of this same Parser, so copying one in mid-read would leave the copy
    // writing into the original. Null means that no keyword is open.
    std::optional<QByteArray>* last_ = nullptr; // the string a continuation line extends
    std::optional<QByteArray> discard_;         // msgid_plural and the plural forms after the first
    // Set by the first msgstr of any form; from then on a comment or a new msgid or msgctxt starts
    // the next entry, even without a blank line.
    bool translationSeen_ = false;
    int number_ = 0;    // the line being read
    int entryLine_ = 0; // the line of the current entry's first keyword
    std::size_t maxEntries_;
};

std::optional<ParseError> Parser::run(QByteArrayView text)
{
    qsizetype pos = 0;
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
        ++number_;
        if (auto error = onLine(line.trimmed()))
            return error;
    }
    // The last entry need not be followed by a blank line: this closes it, and reports it if it is
    // incomplete.
    return finishEntry();
}

std::optional<ParseError> Parser::onLine(QByteArrayView trimmed)
{
    if (trimmed.isEmpty())
        return finishEntry();
    if (trimmed.startsWith('#'))
        return onComment(trimmed);
    if (trimmed.startsWith('"'))
        return onContinuation(trimmed);
    return onKeyword(trimmed);
}

std::optional<ParseError> Parser::onComment(QByteArrayView trimmed)
{
    // Before the msgstr a comment belongs to the entry being gathered; after it, to the next one,
    // so the finished entry is stored first. Lines with #~ hold obsolete entries: they are passed
    // over without ending anything. Other kinds, such as a translator's plain # comment, end a
    // finished entry but are not kept.
    if (translationSeen_ && !trimmed.startsWith("#~")) {
        if (auto error = finishEntry())
            return error;
    }
    if (trimmed.startsWith("#."))
        current_.extracted.append(trimmed.sliced(2).trimmed().toByteArray());
    else if (trimmed.startsWith("#:")) {
        // Split by hand: a pattern made for every line of references would
        // cost more than the rest of the read.
        const QByteArrayView rest = trimmed.sliced(2);
        qsizetype i = 0;
        while (i < rest.size()) {
            while (i < rest.size() && isSpace(rest[i]))
                ++i;
            const qsizetype start = i;
            while (i < rest.size() && !isSpace(rest[i]))
                ++i;
            if (i > start)
                current_.references.append(QString::fromUtf8(rest.sliced(start, i - start)));
        }
    } else if (trimmed.startsWith("#,")) {
        for (const QString& f : QString::fromUtf8(trimmed.sliced(2)).split(QLatin1Char(','), Qt::SkipEmptyParts))
            current_.flags.append(f.trimmed());
    }
    return std::nullopt;
}

std::optional<ParseError> Parser::onContinuation(QByteArrayView trimmed)
{
    if (!last_)
        return at(number_,
                  QCoreApplication::translate("orvane::po", "строка, которая не продолжает ни одно ключевое слово"));
    // onKeyword sets last_ only after storing a value in the string it points to, so there is
    // always something to extend here, if only an empty string.
    QString error;
    const auto s = parseQuoted(trimmed, error);
    if (!s)
        return at(number_, error);
    **last_ += *s;
    return std::nullopt;
}

// Picks the string that the keyword fills, checks the order, and only then stores the text and
// opens it for continuation lines. A msgctxt or msgid that cannot belong to the current entry
// closes it first; if that entry has no msgstr yet, finishEntry reports it, so two msgid lines in
// a row are an error.
std::optional<ParseError> Parser::onKeyword(QByteArrayView trimmed)
{
    QByteArrayView keyword;
    std::optional<QByteArray>* target = nullptr;
    if (startsWithKeyword(trimmed, "msgctxt")) {
        if (translationSeen_ || current_.id || current_.context) {
            if (auto error = finishEntry())
                return error;
        }
        keyword = "msgctxt";
        target = &current_.context;
    } else if (startsWithKeyword(trimmed, "msgid")) {
        if (translationSeen_ || current_.id) {
            if (auto error = finishEntry())
                return error;
        }
        keyword = "msgid";
        target = &current_.id;
    } else if (startsWithKeyword(trimmed, "msgid_plural")) {
        keyword = "msgid_plural";
        current_.plural = true;
        target = &discard_;
    } else if (startsWithKeyword(trimmed, "msgstr")) {
        keyword = "msgstr";
        target = &current_.translation;
    } else if (trimmed.startsWith("msgstr[")) {
        // The prefix msgstr[ has 7 characters: in msgstr[0] the bracket closes at 8, and sliced(7,
        // 1) is the form number 0.
        const qsizetype close = trimmed.indexOf(']');
        if (close < 0)
            return at(number_, QCoreApplication::translate("orvane::po", "msgstr[ без ]"));
        keyword = trimmed.first(close + 1);
        // The first form stands for the entry; the others are read and dropped.
        target = trimmed.sliced(7, close - 7) == "0" ? &current_.translation : &discard_;
    } else {
        return at(number_, QCoreApplication::translate("orvane::po", "неизвестное ключевое слово '%1'")
                               .arg(QString::fromUtf8(trimmed.first(qMin<qsizetype>(trimmed.size(), 20)))));
    }
    if (!current_.any())
        entryLine_ = number_;
    if (current_.line == 0)
        current_.line = number_;
    QString error;
    const auto s = parseQuoted(trimmed.sliced(keyword.size()), error);
    if (!s)
        return at(number_, QStringLiteral("%1: %2").arg(QString::fromLatin1(keyword), error));
    if (target == &current_.translation && current_.translation && !current_.plural)
        return at(number_, QCoreApplication::translate("orvane::po", "второй msgstr в одной записи"));
    if (target == &current_.translation && !current_.id)
        return at(number_, QCoreApplication::translate("orvane::po", "msgstr перед msgid"));
    if (target == &current_.translation || keyword.startsWith("msgstr"))
        translationSeen_ = true;
    *target = *s;
    last_ = target;
    return std::nullopt;
}

// Stores the gathered entry, if any string was seen, and clears the state for the next one. Only
// entries with both an id and a translation get through, which charsetOf and decodeEntry rely on
// when they dereference them. Comments cut off from their entry by a blank line are lost here.
std::optional<ParseError> Parser::finishEntry()
{
    if (current_.any()) {
        if (!current_.id || !current_.translation)
            return at(entryLine_, current_.id ? QCoreApplication::translate("orvane::po", "запись без msgstr")
                                              : QCoreApplication::translate("orvane::po", "запись без msgid"));
        // One more than the limit: the header entry is not counted.
        if (raw_.size() > maxEntries_)
            return at(entryLine_, QCoreApplication::translate("orvane::po", "в файле больше %1 записей, предела для "
                                                                            "таблицы строк")
                                      .arg(maxEntries_));
        raw_.push_back(std::move(current_));
    }
    current_ = RawEntry{};
    last_ = nullptr;
    translationSeen_ = false;
    return std::nullopt;
}

// The header names the charset; the template's placeholder means UTF-8.
QByteArray charsetOf(const std::vector<RawEntry>& raw)
{
    for (const RawEntry& e : raw) {
        if (!e.context && e.id && e.id->isEmpty()) {
            static const QRegularExpression re(QStringLiteral("charset=([^\\s;]+)"),
                                               QRegularExpression::CaseInsensitiveOption);
            // Latin-1 maps every byte to one character, so the ASCII charset name can be found
            // before the charset is known.
            const auto m = re.match(QString::fromLatin1(*e.translation));
            if (m.hasMatch() && m.captured(1).compare(QStringLiteral("CHARSET"), Qt::CaseInsensitive) != 0)
                return m.captured(1).toLatin1();
            break;
        }
    }
    return "UTF-8";
}

// Every string is decoded on its own, so a leading U+FEFF is text, not a byte
// order mark to drop.
std::optional<QString> decode(const QByteArray& charset, const QByteArray& bytes)
{
    QStringDecoder d(charset.constData(), QStringDecoder::Flag::ConvertInitialBom);
    if (!d.isValid()) {
        // An 8-bit set Qt cannot convert here (a Qt without ICU) but the system can.
        const auto table = eightBitTable(charset);
        if (!table)
            return std::nullopt;
        QString s;
        s.reserve(bytes.size());
        for (const char b : bytes) {
            // The cast keeps bytes from 0x80 up from turning into negative indexes. A 0 in the
            // table marks a byte without a character, except for byte 0 itself.
            const char16_t u = (*table)[static_cast<std::uint8_t>(b)];
            if (u == 0 && b != 0)
                return std::nullopt;
            s.append(QChar(u));
        }
        return s;
    }
    QString s = d.decode(bytes);
    // Some decoders (UTF-32 among them) pass a unit that is half of a
    // surrogate pair: such text cannot be written again, so it is no text.
    if (d.hasError() || !s.isValidUtf16())
        return std::nullopt;
    return s;
}

// Fails as a whole if the context, id or translation is not valid in the charset. The comments do
// not: they are read as UTF-8 in every case, as onComment already did for references and flags,
// and malformed bytes there become replacement characters.
std::optional<Entry> decodeEntry(const QByteArray& charset, const RawEntry& e)
{
    Entry out;
    if (e.context) {
        out.context = decode(charset, *e.context);
        if (!out.context)
            return std::nullopt;
    }
    const auto id = decode(charset, *e.id);
    const auto translation = decode(charset, *e.translation);
    if (!id || !translation)
        return std::nullopt;
    out.id = *id;
    out.translation = *translation;
    for (const QByteArray& c : e.extracted)
        out.extractedComments.append(QString::fromUtf8(c));
    out.references = e.references;
    out.flags = e.flags;
    out.plural = e.plural;
    out.line = e.line;
    return out;
}

ReadResult failed(int line, const QString& what)
{
    ReadResult result;
    result.errorLine = line;
    result.error = what;
    return result;
}

} // namespace

ReadResult read(QByteArrayView text, std::size_t maxEntries)
{
    Parser parser(maxEntries);
    if (const auto error = parser.run(text))
        return failed(error->line, error->text);
    const std::vector<RawEntry> raw = parser.takeEntries();

    const QByteArray charset = charsetOf(raw);
    // Tested once up front: after this, a decode failure means bad text in an entry, not an
    // unknown charset, and is reported at that entry's line.
    if (!QStringDecoder(charset.constData()).isValid() && !eightBitTable(charset))
        return failed(
            1, QCoreApplication::translate("orvane::po", "заголовок называет кодировку '%1', которую нельзя прочесть")
                   .arg(QString::fromLatin1(charset)));

    ReadResult result;
    for (const RawEntry& e : raw) {
        std::optional<Entry> out = decodeEntry(charset, e);
        if (!out)
            return failed(e.line,
                          QCoreApplication::translate("orvane::po", "запись не является корректным текстом в %1")
                              .arg(QString::fromLatin1(charset)));
        // The header goes out as result.header in place of an entry; an empty id with a context
        // stays an ordinary entry.
        if (!out->context && out->id.isEmpty()) {
            result.header = out->translation;
            continue;
        }
        result.entries.push_back(std::move(*out));
    }
    result.ok = true;
    return result;
}

} // namespace orvane::po
