#include "strings/StringList.h"

namespace orvane {

StringList::StringList(QObject* parent) : QAbstractTableModel(parent) {}

void StringList::clear()
{
    if (disableCount_ == 0)
        beginResetModel();
    rows_.clear();
    written_.clear();
    nextRecId_ = 1;
    current_ = -1;
    eofFlag_ = true;
    if (disableCount_ == 0) {
        endResetModel();
        emit currentRowChanged(current_);
    }
}

void StringList::disableControls()
{
    if (disableCount_++ == 0)
        beginResetModel();
}

void StringList::enableControls()
{
    if (disableCount_ == 0)
        return;
    if (--disableCount_ == 0) {
        endResetModel();
        emit currentRowChanged(current_);
    }
}

void StringList::appendAndPost(StringRecord record)
{
    const int row = recordCount();
    record.RecId = nextRecId_++;
    if (disableCount_ == 0)
        beginInsertRows({}, row, row);
    written_.push_back(record.DATA1Bytes);
    rows_.push_back(std::move(record));
    if (disableCount_ == 0)
        endInsertRows();
    current_ = row;
    eofFlag_ = false;
    if (disableCount_ == 0)
        emit currentRowChanged(current_);
    emit afterPost();
}

void StringList::setCurrent(int row)
{
    current_ = row;
    if (disableCount_ == 0)
        emit currentRowChanged(current_);
}

void StringList::first()
{
    eofFlag_ = rows_.empty();
    setCurrent(rows_.empty() ? -1 : 0);
}

void StringList::next()
{
    if (current_ + 1 < recordCount())
        setCurrent(current_ + 1);
    else
        eofFlag_ = true;
}

bool StringList::eof() const { return rows_.empty() || eofFlag_; }

void StringList::setCurrentRow(int row)
{
    if (row < 0 || row >= recordCount())
        return;
    eofFlag_ = false;
    if (row != current_)
        setCurrent(row);
}

const StringRecord& StringList::current() const
{
    if (!hasCurrent())
        throw StringListError("В списке строк нет текущей строки");
    return rows_[static_cast<std::size_t>(current_)];
}

void StringList::editAndPost(const std::function<void(StringRecord&)>& change)
{
    if (!hasCurrent())
        throw StringListError("В списке строк нет текущей строки");
    StringRecord& row = rows_[static_cast<std::size_t>(current_)];
    const StringRecord before = row;
    change(row);
    // The list keeps its own numbering and the slot's place and size.
    row.RecId = before.RecId;
    if (disableCount_ == 0)
        emit dataChanged(index(current_, 0), index(current_, ColumnCount - 1));
    emit afterPost();
}

int StringList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : recordCount(); }

int StringList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant StringList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= recordCount())
        return {};
    const StringRecord& r = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case ColRecId: return r.RecId;
        case ColOffset: return r.Offset;
        case ColLen: return r.Len;
        case ColDATA: return r.DATA;
        case ColDATA1: return r.DATA1;
        default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == ColRecId || index.column() == ColLen)
            return QVariant::fromValue(Qt::AlignCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QVariant StringList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case ColRecId: return QStringLiteral("Поз");
        case ColOffset: return QStringLiteral("Смещение");
        case ColLen: return QStringLiteral("Длина");
        case ColDATA: return QString();
        case ColDATA1: return QStringLiteral("Строка");
        default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole) {
        if (section == ColRecId || section == ColLen)
            return QVariant::fromValue(Qt::AlignCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags StringList::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void StringList::markWritten()
{
    for (std::size_t i = 0; i < rows_.size() && i < written_.size(); ++i)
        written_[i] = rows_[i].DATA1Bytes;
}

bool StringList::hasUnwrittenEdits() const
{
    for (std::size_t i = 0; i < rows_.size() && i < written_.size(); ++i)
        if (rows_[i].DATA1Bytes != written_[i])
            return true;
    return false;
}

} // namespace orvane
