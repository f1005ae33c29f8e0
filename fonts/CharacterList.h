#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace orvane {

// One row of the character list: one character code of the loaded variant.
struct CharRecord {
    std::int32_t Index = 0;  // the character code
    std::int32_t Offset = 0; // glyph offset in the block, as read
    QByteArray Data;         // the picture, in Windows bitmap file form
    QString CharCode;        // "%c (0x%.2X)" code text
    std::int32_t CharWidth = 0;
    std::int32_t CharHeight = 0;
    std::int32_t CharPresent = 0;
    bool Fixed = false;
};

// "%c (0x%.2X)" of a code: the character of its low 8 bits in Windows-1251, then
// the code in hex; kept up to the first NUL and at most 10 characters, so code 0
// gives an empty text.
QString codeText(std::int32_t code);

// Raised by operations that need an open list (or a current row) when it has none.
class DatasetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The in-memory character list with the dataset operations the editor uses:
// open/close, append+post, edit+post of the current row, a row cursor
// (first/next/eof/locate), and display updates that can be stopped while a
// whole variant is appended. Every post emits afterPost().
class CharacterList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColIndex, ColOffset, ColData, ColCharCode, ColCharWidth, ColCharHeight, ColumnCount };

    explicit CharacterList(QObject* parent = nullptr);

    // --- dataset operations
    void close();
    void open();
    bool isOpen() const { return open_; }
    int recordCount() const { return static_cast<int>(rows_.size()); }

    void disableControls(); // stop display updates
    void enableControls();  // resume them; the views are refreshed once

    void appendAndPost(CharRecord record);

    void first();
    void next();
    bool eof() const; // past the last row (or no rows)
    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    bool locate(std::int32_t index); // current row stays when there is none

    const CharRecord& current() const;
    const CharRecord& at(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    const std::vector<CharRecord>& records() const { return rows_; }

    // Edit the current row and post it.
    void editAndPost(const std::function<void(CharRecord&)>& change);

    // Decoded picture of a row, for drawing; decoded on demand and cached.
    QImage picture(int row) const;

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
    void requireOpen() const;
    void setCurrent(int row);

    std::vector<CharRecord> rows_;
    mutable std::vector<QImage> pictureCache_;
    bool open_ = true;
    int current_ = -1;
    bool eofFlag_ = true;
    int disableCount_ = 0;
};

} // namespace orvane
