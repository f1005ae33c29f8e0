/*
 * Sends the main window a window manager's close request while a modal editor is open above it,
 * and checks that the normal exit questions are asked and obeyed. A modal editor blocks the test
 * in its own event loop, so the steps are queued as a timer before the editor is opened and run
 * inside that loop. They send the request, then queue a look at which windows are still open,
 * which also closes an editor left open. Results go out through captured variables and are checked
 * once the opening call returns.
 */
#include "app/FontEditorWindow.h"
#include "app/TwoFontWindow.h"
#include "sample/SampleFiles.h"
#include "string_editor/StringItemDialog.h"
#include "support/FontEditorControls.h"
#include "support/XcbCloseRequest.h"
#include "widgets/BlockedCloseRequests.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString kUnwrittenQuestion =
    QStringLiteral("Изменённые строки не записаны («Создать SREC-файл») и будут потеряны. Закрыть редактор строк?");
constexpr int kCloseBoxes = 8; // the five questions and the three notices

// The window manager's close request for the main window, as the window's
// filter sees it, with atoms the test chooses (offscreen there is no display).
bool requestClose(FontEditorWindow& w)
{
    // The filter is found by its object name. If the window has none, the false ends up in the
    // caller's `taken` check.
    auto* requests = w.findChild<BlockedCloseRequests*>(QStringLiteral("blockedCloseRequests"));
    if (!requests)
        return false;
    requests->setXcbAtoms(kTestAtoms);
    // internalWinId() does not create a native window but gives the id it has, so the window must
    // have been shown before.
    auto event = xcbCloseRequest(w.internalWinId());
    return deliverXcbEvent(event);
}

// Runs `step` from the event loop after what is queued now, the close a
// request asks for included.
template <typename F> void afterQueued(QObject* context, F step)
{
    // Events posted to one thread run in the order they were posted, so the step comes after a
    // close queued earlier. Qt drops the step if `context` is destroyed first.
    QMetaObject::invokeMethod(context, step, Qt::QueuedConnection);
}

// Writes the sample image and table to a temporary folder and only names the settings file, whose
// existence later tells whether the exit path ran to its end.
class CloseBoxOverStringEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini = dir.filePath("orvane.ini");
        image = writeFile(dir, "S10XEVL1.BIN", makeSampleImage());
        table = writeFile(dir, "t.tra", makeSampleTranslationTable());
    }

    QTemporaryDir dir;
    QString ini, image, table;
    ScriptedMessages boxes;
};

// The close box of the main window while the string editor is open asks what
// "Выход" asks, the string editor's question first; all yes ends both
// windows and writes the settings, any no leaves both open as they were.
TEST_F(CloseBoxOverStringEditorTest, RunsTheExitPathFromTheStringEditorsLoop)
{
    // `boxes` counts what must have been shown. With an edit and all yes that is 1 + 8 = 9; a No
    // at the main window's first question stops at 2, the string editor's question included.
    struct Case {
        const char* name;
        bool edit;
        std::vector<MsgAnswer> answers;
        bool closes;
        int boxes;
    };
    // Six cover the longest run, the string editor's question and the main window's five. An
    // unedited case needs only five, and the leftover is cleared before the next.
    const std::vector<MsgAnswer> allYes(6, MsgAnswer::Yes);
    const Case cases[] = {
        {"NothingEdited", false, allYes, true, kCloseBoxes},
        {"EditedAllYes", true, allYes, true, 1 + kCloseBoxes},
        {"EditedNoToTheStringEditor", true, {MsgAnswer::No}, false, 1},
        {"EditedNoToTheMainWindow", true, {MsgAnswer::Yes, MsgAnswer::No}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Without this, a file written by an earlier case would pass for one written by this case.
        QFile::remove(ini);
        FontEditorWindow w(nullptr, ini);
        w.settings.TranslationTablePath = table;
        w.settings.StringImagePath = image;
        w.show();
        bool taken = false, editorOpenAfter = false, mainOpenAfter = false;
        int rows = 0, rowsAfter = -1;
        // Queued before the button is clicked, as the click returns only when the string editor is
        // closed. A failed ASSERT in here leaves just the lambda; `taken` then stays false and
        // fails the check outside.
        QTimer::singleShot(0, &w, [&] {
            StringEditorWindow* form = w.findChild<StringEditorWindow*>();
            ASSERT_NE(form, nullptr);
            ASSERT_EQ(QApplication::activeModalWidget(), form);
            form->readButton->click();
            rows = form->strings->recordCount();
            if (c.edit)
                form->strings->editAndPost([](StringRecord& r) { r.DATA1Bytes = "Z"; });
            for (MsgAnswer a : c.answers)
                boxes.answer(a);
            taken = requestClose(w);
            // The request is only taken at this point. The questions come from the event loop
            // afterwards, so none may be recorded yet.
            EXPECT_TRUE(boxes.shown().empty()) << "nothing is asked inside the native event";
            afterQueued(&w, [&, form] {
                editorOpenAfter = form->isVisible();
                mainOpenAfter = w.isVisible();
                if (editorOpenAfter) {
                    // Read only if the editor survived, otherwise it keeps its -1; it is compared
                    // only for cases that do not close.
                    rowsAfter = form->strings->recordCount();
                    form->closeAsked(); // ends the modal loop for the next case
                }
            });
        });
        ui(w).stringEditorButton->click();
        EXPECT_TRUE(taken);
        EXPECT_GT(rows, 0);
        // The editor must be gone in every case, whether the request closed it or the step above
        // did.
        EXPECT_EQ(w.findChild<StringEditorWindow*>(), nullptr);
        EXPECT_EQ(editorOpenAfter, !c.closes);
        EXPECT_EQ(mainOpenAfter, !c.closes);
        if (!c.closes) {
            EXPECT_EQ(rowsAfter, rows) << "the string list stays as it was";
        }
        EXPECT_EQ(QFile::exists(ini), c.closes) << "the settings are written once the close is allowed";
        const QStringList texts = boxes.texts();
        ASSERT_EQ(texts.size(), c.boxes) << texts.join(QLatin1Char('|')).toStdString();
        if (c.edit) {
            EXPECT_EQ(texts[0], kUnwrittenQuestion);
        }
    }
}

// With the string item editor open above the string editor the request asks
// nothing: the item's edit is the user's to finish first.
TEST_F(CloseBoxOverStringEditorTest, IsDroppedWhileTheStringItemEditorIsAbove)
{
    FontEditorWindow w(nullptr, ini);
    w.settings.TranslationTablePath = table;
    w.settings.StringImagePath = image;
    w.show();
    bool taken = false, itemOpened = false, itemOpenAfter = false, editorOpenAfter = false;
    QTimer::singleShot(0, &w, [&] {
        StringEditorWindow* form = w.findChild<StringEditorWindow*>();
        ASSERT_NE(form, nullptr);
        form->readButton->click();
        ASSERT_GT(form->strings->recordCount(), 0);
        // Were the request to ask anything, these answers would carry it through to a full exit,
        // and the checks on open windows and the settings file would fail.
        boxes.answerYes(6);
        // Queued before the item editor is opened below, whose loop then runs it. The item pointer
        // is read inside, when the dialog is up.
        QTimer::singleShot(0, form, [&, form] {
            StringItemDialog* item = form->StringItemEditorDlg;
            itemOpened = item && QApplication::activeModalWidget() == item;
            taken = requestClose(w);
            afterQueued(form, [&, form, item] {
                itemOpenAfter = item && item->isVisible();
                editorOpenAfter = form->isVisible();
                // Ends the item editor's loop so that the double click returns; closeAsked() then
                // ends the string editor's, and the button click can return in turn. The states
                // were noted before this.
                if (item)
                    item->reject();
            });
        });
        form->DBGridPro1DblClick();
        form->closeAsked();
    });
    ui(w).stringEditorButton->click();
    EXPECT_TRUE(itemOpened);
    EXPECT_TRUE(taken) << "Qt would drop it too; it is taken and left unanswered";
    EXPECT_TRUE(itemOpenAfter);
    EXPECT_TRUE(editorOpenAfter);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(QFile::exists(ini));
}

class CloseBoxOverGlyphEditorTest : public TwoFontWindow {
protected:
    QByteArray imageBytes() const override { return twoFontImage(QByteArray(22, '\x5a'), QByteArray(20, '\x33')); }
};

// The glyph editor asks nothing of its own: the main window's questions
// decide, and all yes closes the editor first so that its gaps reach the
// settings file.
TEST_F(CloseBoxOverGlyphEditorTest, RunsTheExitPathFromTheGlyphEditorsLoop)
{
    // NoToTheLastQuestion scripts four yes and leaves the fifth question unanswered, which counts
    // as No, so it stops after five boxes. Unsaved edits add one question in front, making 1 + 8 =
    // 9 for all yes.
    struct Case {
        const char* name;
        bool edited;
        std::vector<MsgAnswer> answers;
        bool closes;
        int boxes;
    };
    const Case cases[] = {
        {"AllYes", false, std::vector<MsgAnswer>(5, MsgAnswer::Yes), true, kCloseBoxes},
        {"UnsavedAllYes", true, std::vector<MsgAnswer>(6, MsgAnswer::Yes), true, 1 + kCloseBoxes},
        {"NoToTheLastQuestion", false, {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Yes}, false, 5},
        {"NoToTheUnsavedQuestion", true, {MsgAnswer::No}, false, 1},
    };
    const QString ini = dir.filePath("orvane.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ini);
        // A fresh window for each case, in place of the fixture's, because a case may close it.
        // The image and the offset have to be set again before read().
        window = std::make_unique<FontEditorWindow>(nullptr, ini);
        ui(window).imageField->setFileName(image);
        ui(window).seFontTableOffset->setValue(static_cast<int>(kTwoFontDirectory));
        read(0);
        // Sets the mark directly rather than through an edit, as it alone decides whether the
        // extra question is asked.
        window->fontSession.UnsavedChanges = c.edited;
        window->show();
        bool taken = false, editorOpenAfter = false, mainOpenAfter = false;
        QTimer::singleShot(0, window.get(), [&] {
            GlyphEditorDialog* dialog = window->findChild<GlyphEditorDialog*>();
            ASSERT_NE(dialog, nullptr);
            ASSERT_EQ(QApplication::activeModalWidget(), dialog);
            // A value to look for in the settings file: it gets there only if the glyph editor
            // hands over its gaps before the settings are written.
            dialog->seGapTop->setValue(3);
            for (MsgAnswer a : c.answers)
                boxes.answer(a);
            taken = requestClose(*window);
            afterQueued(window.get(), [&, dialog] {
                editorOpenAfter = dialog->isVisible();
                mainOpenAfter = window->isVisible();
                // After a No the editor is still modal, and the double click below would never
                // return if it were not closed here.
                if (editorOpenAfter)
                    dialog->reject();
            });
        });
        ui(window).DBGridPro1DblClick();
        EXPECT_TRUE(taken);
        EXPECT_EQ(window->findChild<GlyphEditorDialog*>(), nullptr);
        EXPECT_EQ(editorOpenAfter, !c.closes);
        EXPECT_EQ(mainOpenAfter, !c.closes);
        EXPECT_EQ(window->fontSession.UnsavedChanges, c.edited) << "a no keeps the edits as they were";
        EXPECT_EQ(boxes.texts().size(), c.boxes) << boxes.texts().join(QLatin1Char('|')).toStdString();
        QFile settingsFile(ini);
        EXPECT_EQ(settingsFile.exists(), c.closes);
        if (c.closes) {
            ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
            EXPECT_TRUE(settingsFile.readAll().contains("GapTop=3")) << "the glyph editor's gaps are written";
        }
        boxes.clear();
    }
}

} // namespace
