#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// The row of the character list as plain data: what the reader makes, the
// writer and the exports take, and the list shows. Nothing here needs Qt Gui;
// pictures are fonts/StoredPicture's.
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

// Whether the row holds a picture of its own rather than its packed glyph.
inline bool hasOwnPicture(const CharRecord& row) { return !row.Data.isEmpty() || row.GlyphWidth <= 0; }

// A row's own picture (Data) as glyph bytes: its ink packed in the firmware's
// column bands at the size it was cut to, at most the width and height asked
// for. Decoding a picture takes Qt Gui (ownPictureGlyph in
// fonts/StoredPicture.h); a program that never holds a picture passes none.
struct PackedPicture {
    QByteArray bytes;
    int width = 0;
    int height = 0;
};
using OwnPictureGlyph = PackedPicture (*)(const QByteArray& stored, int width, int height);

// "%c (0x%.2X)" of a code: the character of its low 8 bits in Windows-1251, then
// the code in hex; kept up to the first NUL and at most 10 characters, so code 0
// gives an empty text.
CodeText codeText(std::int32_t code);

} // namespace orvane
