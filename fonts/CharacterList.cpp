#include "fonts/CharacterList.h"

#include "base/CodePage.h"
#include "fonts/StoredPicture.h"

namespace orvane {

QString codeText(std::int32_t code)
{
    const auto low = static_cast<std::uint8_t>(code & 0xFF);
    if (low == 0)
        return QString(); // the NUL ends the text at once
    QString text = QString(desktopCharOf(low)) + QStringLiteral(" (0x") +
                   QStringLiteral("%1").arg(static_cast<std::uint32_t>(code), 2, 16, QLatin1Char('0')).toUpper() +
                   QStringLiteral(")");
    return text.left(10);
}

CharacterList::CharacterList(QObject* parent) : QAbstractTableModel(parent) {}

void CharacterList::requireOpen() const
{
    if (!open_)
        throw DatasetError("Набор данных символов закрыт: сначала прочтите вариант шрифта");
}

void CharacterList::close()
{
    if (disableCount_ == 0)
        beginResetModel();
    rows_.clear();
    pictureCache_.clear();
    open_ = false;
    current_ = -1;
    eofFlag_ = true;
    if (disableCount_ == 0)
        endResetModel();
    emit currentRowChanged(current_);
}

void CharacterList::open()
{
    if (open_)
        return;
    if (disableCount_ == 0)
        beginResetModel();
    rows_.clear();
    pictureCache_.clear();
    open_ = true;
    current_ = -1;
    eofFlag_ = true;
    if (disableCount_ == 0)
        endResetModel();
}

void CharacterList::disableControls()
{
    if (disableCount_++ == 0)
        beginResetModel();
}

void CharacterList::enableControls()
{
    if (disableCount_ == 0)
        return;
    if (--disableCount_ == 0) {
        endResetModel();
        emit currentRowChanged(current_);
    }
}

void CharacterList::appendAndPost(CharRecord record)
{
    requireOpen();
    const int row = static_cast<int>(rows_.size());
    if (disableCount_ == 0)
        beginInsertRows({}, row, row);
    rows_.push_back(std::move(record));
    pictureCache_.emplace_back();
    if (disableCount_ == 0)
        endInsertRows();
    current_ = row;
    eofFlag_ = false;
    if (disableCount_ == 0)
        emit currentRowChanged(current_);
    emit afterPost();
}

void CharacterList::setCurrent(int row)
{
    current_ = row;
    if (disableCount_ == 0)
        emit currentRowChanged(current_);
}

void CharacterList::first()
{
    requireOpen();
    eofFlag_ = rows_.empty();
    setCurrent(rows_.empty() ? -1 : 0);
}

void CharacterList::next()
{
    requireOpen();
    if (current_ + 1 < recordCount())
        setCurrent(current_ + 1);
    else
        eofFlag_ = true;
}

bool CharacterList::eof() const { return !open_ || rows_.empty() || eofFlag_; }

void CharacterList::setCurrentRow(int row)
{
    if (row < 0 || row >= recordCount())
        return;
    eofFlag_ = false;
    setCurrent(row);
}

bool CharacterList::locate(std::int32_t index)
{
    requireOpen();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].Index == index) {
            eofFlag_ = false;
            setCurrent(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

const CharRecord& CharacterList::current() const
{
    requireOpen();
    if (current_ < 0 || current_ >= recordCount())
        throw DatasetError("В списке символов нет текущей строки");
    return rows_[static_cast<std::size_t>(current_)];
}

void CharacterList::editAndPost(const std::function<void(CharRecord&)>& change)
{
    current(); // throws when there is no row to edit
    CharRecord& row = rows_[static_cast<std::size_t>(current_)];
    change(row);
    pictureCache_[static_cast<std::size_t>(current_)] = QImage();
    if (disableCount_ == 0)
        emit dataChanged(index(current_, 0), index(current_, ColumnCount - 1));
    emit afterPost();
}

QImage CharacterList::picture(int row) const
{
    if (row < 0 || row >= recordCount())
        return QImage();
    QImage& cached = pictureCache_[static_cast<std::size_t>(row)];
    if (cached.isNull() && !rows_[static_cast<std::size_t>(row)].Data.isEmpty())
        cached = pictureFromStored(rows_[static_cast<std::size_t>(row)].Data);
    return cached;
}

int CharacterList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : recordCount(); }

int CharacterList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant CharacterList::data(const QModelIndex& idx, int role) const
{
    if (!idx.isValid() || idx.row() >= recordCount())
        return {};
    const CharRecord& r = rows_[static_cast<std::size_t>(idx.row())];
    if (role == Qt::DisplayRole) {
        switch (idx.column()) {
        case ColIndex: return r.Index;
        case ColOffset: return r.Offset;
        case ColCharCode: return r.CharCode;
        case ColCharWidth: return r.CharWidth;
        case ColCharHeight: return r.CharHeight;
        default: return {};
        }
    }
    if (role == Qt::DecorationRole && idx.column() == ColData)
        return picture(idx.row());
    if (role == Qt::TextAlignmentRole)
        return idx.column() == ColOffset ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                                         : QVariant(int(Qt::AlignCenter));
    return {};
}

QVariant CharacterList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case ColIndex: return QStringLiteral("Символ");
        case ColData: return QStringLiteral("Картинка");
        case ColCharCode: return QStringLiteral("Код");
        case ColCharWidth: return QStringLiteral("Ширина");
        case ColCharHeight: return QStringLiteral("Высота");
        default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole) {
        switch (section) {
        case ColIndex:
        case ColData: return int(Qt::AlignCenter);
        case ColCharWidth: return int(Qt::AlignRight | Qt::AlignVCenter);
        default: return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    return {};
}

Qt::ItemFlags CharacterList::flags(const QModelIndex& idx) const
{
    return idx.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}

} // namespace orvane
