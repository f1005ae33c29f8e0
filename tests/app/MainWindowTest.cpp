/*
 * Checks the main window's starting state, its settings file down to the bytes, its closing
 * questions and the filters of its file dialogs. Settings are read when a FontEditorWindow is
 * constructed and written by FormClose, so a test prepares the file before building the window and
 * reads it after closing. FormCloseQuery asks the questions and decides whether closing goes on;
 * the exit button and close() go through it before anything is written, while some tests call
 * FormClose directly to skip it. Answers to message boxes are queued before the call that asks for
 * them.
 */
#include "app/FontEditorWindow.h"
#include "sample/SampleFiles.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvane;
using orvane::test::ScriptedMessages;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // Only the path is prepared: the settings file doesn't exist until a test or a closing window
    // writes it. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini = dir.filePath("orvane.ini");
    }

    QTemporaryDir dir;
    QString ini;
    ScriptedMessages boxes;
};

// In the order they are asked. Each needs a Yes before the next appears, and the tests cut this
// list to get the boxes expected up to a No.
const QStringList kCloseQuestions = {
    "Эта операция, скорее всего, завершит работу программы. Продолжить?",
    "Точно?",
    "А если еще раз подумать?",
    "Ну все-же? А то мало-ли что...",
    "Ну смотрите, я вас упрашивать не буду. Последний раз спрашиваю: Продолжаем?",
};
// Settings text with the paths relative to the working folder in the
// system's separators, as the editor writes them there (".\\" on Windows).
QByteArray inSystemSeparators(QByteArray text)
{
#ifdef Q_OS_WIN
    // Replaces every "./" in the text; values without one, such as other.bin, stay the same.
    text.replace("./", ".\\");
#endif
    return text;
}

// Shown after the last Yes, in this order. They ask nothing, so they no longer stop the close.
const QStringList kCloseNotices = {
    "Не, ну вы на него посмотрите, настырный какой. А может, я сама не хочу этого делать",
    "Аааа, ламер за компьютером, спасайся кто может",
    "Ну и пожалуйста, я в следующий раз сама не запущусь",
};

TEST_F(MainWindowTest, StartsAsDesigned)
{
    FontEditorWindow w(nullptr, ini);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Редактор шрифтов и текста для SGH-S100, S300, V200"));
    EXPECT_EQ(w.size(), QSize(443, 502));
    EXPECT_EQ(ui(w).imageField->fileName(), QDir::toNativeSeparators(QStringLiteral("./S10XEVL1.BIN")));
    EXPECT_EQ(ui(w).seFontTableOffset->value(), 0x3CB5AC);
    // The offset is displayed in upper-case hexadecimal without a prefix.
    EXPECT_EQ(ui(w).seFontTableOffset->text(), QStringLiteral("3CB5AC"));
    EXPECT_FALSE(ui(w).fontList->isEnabled());
    EXPECT_EQ(ui(w).fontList->count(), 0);
    EXPECT_TRUE(ui(w).variantList->isEnabled());
    EXPECT_FALSE(ui(w).readVariantButton->isEnabled());
    EXPECT_FALSE(ui(w).writeButton->isEnabled());
    EXPECT_TRUE(ui(w).cbUpdateFirmwareFile->isChecked());
    EXPECT_TRUE(ui(w).characters->isOpen());
    EXPECT_EQ(ui(w).characters->recordCount(), 0);
    EXPECT_TRUE(ui(w).grid->isColumnHidden(CharacterList::ColOffset));
    EXPECT_EQ(ui(w).sRecordDialog.filterIndex, 2);
    EXPECT_EQ(ui(w).imageField->filterIndex(), 2);
    // Fatal, because the next line dereferences the font.
    ASSERT_TRUE(w.settings.RenderFont);
    EXPECT_EQ(w.settings.RenderFont->pixelSize(), 11);
    EXPECT_EQ(w.settings.GapSettings.Top, 0);
    EXPECT_EQ(w.settings.GapSettings.Left, 0);
    EXPECT_EQ(w.settings.GapSettings.Right, 0);
    EXPECT_EQ(w.settings.SettingsPath, ini);
}

// The six keys the Windows editor writes, then the window's own.
TEST_F(MainWindowTest, ClosingWithoutSettingsFileCreatesItWithItsKeysInOrder)
{
    {
        // No settings file exists yet, so the defaults are what gets written. The inner block
        // destroys the window before the file is read.
        FontEditorWindow w(nullptr, ini);
        w.FormClose();
    }
    // Line ends are CRLF on every system; only the separators in the paths vary. The last two
    // numbers of the geometry are the designed size, 443 by 502.
    EXPECT_EQ(test::readFile(ini), inSystemSeparators("[init]\r\n"
                                                      "TranslationTable=./RussianUPLowerS100.tra\r\n"
                                                      "FontFirmwareBin=./S10XEVL1.BIN\r\n"
                                                      "StringFirmwareBin=./S10XEVL1.BIN\r\n"
                                                      "GapTop=0\r\nGapLeft=0\r\nGapRight=0\r\n"
                                                      "MainWindowGeometry=265,105,443,502\r\nGlyphZoom=1\r\n"));
}

TEST_F(MainWindowTest, StoredValuesAreReadAndWrittenBack)
{
    // Covers the forms a stored value can take: backslash paths, a bare file name, a decimal
    // number, a hexadecimal one and text that is no number.
    test::writeFile(dir, "orvane.ini",
                    "[init]\r\nTranslationTable=.\\RussianUPLowerS100.tra\r\nFontFirmwareBin=.\\fw.bin\r\n"
                    "StringFirmwareBin=other.bin\r\nGapTop=3\r\nGapLeft=0x10\r\nGapRight=abc\r\n");
    FontEditorWindow w(nullptr, ini);
    EXPECT_EQ(w.settings.TranslationTablePath, QDir::toNativeSeparators(QStringLiteral("./RussianUPLowerS100.tra")));
    EXPECT_EQ(ui(w).imageField->fileName(), QDir::toNativeSeparators(QStringLiteral("./fw.bin")));
    EXPECT_EQ(w.settings.StringImagePath, QStringLiteral("other.bin"));
    EXPECT_EQ(w.settings.GapSettings.Top, 3);
    // 0x10 is read as hexadecimal and gives 16; "abc" gives 0 without stopping the rest from
    // loading.
    EXPECT_EQ(w.settings.GapSettings.Left, 16);
    EXPECT_EQ(w.settings.GapSettings.Right, 0);
    w.settings.GapSettings.Left = -1;
    ui(w).imageField->setFileName("typed.bin");
    w.FormClose();
    // The typed file name comes from the field and the gaps from the settings object. Numbers go
    // back in decimal, so the unreadable "abc" is replaced by 0, and the keys absent from the
    // input are added.
    EXPECT_EQ(test::readFile(ini), inSystemSeparators("[init]\r\nTranslationTable=./RussianUPLowerS100.tra\r\n"
                                                      "FontFirmwareBin=typed.bin\r\nStringFirmwareBin=other.bin\r\n"
                                                      "GapTop=3\r\nGapLeft=-1\r\nGapRight=0\r\n"
                                                      "MainWindowGeometry=265,105,443,502\r\nGlyphZoom=1\r\n"));
}

TEST_F(MainWindowTest, UnwritableSettingsShowTheErrorAndLeaveTheFile)
{
    test::writeFile(dir, "orvane.ini", "[init]\r\nGapTop=3\r\n");
    QFile::setPermissions(ini, QFileDevice::ReadOwner);
    // Permission bits don't stop a superuser, and then the test would prove nothing. The probe
    // opens with Append so that it doesn't truncate the file when it succeeds.
    if (QFile(ini).open(QIODevice::WriteOnly | QIODevice::Append))
        GTEST_SKIP() << "running as a user who can write read-only files";
    FontEditorWindow w(nullptr, ini);
    w.settings.GapSettings.Top = 5;
    w.FormClose();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    // The gap of 5 set above must not appear, and the file must not be left empty or half written.
    EXPECT_EQ(test::readFile(ini), QByteArray("[init]\r\nGapTop=3\r\n"));
}

TEST_F(MainWindowTest, AValueThatCannotBeWrittenIsNamedAndTheOtherKeysAreWritten)
{
    FontEditorWindow w(nullptr, ini);
    w.settings.GapSettings.Top = 7;
    ui(w).imageField->setFileName(QStringLiteral("Ω.bin"));
    w.FormClose();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("FontFirmwareBin")));
    // The FontFirmwareBin line is left out entirely, with no damaged value in its place, while
    // GapTop=7 shows that the later keys were still written.
    EXPECT_EQ(test::readFile(ini), inSystemSeparators("[init]\r\n"
                                                      "TranslationTable=./RussianUPLowerS100.tra\r\n"
                                                      "StringFirmwareBin=./S10XEVL1.BIN\r\n"
                                                      "GapTop=7\r\nGapLeft=0\r\nGapRight=0\r\n"
                                                      "MainWindowGeometry=265,105,443,502\r\nGlyphZoom=1\r\n"));
}

// Every position at which "No" can be answered, and Yes throughout.
TEST_F(MainWindowTest, CloseSequenceStopsAtAnyNoAndRestartsFromTheBeginning)
{
    for (bool unsaved : {false, true}) {
        const int questions = 5 + (unsaved ? 1 : 0);
        // noAt is the number of Yes answers before the No. With unsaved changes and noAt = 2, the
        // unsaved question and the first close question get Yes, the second close question gets
        // No, and three boxes are expected. When noAt equals the number of questions, each one
        // gets Yes and the window may close.
        for (int noAt = 0; noAt <= questions; ++noAt) {
            // A new window for each round, so no state from an earlier refusal carries over.
            FontEditorWindow w(nullptr, ini);
            if (unsaved)
                ui(w).history->markPosted();
            ASSERT_EQ(w.fontDocument.UnsavedChanges(), unsaved);
            boxes.clear();
            boxes.answerYes(noAt);
            boxes.answer(MsgAnswer::No);
            const bool closes = noAt == questions;
            EXPECT_EQ(w.FormCloseQuery(), closes) << unsaved << noAt;
            QStringList expected;
            if (unsaved)
                expected << "Вы не сохранили внесенные изменения. Все равно продолжить?";
            expected << kCloseQuestions;
            // The question answered with No was shown too, hence noAt + 1. With Yes throughout
            // that is one more than the list holds, so it is capped at the list's size.
            expected = expected.mid(0, std::min<qsizetype>(noAt + 1, expected.size()));
            if (closes)
                expected << kCloseNotices;
            EXPECT_EQ(boxes.texts(), expected) << unsaved << noAt;
            for (std::size_t i = 0; i < boxes.shown().size(); ++i) {
                const auto& s = boxes.shown()[i];
                if (s.buttons == MsgButtons::YesNo) {
                    EXPECT_EQ(s.caption, QStringLiteral("Вопрос"));
                    EXPECT_EQ(s.icon, MsgIcon::Question);
                }
            }
            if (closes) {
                // The three notices are the last boxes shown, so they are counted from the end;
                // this works with five questions as well as with six.
                const auto& last = boxes.shown();
                EXPECT_EQ(last[last.size() - 3].caption, QStringLiteral("Сообщение"));
                EXPECT_EQ(last[last.size() - 3].icon, MsgIcon::Information);
                EXPECT_EQ(last[last.size() - 2].caption, QStringLiteral("Сообщение"));
                EXPECT_EQ(last.back().caption, QStringLiteral("Ошибка"));
                EXPECT_EQ(last.back().icon, MsgIcon::Error);
            }
        }
    }
}

TEST_F(MainWindowTest, ExitButtonRunsTheCloseSequenceAndWritesSettingsOnlyWhenAllowed)
{
    FontEditorWindow w(nullptr, ini);
    w.show();
    // Two Yes and a No stop at the third question: the window stays and no settings file appears.
    boxes.answerYes(2);
    boxes.answer(MsgAnswer::No);
    ui(w).exitButton->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(QFile::exists(ini));
    boxes.clear();
    // Five answers are enough because nothing is unsaved. They must cover the whole sequence
    // again, since the earlier two Yes answers don't count.
    boxes.answerYes(5);
    ui(w).exitButton->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(QFile::exists(ini));
    EXPECT_EQ(boxes.texts().first(), kCloseQuestions.first());
}

TEST_F(MainWindowTest, EveryPostRaisesUnsavedChanges)
{
    FontEditorWindow w(nullptr, ini);
    CharRecord r;
    r.Index = 5;
    ui(w).characters->appendAndPost(r);
    EXPECT_TRUE(w.fontDocument.UnsavedChanges());
    // Lowers the flag raised by the append; otherwise the check after the empty edit would pass
    // without that edit doing anything.
    ui(w).history->setClean();
    ui(w).characters->editRow(0, [](CharRecord&) {}); // no value changes: still a post
    EXPECT_TRUE(w.fontDocument.UnsavedChanges());
    EXPECT_FALSE(ui(w).history->canUndo()); // but nothing to undo
}

} // namespace

namespace {

// Closing the main window while the string editor is open asks the string
// editor's question about strings not written first; once every question is
// answered yes both windows close and the program ends (the string editor's
// modal loop included), else both stay as they were.
TEST_F(MainWindowTest, ClosingOverTheStringEditorAsksItsQuestionFirstAndEndsBoth)
{
    const QString unwrittenQuestion =
        QStringLiteral("Изменённые строки не записаны («Создать SREC-файл») и будут потеряны. Закрыть редактор строк?");
    struct Case {
        const char* name;
        bool edit;
        std::vector<MsgAnswer> answers;
        bool closes;
        int boxes;
    };
    // Enough for the longest run: the string editor's question and the five of the main window.
    // With nothing edited, one answer is left unused.
    const std::vector<MsgAnswer> allYes(6, MsgAnswer::Yes);
    // The last number counts all boxes: five questions and three notices make 8, and the string
    // editor's question makes 9. A No ends the run at once, so it gives 1 or 2.
    const Case cases[] = {
        {"NothingEdited", false, allYes, true, 8},
        {"EditedAllYes", true, allYes, true, 9},
        {"EditedNoToTheStringEditor", true, {MsgAnswer::No}, false, 1},
        {"EditedNoToTheMainWindow", true, {MsgAnswer::Yes, MsgAnswer::No}, false, 2},
    };
    const QString image = test::writeFile(dir, "S10XEVL1.BIN", makeSampleImage());
    const QString table = test::writeFile(dir, "t.tra", makeSampleTranslationTable());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Removed before the window is built, so that the file's existence afterwards speaks for
        // this case alone.
        QFile::remove(ini);
        FontEditorWindow w(nullptr, ini);
        w.settings.TranslationTablePath = table;
        w.settings.StringImagePath = image;
        w.show();
        bool editorOpenAfter = false, mainOpenAfter = false;
        int rows = 0;
        // Has to be queued before the click below, which doesn't return while the string editor is
        // open; the timer fires inside that modal loop. A failed ASSERT leaves only this lambda,
        // and rows then stays 0, which the check after the click reports.
        QTimer::singleShot(0, &w, [&] {
            auto* form = w.findChild<StringEditorWindow*>();
            ASSERT_NE(form, nullptr);
            form->readButton->click();
            rows = form->strings->recordCount();
            if (c.edit)
                form->strings->editRow(form->currentRow(), [](StringRecord& r) { r.DATA1Bytes = "Z"; });
            for (MsgAnswer a : c.answers)
                boxes.answer(a);
            w.close();
            // Both states are recorded here because the form still exists while its loop is
            // running; after the click returns it has been released.
            editorOpenAfter = form->isVisible();
            mainOpenAfter = w.isVisible();
            if (editorOpenAfter)
                form->closeAsked(); // ends the modal loop for the next case
        });
        ui(w).stringEditorButton->click();
        EXPECT_GT(rows, 0);
        EXPECT_EQ(w.findChild<StringEditorWindow*>(), nullptr); // released when it closed
        EXPECT_EQ(editorOpenAfter, !c.closes);
        EXPECT_EQ(mainOpenAfter, !c.closes);
        EXPECT_EQ(QFile::exists(ini), c.closes) << "the settings are written once the close is allowed";
        const QStringList texts = boxes.texts();
        ASSERT_EQ(texts.size(), c.boxes) << texts.join(QLatin1Char('|')).toStdString();
        if (c.edit) {
            EXPECT_EQ(texts[0], unwrittenQuestion);
        }
        if (c.closes) {
            // Taken from the end, so the same check holds with and without the string editor's
            // question in front.
            EXPECT_EQ(texts.mid(texts.size() - 8), kCloseQuestions + kCloseNotices);
        }
    }
}

} // namespace

namespace {

// Every file dialog of the windows shows each entry's patterns once, in its
// own words: Russian here, and the picture dialog's too.
TEST_F(MainWindowTest, FileDialogsShowEachPatternOnceInTheWindowsLanguage)
{
    FontEditorWindow w(nullptr, ini);
    StringEditorWindow form(&w, &w.settings);
    boxes.clear();
    struct Case {
        const char* dialog;
        QString filter;
        QStringList shown;
    };
    const QString all = QStringLiteral("Все файлы (*)");
    // Expected entries in the order the dialog lists them. The S-record filters are worded in
    // English, and the PO dialog puts the entry for all files last instead of first.
    const Case cases[] = {
        {"image", ui(w).imageField->filter(), {all, QStringLiteral("Файлы прошивки (*.bin)")}},
        {"S-records",
         ui(w).sRecordDialog.filter,
         {QStringLiteral("All Files (*)"), QStringLiteral("SREC Files (*.s3)")}},
        {"PNG", ui(w).pngDialog.filter, {all, QStringLiteral("Картинки PNG (*.png)")}},
        {"BDF", ui(w).bdfDialog.filter, {all, QStringLiteral("Шрифты BDF (*.bdf)")}},
        {"strings' image", form.imageField->filter(), {all, QStringLiteral("Файлы прошивки (*.bin)")}},
        {"table", form.tableField->filter(), {all, QStringLiteral("Таблицы перекодировки (*.tra)")}},
        {"strings' S-records",
         form.sRecordDialog.filter,
         {QStringLiteral("All Files (*)"), QStringLiteral("SREC Files (*.s3)")}},
        {"PO", form.exportDialog.filter, {QStringLiteral("Файлы PO (*.po)"), QStringLiteral("Файлы CSV (*.csv)"), all}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        EXPECT_EQ(qtFiltersFromWindows(c.filter), c.shown);
    }

    // The picture dialog of the glyph editor, as it opens.
    CharacterList characters;
    GlyphEditorDialog editor(nullptr, &characters, w.settings);
    QStringList pictureFilters;
    QString selected;
    // Queued first, because the click below blocks in the picture dialog's modal loop. The lambda
    // copies the filters out and rejects the dialog, which lets the click return with no picture
    // chosen.
    QTimer::singleShot(0, &editor, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        pictureFilters = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        dialog->reject();
    });
    editor.openPictureButton->click();
    EXPECT_EQ(pictureFilters, (QStringList{all, QStringLiteral("Рисунки (*.bmp *.png)")}));
    EXPECT_EQ(selected, QStringLiteral("Рисунки (*.bmp *.png)"));
}

} // namespace
