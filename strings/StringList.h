#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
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

// Raised by operations that need a current row when there is none.
class StringListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The in-memory string list with the dataset operations the string editor and
// its item editor use: empty, append+post, a row cursor (first/next/eof), edit
// and post of the current row, and display updates that can be stopped while a
// whole table is appended. Rows stay in reading order; the list is never sorted.
class StringList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColRecId, ColOffset, ColLen, ColDATA, ColDATA1, ColumnCount };

    explicit StringList(QObject* parent = nullptr);

    // --- dataset operations
    void clear(); // empties the list; the next row appended gets RecId 1
    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }

    void disableControls(); // stop display updates
    void enableControls();  // resume them; views are refreshed once

    // Appends a row (its RecId is assigned here) and makes it current.
    void appendAndPost(StringRecord record);

    void first();
    void next();
    bool eof() const; // past the last row (or no rows)
    int currentRow() const { return current_; }
    void setCurrentRow(int row); // ignored when out of range
    bool hasCurrent() const { return current_ >= 0 && current_ < recordCount(); }

    const StringRecord& current() const;
    const StringRecord& at(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    const std::vector<StringRecord>& records() const { return rows_; }

    // Edits the current row and posts it.
    void editAndPost(const std::function<void(StringRecord&)>& change);

    // The rows as they stand are what was last written; rows as read count as
    // written too. Whether any row's bytes differ from what was last written
    // (edits applied but not yet written, which closing would drop).
    void markWritten();
    bool hasUnwrittenEdits() const;

    // --- model
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void afterPost();
    void currentRowChanged(int row);

private:
    void setCurrent(int row);

    std::vector<StringRecord> rows_;
    std::vector<QByteArray> written_; // per row: DATA1Bytes as last read or written
    std::int32_t nextRecId_ = 1;
    int current_ = -1;
    bool eofFlag_ = true;
    int disableCount_ = 0;
    bool resetPending_ = false;
};

} // namespace orvane
