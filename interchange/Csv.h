#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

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

// Reads records; LF alone is accepted as a record end too, and a UTF-8 byte
// order mark before the first record is skipped. Line breaks inside quoted
// fields are kept as they are. `separator` is ',' or ';'.
ReadResult read(QByteArrayView text, char separator = ',');

// The separator of a file that begins with a header row: ';' when the first
// of ',' and ';' on the first line (outside quotes) is ';', which is what
// spreadsheets write where the comma is the decimal sign; ',' otherwise.
char separatorOf(QByteArrayView text);

QByteArray field(const QString& text);
QByteArray write(const std::vector<QStringList>& records);

} // namespace orvane::csv
