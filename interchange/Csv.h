#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

// Comma-separated values as RFC 4180 has them: records end in CR LF, a field
// holding a comma, a quote or a line break is quoted, and a quote inside a
// quoted field is doubled. Text is UTF-8.
namespace orvane::csv {

struct Record {
    QStringList fields;
    int line = 0; // the line the record begins on
};

struct ReadResult {
    std::vector<Record> records;
    bool ok = false;
    int errorLine = 0;
    QString error;
};

// More records than a string table has slots (one per two bytes of its
// largest area), with the header row, are refused, naming the limit.
inline constexpr std::size_t kMaxRecords = 262144 + 1;

// Reads records; LF alone is accepted as a record end too, and a UTF-8 byte
// order mark before the first record is skipped. Line breaks inside quoted
// fields are kept as they are. `separator` is ',' or ';'. A file of more than
// `maxRecords` records is refused.
ReadResult read(QByteArrayView text, char separator = ',', std::size_t maxRecords = kMaxRecords);

// The separator of a file that begins with a header row: ';' when the first
// of ',' and ';' on the first line (outside quotes) is ';', which is what
// spreadsheets write where the comma is the decimal sign; ',' otherwise.
char separatorOf(QByteArrayView text);

QByteArray field(const QString& text);
QByteArray write(const std::vector<QStringList>& records);

} // namespace orvane::csv
