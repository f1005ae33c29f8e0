#include "base/RowTableModel.h"

namespace orvane {

RowTableModelBase::RowTableModelBase(int columns, QObject* parent) : QAbstractTableModel(parent), columns_(columns) {}

// The history goes first, while the table it records is still whole.
RowTableModelBase::~RowTableModelBase() { delete history_; }

void RowTableModelBase::beginRefill()
{
    if (disableCount_ == 0)
        beginResetModel();
}

void RowTableModelBase::endRefill()
{
    if (disableCount_ == 0)
        endResetModel();
    forgetHistory();
}

void RowTableModelBase::disableControls()
{
    if (disableCount_++ == 0)
        beginResetModel();
}

void RowTableModelBase::enableControls()
{
    if (disableCount_ == 0)
        return;
    if (--disableCount_ == 0) {
        endResetModel();
        // Whatever was posted while the display was stopped is a new table.
        forgetHistory();
        emit currentRowChanged(current_);
    }
}

void RowTableModelBase::appended(int row)
{
    current_ = row;
    eofFlag_ = false;
    forgetHistory(); // rows were added: the remembered rows belong to another table
    if (disableCount_ == 0)
        emit currentRowChanged(current_);
    emit afterPost();
}

void RowTableModelBase::forgetHistory()
{
    if (history_)
        history_->clear();
}

void RowTableModelBase::setCurrent(int row)
{
    current_ = row;
    if (disableCount_ == 0)
        emit currentRowChanged(current_);
}

void RowTableModelBase::first()
{
    requireOpen();
    const bool empty = recordCount() == 0;
    eofFlag_ = empty;
    setCurrent(empty ? -1 : 0);
}

void RowTableModelBase::next()
{
    requireOpen();
    if (current_ + 1 < recordCount())
        setCurrent(current_ + 1);
    else
        eofFlag_ = true;
}

bool RowTableModelBase::eof() const { return !open_ || recordCount() == 0 || eofFlag_; }

void RowTableModelBase::setCurrentRow(int row)
{
    if (row < 0 || row >= recordCount())
        return;
    eofFlag_ = false;
    setCurrent(row);
}

int RowTableModelBase::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : recordCount(); }

int RowTableModelBase::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

Qt::ItemFlags RowTableModelBase::flags(const QModelIndex& index) const
{
    return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}

} // namespace orvane
