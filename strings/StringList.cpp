/*
 * Holds the string rows for a table view and tracks which of them differ from what was last
 * written. Each row added is stamped with the next RecId, and its bytes go into written_ at the
 * same index. markWritten() takes those bytes anew after a write, and hasUnwrittenEdits() compares
 * the rows against them.
 */
#include "strings/StringList.h"

namespace orvane {

bool sameRecord(const StringRecord& a, const StringRecord& b)
{
    // Comparing DATA1 alone would not do: the same shown text can stand for different bytes, as a
    // space and a no-break space do.
    return a.RecId == b.RecId && a.Offset == b.Offset && a.Len == b.Len && a.DATA == b.DATA && a.DATA1 == b.DATA1 &&
           a.DATA1Bytes == b.DATA1Bytes && a.Unterminated == b.Unterminated;
}

StringList::StringList(QObject* parent) : RowTableModel<StringRecord>(ColumnCount, parent) {}

void StringList::clear()
{
    // written_ is emptied together with the rows: stamp() appends to it, so a leftover entry would
    // pair the new first row with an old row's bytes.
    beginRefill();
    discardRows();
    written_.clear();
    nextRecId_ = 1;
    endRefill();
}

void StringList::noSuchRow() const { throw StringListError(tr("В списке строк нет текущей строки").toStdString()); }

QString StringList::editLabel(const StringRecord& row) const { return tr("строка %1").arg(row.RecId); }

QVariant StringList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= recordCount())
        return {};
    const StringRecord& r = records()[static_cast<std::size_t>(index.row())];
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
    // The cell shows the offset in decimal, the tip in hex: 4096 gives 0x1000. Only the digits are
    // upper-cased.
    if (role == Qt::ToolTipRole && index.column() == ColOffset)
        return QStringLiteral("0x%1").arg(QString::number(static_cast<std::uint32_t>(r.Offset), 16).toUpper());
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
        case ColRecId: return tr("Поз");
        case ColOffset: return tr("Смещение");
        case ColLen: return tr("Длина");
        case ColDATA: return QString();
        case ColDATA1: return tr("Строка");
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole && section == ColOffset)
        return tr("Смещение в файле, десятичное (поля «Начало» и «Конец» шестнадцатеричные)");
    if (role == Qt::TextAlignmentRole) {
        if (section == ColRecId || section == ColLen)
            return QVariant::fromValue(Qt::AlignCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

void StringList::markWritten()
{
    for (int i = 0; i < recordCount() && i < static_cast<int>(written_.size()); ++i)
        written_[static_cast<std::size_t>(i)] = at(i).DATA1Bytes;
}

bool StringList::hasUnwrittenEdits() const
{
    // The bytes themselves decide, not a flag: a row changed and then set back to its written
    // bytes no longer counts.
    for (int i = 0; i < recordCount() && i < static_cast<int>(written_.size()); ++i)
        if (at(i).DATA1Bytes != written_[static_cast<std::size_t>(i)])
            return true;
    return false;
}

} // namespace orvane
