#pragma once

#include "base/RowTableModel.h"
#include "fonts/CharRecord.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace orvane {

// The row's picture: Data when it holds one, otherwise the packed glyph
// unpacked (ink black, background magenta); null for a row with neither.
QImage pictureOf(const CharRecord& row);

// Raised by operations that need an open list (or a row) when it has none.
class DatasetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The in-memory character list: the row table with open/close and the row of
// an `Index`. Every post emits afterPost().
class CharacterList : public RowTableModel<CharRecord> {
    Q_OBJECT
public:
    enum Column { ColIndex, ColOffset, ColData, ColCharCode, ColCharWidth, ColCharHeight, ColumnCount };

    explicit CharacterList(QObject* parent = nullptr);

    void close();
    void open();

    // The row of the character `index`, or -1 when the list has none.
    int rowOf(std::int32_t index) const;

    // The picture of a row, made when asked for; null outside the list.
    QImage picture(int row) const;
    // The picture as the grid shows it: no wider than the character.
    QImage shownPicture(int row) const;

    // --- model. The code column shows control characters as their pictures;
    // its Qt::EditRole is the field as it is.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void requireOpen() const override;

protected:
    [[noreturn]] void noSuchRow() const override;
    QString editLabel(const CharRecord& row) const override;
};

} // namespace orvane
