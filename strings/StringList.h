#pragma once

#include "base/RowTableModel.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace orvane {

// One row of the string list: one slot of the image's string table.
struct StringRecord {
    std::int32_t RecId = 0;  // row number in reading order, from 1; given by the list
    std::int32_t Offset = 0; // file offset of the slot
    std::int32_t Len = 0;    // slot length: text + following zero bytes
    QString DATA;            // the text as read, in full (no 100-character cut)
    QString DATA1;           // the text as shown and edited
    // DATA1 in desktop codes, the bytes the writer stores. Kept beside the text
    // so that a row written back unedited gives exactly the bytes it was read
    // from, even a code that decodes to no character.
    QByteArray DATA1Bytes;
    bool Unterminated = false; // the slot ran into the end of the area with no zero byte
};

// Whether two rows hold the same values in every field.
bool sameRecord(const StringRecord& a, const StringRecord& b);

// Raised by an edit of a row the list does not have.
class StringListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The in-memory string list: the row table, numbering its rows from 1 in
// reading order. Rows stay in reading order; the list is never sorted.
class StringList : public RowTableModel<StringRecord> {
    Q_OBJECT
public:
    enum Column { ColRecId, ColOffset, ColLen, ColDATA, ColDATA1, ColumnCount };

    explicit StringList(QObject* parent = nullptr);

    void clear(); // empties the list; the next row appended gets RecId 1
    bool isEmpty() const { return recordCount() == 0; }

    // The rows as they stand are what was last written; rows as read count as
    // written too. Whether any row's bytes differ from what was last written
    // (edits applied but not yet written, which closing would drop).
    void markWritten();
    bool hasUnwrittenEdits() const;

    // --- model
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    [[noreturn]] void noSuchRow() const override;
    void stamp(StringRecord& row) override
    {
        row.RecId = nextRecId_++;
        written_.push_back(row.DATA1Bytes);
    }
    // The list keeps its own numbering.
    void keep(const StringRecord& before, StringRecord& after) override { after.RecId = before.RecId; }
    QString editLabel(const StringRecord& row) const override;

private:
    std::vector<QByteArray> written_; // per row: DATA1Bytes as last read or written
    std::int32_t nextRecId_ = 1;
};

} // namespace orvane
