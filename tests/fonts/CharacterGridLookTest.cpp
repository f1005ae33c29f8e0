#include "fonts/CharacterList.h"

#include "fonts/GlyphRendering.h"
#include "fonts/StoredPicture.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

CharRecord row(int index)
{
    CharRecord r;
    r.Index = index;
    r.CharCode = codeText(index);
    return r;
}

QString shownCode(const CharacterList& list, int r)
{
    return list.data(list.index(r, CharacterList::ColCharCode), Qt::DisplayRole).toString();
}

// A code below 0x20 (and DEL) is shown as its control picture, so that a tab or
// a line feed neither moves nor breaks the cell's text; the field is untouched.
TEST(CharacterGridLook, ControlCodesAreShownAsTheirPictures)
{
    struct Case {
        int code;
        const char16_t* shown;
    };
    const Case cases[] = {
        {0x00, u"\u2400 (0x00)"}, // the field is empty, cut at the NUL
        {0x01, u"\u2401 (0x01)"},   {0x09, u"\u2409 (0x09)"},   {0x0A, u"\u240A (0x0A)"}, {0x0D, u"\u240D (0x0D)"},
        {0x1F, u"\u241F (0x1F)"},   {0x20, u"  (0x20)"},        {0x41, u"A (0x41)"},      {0x7F, u"\u2421 (0x7F)"},
        {0x109, u"\u2409 (0x109)"}, {0x100, u"\u2400 (0x100)"},
    };
    CharacterList list;
    for (const Case& c : cases)
        list.appendAndPost(row(c.code));
    for (int i = 0; i < list.recordCount(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(shownCode(list, i), QString::fromUtf16(c.shown)) << c.code;
        EXPECT_EQ(list.data(list.index(i, CharacterList::ColCharCode), Qt::EditRole).toString(),
                  list.at(i).CharCode.toString())
            << c.code;
        EXPECT_EQ(list.at(i).CharCode.toString(), codeText(c.code).toString()) << c.code;
    }
}

// A character reduced to width 1 keeps its picture, but the grid shows what
// the writer will take of it: one column.
TEST(CharacterGridLook, ThePictureIsShownNoWiderThanTheCharacter)
{
    QImage picture(5, 8, QImage::Format_RGB32);
    picture.fill(kBackground);
    picture.setPixel(0, 2, kInk);
    picture.setPixel(4, 7, kInk);
    CharRecord r = row(0x41);
    r.Data = pictureToStored(picture);
    r.CharWidth = 5;
    r.CharHeight = 8;
    CharacterList list;
    list.appendAndPost(r);
    r.CharWidth = 1;
    list.appendAndPost(r);
    r.CharWidth = 0; // nothing to cut to: shown whole
    list.appendAndPost(r);

    const auto shown = [&list](int i) {
        return list.data(list.index(i, CharacterList::ColData), Qt::DecorationRole).value<QImage>();
    };
    EXPECT_EQ(shown(0).convertToFormat(QImage::Format_RGB32), picture);
    const QImage narrow = shown(1).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(narrow.size(), QSize(1, 8));
    EXPECT_EQ(narrow.pixel(0, 2), kInk);
    EXPECT_EQ(narrow, picture.copy(0, 0, 1, 8));
    EXPECT_EQ(shown(2).size(), QSize(5, 8));
    // The row keeps its whole picture.
    EXPECT_EQ(list.picture(1).size(), QSize(5, 8));
}

} // namespace
