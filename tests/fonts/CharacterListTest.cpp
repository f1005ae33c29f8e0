#include "fonts/CharacterList.h"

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
    EXPECT_THROW(list.first(), DatasetError);
    EXPECT_THROW(list.appendAndPost(row(3)), DatasetError);
    list.open();
    EXPECT_TRUE(list.isOpen());
    EXPECT_EQ(list.recordCount(), 0);
    EXPECT_TRUE(list.eof());
}

TEST(CharacterList, WalksAndLocates)
{
    CharacterList list;
    for (int i = 0; i < 3; ++i)
        list.appendAndPost(row(10 + i));
    list.first();
    std::vector<int> seen;
    while (!list.eof()) {
        seen.push_back(list.current().Index);
        list.next();
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 11, 12}));
    EXPECT_TRUE(list.locate(11));
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_FALSE(list.locate(99));
    EXPECT_EQ(list.currentRow(), 1);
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
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(resets.count(), 1);
    list.locate(4);
    list.editAndPost([](CharRecord&) {}); // unchanged, still posted
    EXPECT_EQ(posts.count(), 101);
}

TEST(CharacterList, IsReadOnlyToViews)
{
    CharacterList list;
    list.appendAndPost(row(1));
    EXPECT_FALSE(list.flags(list.index(0, CharacterList::ColCharWidth)) & Qt::ItemIsEditable);
}

} // namespace
