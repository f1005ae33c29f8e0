/*
 * Keeps the reset state and the edit recorder that the row lists share. Stops and refills read one
 * counter, so a refill inside a stop leaves the single model reset to the outermost
 * enableControls(). Appends, refills and that last resume clear the recorder, whose edits name
 * rows by number.
 */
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
    // Stops nest: after two, the count goes 2, 1, 0 and only the second resume ends the reset.
    if (--disableCount_ == 0) {
        endResetModel();
        // Whatever was posted while the display was stopped is a new table.
        forgetHistory();
    }
}

void RowTableModelBase::appended()
{
    forgetHistory(); // rows were added: the remembered rows belong to another table
    emit afterPost();
}

void RowTableModelBase::forgetHistory()
{
    if (recorder_)
        recorder_->clear();
}

void RowTableModelBase::setRecorder(EditRecorder* recorder)
{
    EditHistory* own = history_ != recorder ? history_ : nullptr;
    if (own)
        history_ = nullptr;
    recorder_ = recorder;
    // Deleted last: a dropHistory() for the old history now matches neither pointer, so the new
    // recorder stays.
    delete own;
}

void RowTableModelBase::adoptHistory(EditHistory* history)
{
    EditHistory* before = history_;
    history_ = history;
    recorder_ = history;
    delete before;
}

void RowTableModelBase::dropHistory(EditHistory* history)
{
    if (history_ == history)
        history_ = nullptr;
    if (recorder_ == history)
        recorder_ = nullptr;
}

// A valid parent is a cell, and cells of a flat table have no children.
int RowTableModelBase::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : recordCount(); }

int RowTableModelBase::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

Qt::ItemFlags RowTableModelBase::flags(const QModelIndex& index) const
{
    return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}

} // namespace orvane
