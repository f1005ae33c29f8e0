/*
 * Tests the menu command that sets the current character's width to 1 after five questions and a
 * run of joking notices. The fixture fills the list by hand with four rows and makes row 2
 * current, so no font image is needed. The message double notes the current row's width at the
 * time of each box, which lets a test tell between which two boxes the change is made. A No at any
 * question must leave the row and the unsaved mark as they were.
 */
#include "app/FontEditorWindow.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Kept in the order in which they are asked: the tests take the first n of them, or index them by
// position.
const QStringList kQuestions = {
    "Эта операция выставит ширину символа в 1, что позволит уменьшить общий размер шрифта. Продолжить?",
    "Точно?",
    "А если еще раз подумать?",
    "Ну все-же? А то мало-ли что...",
    "Ну смотрите, я вас упрашивать не буду. Последний раз спрашиваю: Продолжаем?",
};

// Records, with every box, the width the current row has at that moment.
class WatchingMessages : public ScriptedMessages {
public:
    CharacterList* list = nullptr;
    std::vector<int> widthAtBox;
    MsgAnswer show(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon,
                   MsgButtons buttons) override
    {
        // Noted before the base class records and answers the box, so entry i belongs to box i.
        // Nothing here empties this vector, so after a boxes.clear() the two no longer line up.
        // Without a list the entry is -1.
        widthAtBox.push_back(list ? list->current().CharWidth : -1);
        return ScriptedMessages::show(parent, text, caption, icon, buttons);
    }
};

class CharacterRemoval : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<FontEditorWindow>(nullptr, dir.filePath(QStringLiteral("orvane.ini")));
        // Values depend on the row so that a change to the wrong one shows: widths are 5 6 7 8 and
        // offsets 8 18 28 38.
        for (int c = 0; c < 4; ++c) {
            CharRecord r;
            r.Index = c;
            r.Offset = 8 + 10 * c;
            r.Data = QByteArray("picture") + char('0' + c);
            r.CharCode = codeText(c);
            r.CharWidth = 5 + c;
            r.CharHeight = 16;
            r.CharPresent = 1;
            ui(window).characters->appendAndPost(r);
        }
        ui(window).characters->setCurrentRow(2);
        // Cleared after the rows are posted, so that a mark found later comes from the command
        // under test.
        window->fontSession.UnsavedChanges = false;
        boxes.list = ui(window).characters;
    }
    void TearDown() override
    {
        // The list pointer is dropped before the window goes, so a box shown while it is being
        // destroyed does not read a dying list.
        boxes.list = nullptr;
        window.reset();
    }

    QTemporaryDir dir;
    WatchingMessages boxes;
    std::unique_ptr<FontEditorWindow> window;
};

TEST_F(CharacterRemoval, MenuItemIsEnabledOnlyForAnOpenListWithRows)
{
    // The enabled state is worked out when the menu pops up, so the handler is called again after
    // every change to the list.
    ui(window).PopupMenu1Popup();
    EXPECT_TRUE(ui(window).removeCharacterAction->isEnabled());
    ui(window).characters->close();
    ui(window).PopupMenu1Popup();
    EXPECT_FALSE(ui(window).removeCharacterAction->isEnabled());
    ui(window).characters->open(); // open and empty, as before any variant is read
    ui(window).PopupMenu1Popup();
    EXPECT_FALSE(ui(window).removeCharacterAction->isEnabled());
}

TEST_F(CharacterRemoval, NoAtAnyOfTheFiveQuestionsChangesNothing)
{
    for (int no = 0; no < 5; ++no) {
        boxes.clear();
        // Scripts `no` times Yes and then one No. With no = 2 the answers are Yes, Yes, No, so
        // exactly the first three questions are expected.
        boxes.answerYes(no);
        boxes.answer(MsgAnswer::No);
        ui(window).N1Click();
        EXPECT_EQ(boxes.texts(), kQuestions.mid(0, no + 1)) << no;
        for (const auto& s : boxes.shown()) {
            EXPECT_EQ(s.caption, QStringLiteral("Вопрос"));
            EXPECT_EQ(s.icon, MsgIcon::Question);
            EXPECT_EQ(s.buttons, MsgButtons::YesNo);
        }
        // Row 2 starts at 5 + 2 = 7. One window serves all five rounds, so a change let through in
        // one would show in the next as well.
        EXPECT_EQ(ui(window).characters->at(2).CharWidth, 7) << no;
        EXPECT_EQ(ui(window).characters->currentRow(), 2);
        EXPECT_FALSE(window->fontSession.UnsavedChanges) << no;
    }
}

TEST_F(CharacterRemoval, FiveYesesRunTheWholeExchangeAndSetTheWidthToOne)
{
    // A copy, unlike `after` below: a reference would follow the edit and compare the row with
    // itself.
    const CharRecord before = ui(window).characters->at(2);
    boxes.answerYes(5);
    ui(window).N1Click();

    struct Box {
        QString text;
        QString caption;
        MsgIcon icon;
        MsgButtons buttons;
        int width; // the current row's width while the box is shown
    };
    // The width is still 7 at the eighth box and 1 at the ninth, so the change is made after
    // "Поехали" is dismissed and before the mock failure is shown.
    const std::vector<Box> expected = {
        {kQuestions[0], "Вопрос", MsgIcon::Question, MsgButtons::YesNo, 7},
        {kQuestions[1], "Вопрос", MsgIcon::Question, MsgButtons::YesNo, 7},
        {kQuestions[2], "Вопрос", MsgIcon::Question, MsgButtons::YesNo, 7},
        {kQuestions[3], "Вопрос", MsgIcon::Question, MsgButtons::YesNo, 7},
        {kQuestions[4], "Вопрос", MsgIcon::Question, MsgButtons::YesNo, 7},
        {"Не, ну вы на него посмотрите, настырный какой. А может, я сама не хочу этого делать", "Сообщение",
         MsgIcon::Information, MsgButtons::Ok, 7},
        {"Аааа, ламер за компьютером, спасайся кто может", "Сообщение", MsgIcon::Information, MsgButtons::Ok, 7},
        {"Ладно, уломал. Поехали...", "Ошибка", MsgIcon::Error, MsgButtons::Ok, 7},
        {"Операция вызвала системный сбой. Пожалуйста, перезапустите Windows", "Ошибка", MsgIcon::Error, MsgButtons::Ok,
         1},
        {"Гы... Шутка. Не парься, все OK", "Шутка", MsgIcon::None, MsgButtons::Ok, 1},
    };
    // Stops here on a wrong count, as the loop below indexes both vectors by the expected size.
    ASSERT_EQ(boxes.shown().size(), expected.size()) << boxes.texts().join('\n').toStdString();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(boxes.shown()[i].text, expected[i].text) << i;
        EXPECT_EQ(boxes.shown()[i].caption, expected[i].caption) << i;
        EXPECT_EQ(boxes.shown()[i].icon, expected[i].icon) << i;
        EXPECT_EQ(boxes.shown()[i].buttons, expected[i].buttons) << i;
        EXPECT_EQ(boxes.widthAtBox[i], expected[i].width) << i;
    }

    const CharRecord& after = ui(window).characters->at(2);
    EXPECT_EQ(after.CharWidth, 1);
    // Nothing else of the row changes, and the current row stays.
    EXPECT_EQ(after.Data, before.Data);
    EXPECT_EQ(after.Offset, before.Offset);
    EXPECT_EQ(after.CharPresent, before.CharPresent);
    EXPECT_EQ(after.CharHeight, before.CharHeight);
    EXPECT_EQ(after.CharCode, before.CharCode);
    EXPECT_EQ(ui(window).characters->currentRow(), 2);
    // The row above keeps its 5 + 1 = 6: only the current row is changed.
    EXPECT_EQ(ui(window).characters->at(1).CharWidth, 6);
    EXPECT_TRUE(window->fontSession.UnsavedChanges);
}

TEST_F(CharacterRemoval, RowAlreadyOfWidthOneIsPostedAgain)
{
    // This edit is setup, so the mark is cleared again afterwards; being set at the end then
    // proves that the command posted the row.
    ui(window).characters->editAndPost([](CharRecord& r) { r.CharWidth = 1; });
    window->fontSession.UnsavedChanges = false;
    boxes.answerYes(5);
    ui(window).N1Click();
    // The five questions and five notices come in full, with no short cut for a row that is
    // already 1 wide.
    EXPECT_EQ(boxes.shown().size(), 10u);
    EXPECT_EQ(ui(window).characters->at(2).CharWidth, 1);
    EXPECT_TRUE(window->fontSession.UnsavedChanges);
}

} // namespace
