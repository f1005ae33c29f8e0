/*
 * Splits CSV bytes into records of decoded text and turns records back into CSV bytes. Reading
 * works on raw UTF-8: a record is cut into byte fields first, and each field is decoded only when
 * its record is complete. The first error ends the read and discards the records gathered so far.
 * Writing passes each value through the quoting rule and joins with commas only, so the separator
 * guess matters just for input.
 */
#include "interchange/Csv.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace orvane::csv {

char separatorOf(QByteArrayView text)
{
    // A doubled quote flips this twice and leaves it unchanged, so a header such as "a;b",c skips
    // the quoted semicolon and gives the comma.
    bool quoted = false;
    for (qsizetype i = text.startsWith("\xEF\xBB\xBF") ? 3 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == ',' || c == ';'))
            return c;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
    }
    return ',';
}

ReadResult read(QByteArrayView text, char separator, std::size_t maxRecords)
{
    ReadResult result;
    // Clears the records already read, so a failed result carries an error and its line but no
    // partial table.
    auto fail = [&](int at, const QString& what) {
        result.ok = false;
        result.errorLine = at;
        result.error = what;
        result.records.clear();
        return result;
    };
    qsizetype i = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    int line = 1;
    const qsizetype n = text.size();
    // Testing for the end here means a final line break adds no empty record, while a blank line
    // in the middle yields a record with one empty field.
    while (i < n) {
        // Tested before a record is parsed, so exactly maxRecords pass: with a limit of 2, the
        // error names the line where the third begins.
        if (result.records.size() >= maxRecords)
            return fail(line, QCoreApplication::translate("orvane::csv", "в файле больше %1 записей, предела для "
                                                                         "таблицы строк")
                                  .arg(maxRecords));
        Record record;
        record.line = line;
        QList<QByteArray> fields;
        while (true) {
            QByteArray value;
            if (i < n && text[i] == '"') {
                // Kept because line moves on inside the field; an unclosed quote is reported where
                // it opened, not at the end of the file.
                const int opened = line;
                ++i;
                while (true) {
                    if (i >= n)
                        return fail(opened, QCoreApplication::translate("orvane::csv",
                                                                        "у поля в кавычках нет закрывающей кавычки"));
                    const char c = text[i++];
                    if (c == '"') {
                        if (i < n && text[i] == '"') {
                            value += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n')
                        ++line;
                    value += c;
                }
                // After the closing quote only a separator, LF, CR LF or a CR as the very last
                // byte may follow.
                if (i < n && text[i] != separator && text[i] != '\n' &&
                    !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') && !(text[i] == '\r' && i + 1 == n))
                    return fail(line,
                                QCoreApplication::translate("orvane::csv", "текст после закрывающей кавычки поля"));
            } else {
                while (i < n && text[i] != separator && text[i] != '\n' && text[i] != '\r') {
                    if (text[i] == '"')
                        return fail(line,
                                    QCoreApplication::translate("orvane::csv", "кавычка внутри поля без кавычек"));
                    value += text[i++];
                }
                if (i < n && text[i] == '\r' && !(i + 1 < n && text[i + 1] == '\n') && i + 1 != n)
                    return fail(line,
                                QCoreApplication::translate("orvane::csv", "возврат каретки внутри поля без кавычек"));
            }
            fields.append(value);
            if (i < n && text[i] == separator) {
                ++i;
                continue;
            }
            // The checks above leave a CR here only before LF or at the end of the file, so CR LF
            // is taken as one break.
            if (i < n && text[i] == '\r')
                ++i;
            if (i < n && text[i] == '\n')
                ++i;
            ++line;
            break;
        }
        // Decoding after the split is sound because separators, quotes and line breaks are ASCII
        // bytes, which never occur inside a multibyte UTF-8 character.
        for (const QByteArray& f : fields) {
            // A field of its own may begin with U+FEFF; only the file's first
            // bytes are a byte order mark, and those were skipped above.
            QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
            record.fields.append(d.decode(f));
            if (d.hasError())
                return fail(record.line,
                            QCoreApplication::translate("orvane::csv", "запись не является корректным UTF-8"));
        }
        result.records.push_back(std::move(record));
    }
    result.ok = true;
    return result;
}

// Returns the text bare when it can be, else wrapped with inner quotes doubled: a"b becomes
// "a""b". Spaces at either end also force quotes.
QByteArray field(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // A field that begins with U+FEFF is quoted too: as the file's first bytes
    // it would be read as a byte order mark and dropped.
    const bool needsQuotes = utf8.contains(',') || utf8.contains('"') || utf8.contains('\n') || utf8.contains('\r') ||
                             utf8.startsWith(' ') || utf8.endsWith(' ') || utf8.startsWith("\xEF\xBB\xBF");
    if (!needsQuotes)
        return utf8;
    QByteArray out = "\"";
    for (char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

QByteArray write(const std::vector<QStringList>& records)
{
    QByteArray out;
    for (const QStringList& r : records) {
        for (qsizetype i = 0; i < r.size(); ++i) {
            if (i)
                out += ',';
            out += field(r[i]);
        }
        out += "\r\n";
    }
    return out;
}

} // namespace orvane::csv
