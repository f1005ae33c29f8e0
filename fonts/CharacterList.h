#pragma once

#include "base/RowTableModel.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace orvane {

// A row's code text, at most 10 characters, held in the row itself: a read
// makes one for each of up to 65,536 codes, and a QString each would cost an
// allocation per row.
class CodeText {
public:
    static constexpr int kMaxSize = 10;

    CodeText() = default;
    // The first kMaxSize characters of `size` at `text`.
    CodeText(const char16_t* text, int size);

    QString toString() const { return QString(reinterpret_cast<const QChar*>(chars_.data()), size_); }
    int size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }

    bool operator==(const CodeText&) const = default;
    friend bool operator==(const CodeText& a, const QString& b) { return a.toString() == b; }

private:
    std::array<char16_t, kMaxSize> chars_{}; // unused places stay 0, so == compares the text
    std::uint8_t size_ = 0;
};

// One row of the character list: one character code of the loaded variant.
//
// A row as read keeps its glyph packed (Glyph, GlyphWidth) and has no picture
// until something asks for one: a variant of 65,536 codes is read without
// making 65,536 pictures. A row changed since (by the glyph editor, a fill, an
// import into the window, undo) holds its new picture in Data, which then wins
// over the packed bytes until the list is read again.
struct CharRecord {
    std::int32_t Index = 0;  // the character code
    std::int32_t Offset = 0; // glyph offset in the block, as read
    QByteArray Data;         // a picture put into the row, in Windows bitmap file form; empty for a glyph as read
    CodeText CharCode;       // "%c (0x%.2X)" code text
    std::int32_t CharWidth = 0;
    std::int32_t CharHeight = 0;
    std::int32_t CharPresent = 0;
    bool Fixed = false;
    // The packed glyph, GlyphBytes(GlyphWidth, CharHeight) bytes in the
    // firmware's column bands (fewer when its block was cut short: the missing
    // bytes are background). GlyphWidth is the width it was packed with, which
    // stays when CharWidth changes without a new picture; 0 when the row has no
    // packed glyph.
    QByteArray Glyph;
    std::int32_t GlyphWidth = 0;
};

// Whether two rows hold the same values in every field.
bool sameRecord(const CharRecord& a, const CharRecord& b);

// The row's picture: Data when it holds one, otherwise the packed glyph
// unpacked (ink black, background magenta); null for a row with neither.
QImage pictureOf(const CharRecord& row);

// Whether the row holds a picture of its own rather than its packed glyph.
inline bool hasOwnPicture(const CharRecord& row) { return !row.Data.isEmpty() || row.GlyphWidth <= 0; }

// "%c (0x%.2X)" of a code: the character of its low 8 bits in Windows-1251, then
// the code in hex; kept up to the first NUL and at most 10 characters, so code 0
// gives an empty text.
CodeText codeText(std::int32_t code);

// Raised by operations that need an open list (or a current row) when it has none.
class DatasetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The in-memory character list: the row table with open/close and locate by
// `Index`. Every post emits afterPost().
class CharacterList : public RowTableModel<CharRecord> {
    Q_OBJECT
public:
    enum Column { ColIndex, ColOffset, ColData, ColCharCode, ColCharWidth, ColCharHeight, ColumnCount };

    explicit CharacterList(QObject* parent = nullptr);

    void close();
    void open();

    bool locate(std::int32_t index); // current row stays when there is none

    // The picture of a row, made when asked for; null outside the list.
    QImage picture(int row) const;

    // --- model
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    void requireOpen() const override;
    [[noreturn]] void noCurrentRow() const override;
    QString editLabel(const CharRecord& row) const override;
};

} // namespace orvane
