#include "fonts/CharacterList.h"

#include "fonts/GlyphPacking.h"
#include "fonts/StoredPicture.h"

#include <algorithm>

namespace orvane {

QImage pictureOf(const CharRecord& row)
{
    if (!row.Data.isEmpty())
        return pictureFromStored(row.Data);
    if (row.GlyphWidth <= 0)
        return QImage();
    return UnpackGlyph(
        Bytes(reinterpret_cast<const std::uint8_t*>(row.Glyph.constData()), static_cast<std::size_t>(row.Glyph.size())),
        row.GlyphWidth, row.CharHeight);
}

CharacterList::CharacterList(QObject* parent) : RowTableModel<CharRecord>(ColumnCount, parent) {}

void CharacterList::requireOpen() const
{
    if (!isOpen())
        throw DatasetError(tr("Набор данных символов закрыт: сначала прочтите вариант шрифта").toStdString());
}

void CharacterList::noSuchRow() const { throw DatasetError(tr("В списке символов нет текущей строки").toStdString()); }

QString CharacterList::editLabel(const CharRecord& row) const
{
    return tr("изменение символа 0x%1")
        .arg(QString::number(static_cast<std::uint32_t>(row.Index), 16).toUpper().rightJustified(2, QLatin1Char('0')));
}

void CharacterList::close()
{
    beginRefill();
    discardRows();
    setOpen(false);
    endRefill();
}

void CharacterList::open()
{
    if (isOpen())
        return;
    beginRefill();
    discardRows();
    setOpen(true);
    endRefill();
}

int CharacterList::rowOf(std::int32_t index) const
{
    requireOpen();
    const std::vector<CharRecord>& rows = records();
    // Rows are in code order from 0 as read, so the code is usually its own row.
    if (index >= 0 && index < recordCount() && rows[static_cast<std::size_t>(index)].Index == index)
        return index;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Index == index)
            return static_cast<int>(i);
    return -1;
}

QImage CharacterList::picture(int row) const
{
    if (row < 0 || row >= recordCount())
        return QImage();
    return pictureOf(records()[static_cast<std::size_t>(row)]);
}

namespace {

// The Unicode picture of a control character (U+2400 for NUL, U+2421 for DEL),
// so that a code below 0x20 does not move or break the text around it.
QString withControlPictures(QString text)
{
    for (QChar& c : text) {
        if (c.unicode() < 0x20)
            c = QChar(static_cast<char16_t>(0x2400 + c.unicode()));
        else if (c.unicode() == 0x7F)
            c = QChar(static_cast<char16_t>(0x2421));
    }
    return text;
}

// The code text as shown: the field of a code whose low byte is NUL is empty
// (cut at the NUL), so its picture and code are shown instead.
QString shownCode(const CharRecord& r)
{
    const QString text = r.CharCode.toString();
    if (!text.isEmpty() || (r.Index & 0xFF) != 0)
        return withControlPictures(text);
    return QString(QChar(static_cast<char16_t>(0x2400))) +
           QStringLiteral(" (0x%1)").arg(
               QString::number(static_cast<std::uint32_t>(r.Index), 16).toUpper().rightJustified(2, QLatin1Char('0')));
}

} // namespace

QImage CharacterList::shownPicture(int row) const
{
    QImage image = picture(row);
    if (image.isNull())
        return image;
    // A character narrower than its picture (one reduced to width 1) is written
    // that narrow: it is shown so.
    const int width = records()[static_cast<std::size_t>(row)].CharWidth;
    if (width > 0 && width < image.width())
        return image.copy(0, 0, width, image.height());
    return image;
}

QVariant CharacterList::data(const QModelIndex& idx, int role) const
{
    if (!idx.isValid() || idx.row() >= recordCount())
        return {};
    const CharRecord& r = records()[static_cast<std::size_t>(idx.row())];
    if (role == Qt::DisplayRole) {
        switch (idx.column()) {
        case ColIndex: return r.Index;
        case ColOffset: return r.Offset;
        case ColCharCode: return shownCode(r);
        case ColCharWidth: return r.CharWidth;
        case ColCharHeight: return r.CharHeight;
        default: return {};
        }
    }
    if (role == Qt::EditRole && idx.column() == ColCharCode)
        return r.CharCode.toString();
    if (role == Qt::DecorationRole && idx.column() == ColData)
        return shownPicture(idx.row());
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
        case ColIndex: return tr("Символ");
        case ColData: return tr("Картинка");
        case ColCharCode: return tr("Код");
        case ColCharWidth: return tr("Ширина");
        case ColCharHeight: return tr("Высота");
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

} // namespace orvane
