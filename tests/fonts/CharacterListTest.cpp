/*
 * Exercises the list of character records as a Qt model: opening and closing, lookup by code,
 * posts and their signals, item flags, and storing and undoing a picture. Each list test builds
 * its own CharacterList, so nothing carries over between tests. The last one adds an EditHistory
 * and takes one packed glyph through drawing, StoreSimbol and undo.
 */
#include "fonts/CharacterList.h"

#include "base/EditHistory.h"
#include "fonts/GlyphRendering.h"
#include "fonts/StoredPicture.h"

#include <QSignalSpy>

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

// Only the low byte picks the letter, while the brackets keep the whole code: 0x1F4 shows the
// letter of 0xF4. Codes 0 and 0x100 both have low byte 0 and give an empty text.
TEST(CodeText, FollowsTheFormatThroughWindows1251)
{
    EXPECT_EQ(codeText(0), QString());
    EXPECT_EQ(codeText(0x20), QStringLiteral("  (0x20)"));
    EXPECT_EQ(codeText(0x41), QStringLiteral("A (0x41)"));
    EXPECT_EQ(codeText(0xC0), QStringLiteral("А (0xC0)"));
    EXPECT_EQ(codeText(0x1F4), QStringLiteral("ф (0x1F4)"));
    EXPECT_EQ(codeText(0xFFFF), QStringLiteral("я (0xFFFF)"));
    EXPECT_EQ(codeText(0x100), QString()); // low byte NUL
}

TEST(CharacterList, CloseDiscardsRowsAndOpenGivesAnEmptyList)
{
    CharacterList list;
    list.appendAndPost(row(0));
    list.appendAndPost(row(1));
    list.close();
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_THROW(list.requireOpen(), DatasetError);
    EXPECT_THROW(list.rowOf(0), DatasetError);
    EXPECT_THROW(list.appendAndPost(row(3)), DatasetError);
    list.open();
    EXPECT_TRUE(list.isOpen());
    EXPECT_EQ(list.recordCount(), 0);
    EXPECT_FALSE(list.hasRow(0));
}

TEST(CharacterList, FindsTheRowOfACode)
{
    CharacterList list;
    for (int i = 0; i < 3; ++i)
        list.appendAndPost(row(10 + i));
    list.appendAndPost(row(1)); // out of code order: found by the search
    // Rows 0 to 3 hold the codes 10, 11, 12 and 1, so a result here is a row number and cannot be
    // mistaken for the code.
    EXPECT_EQ(list.rowOf(11), 1);
    EXPECT_EQ(list.rowOf(1), 3);
    EXPECT_EQ(list.rowOf(99), -1);
    EXPECT_EQ(list.rowOf(-1), -1);
    EXPECT_TRUE(list.hasRow(3));
    EXPECT_FALSE(list.hasRow(4));
    EXPECT_FALSE(list.hasRow(-1));
    EXPECT_THROW(list.editRow(4, [](CharRecord&) {}), DatasetError);
}

TEST(CharacterList, EveryPostIsAnnouncedAndDisplayUpdatesCanBeStopped)
{
    CharacterList list;
    QSignalSpy posts(&list, &CharacterList::afterPost);
    QSignalSpy inserts(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    list.disableControls();
    for (int i = 0; i < 100; ++i)
        list.appendAndPost(row(i));
    list.enableControls();
    EXPECT_EQ(posts.count(), 100);
    // While controls are disabled the 100 appends announce no inserted rows; a view learns of them
    // through the single model reset.
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(resets.count(), 1);
    list.editRow(4, [](CharRecord&) {}); // unchanged, still posted
    EXPECT_EQ(posts.count(), 101);
}

TEST(CharacterList, IsReadOnlyToViews)
{
    CharacterList list;
    list.appendAndPost(row(1));
    EXPECT_FALSE(list.flags(list.index(0, CharacterList::ColCharWidth)) & Qt::ItemIsEditable);
}

// A row as read holds its packed glyph and makes its picture when asked; a
// stored picture replaces the glyph (also an empty one), and undo brings the
// packed glyph back.
TEST(CharacterList, ARowAsReadShowsItsPackedGlyphUntilAPictureIsStored)
{
    CharacterList list;
    CharRecord r = row(0x41);
    r.CharWidth = 3;
    r.CharHeight = 10;
    r.GlyphWidth = 3;
    r.Glyph = QByteArray("\x01\x80\x00\x02", 4); // two bytes short: column 2 of band 1 is background
    list.appendAndPost(r);
    auto* history = new EditHistory(&list);

    const QImage shown = list.picture(0);
    ASSERT_EQ(shown.size(), QSize(3, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 3; ++x) {
            // Bytes run by column within a band of 8 rows, lowest bit on top. Byte 0 (0x01) is
            // column 0, row 0; byte 1 (0x80) is column 1, row 7; byte 3 (0x02) opens the second
            // band, so its bit 1 is column 0, row 8 + 1 = 9.
            const bool ink = (x == 0 && y == 0) || (x == 1 && y == 7) || (x == 0 && y == 9);
            EXPECT_EQ(shown.pixel(x, y), ink ? kInk : kBackground) << x << "," << y;
        }
    EXPECT_FALSE(hasOwnPicture(list.at(0)));

    for (const QImage& stored : {QImage(5, 10, QImage::Format_RGB32), QImage()}) {
        QImage picture = stored;
        if (!picture.isNull())
            picture.fill(kInk);
        ASSERT_EQ(StoreSimbol(list, 0x41, picture, false), kSimbolStored);
        EXPECT_TRUE(hasOwnPicture(list.at(0)));
        EXPECT_EQ(list.picture(0).size(), picture.size());
        // Undo restores the row as read, so the null picture in the second round meets the same
        // packed glyph as the first.
        ASSERT_TRUE(history->undo());
        EXPECT_TRUE(sameRecord(list.at(0), r));
        EXPECT_EQ(list.picture(0), shown);
    }
}

} // namespace
