#pragma once

#include "app/FontEditorWindow.h"
#include "fonts/CharacterList.h"
#include "support/GridRows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

#include "widgets/CharacterMap.h"
#include "widgets/FilenameEdit.h"
#include "widgets/HexSpinBox.h"
#include "widgets/SaveFileDialog.h"
#include "widgets/SpeedButton.h"
#include "widgets/StatusLine.h"

namespace orvane::test {

// The main window's controls as a user finds them, by their objectName, and
// the user's acts on them, each named after the control and its event as the
// window's handlers are: Button3Click clicks "Прочесть шрифты", ComboBox1Change
// picks the font list's current item, N1Click takes "Удалить символ" from the
// grid's menu. An action's entry does nothing while it is disabled, as for the
// user. Found once per window: ui(window) keeps them on the window.
class FontEditorControls : public QObject {
public:
    explicit FontEditorControls(FontEditorWindow& w)
        : QObject(&w), window(w), imageLabel(find<QLabel>("Label4")), imageField(find<FilenameEdit>("FilenameEdit1")),
          fontListLabel(find<QLabel>("Label1")), fontList(find<QComboBox>("ComboBox1")),
          offsetLabel(find<QLabel>("Label3")), seFontTableOffset(find<HexSpinBox>("seFontTableOffset")),
          variantListLabel(find<QLabel>("Label2")), variantList(find<QComboBox>("cbFontVariants")),
          readVariantButton(find<QPushButton>("Button1")), readFontsButton(find<QPushButton>("Button3")),
          cbUpdateFirmwareFile(find<QCheckBox>("cbUpdateFirmwareFile")), grid(find<QTableView>("DBGridPro1")),
          writeButton(find<SpeedButton>("Button2")), stringEditorButton(find<SpeedButton>("RxSpeedButton1")),
          exitButton(find<QPushButton>("Button4")), gridMenu(find<QMenu>("PopupMenu1")),
          removeCharacterAction(find<QAction>("N1")), undoAction(find<QAction>("N2")), redoAction(find<QAction>("N3")),
          exportPngAction(find<QAction>("N4")), mapAction(find<QAction>("N5")), compareAction(find<QAction>("N6")),
          importBdfAction(find<QAction>("N7")), exportBdfAction(find<QAction>("N8")),
          removeCharactersAction(find<QAction>("N9")), undoButton(find<QPushButton>("Button5")),
          redoButton(find<QPushButton>("Button6")), surveyButton(find<QPushButton>("Button7")),
          sizeMeter(find<QFrame>("Panel1")), sizeMeterTitle(find<QLabel>("Label5")),
          sizeMeterText(find<QLabel>("Label6")), seGlyphZoom(find<QSpinBox>("seGlyphZoom")),
          recentImagesButton(find<QToolButton>("RecentImagesButton")),
          recentImagesMenu(find<QMenu>("RecentImagesMenu")), characterMap(find<CharacterMap>("CharacterMap")),
          characterMapAction(find<QAction>("CharacterMapAction")), statusLine(find<StatusLine>("StatusLine")),
          characters(qobject_cast<CharacterList*>(grid ? grid->model() : nullptr)), history(&w.fontDocument.history),
          sRecordDialog(w.saveDialog(FontEditorWindow::SavedFile::SRecord)),
          pngDialog(w.saveDialog(FontEditorWindow::SavedFile::PngSheet)),
          bdfDialog(w.saveDialog(FontEditorWindow::SavedFile::FontFile))
    {
        setObjectName(QStringLiteral("FontEditorControls"));
        EXPECT_NE(characters, nullptr) << "the grid's model is not the character list";
    }

    static FontEditorControls& of(FontEditorWindow& w)
    {
        for (QObject* child : w.children())
            if (auto* found = dynamic_cast<FontEditorControls*>(child))
                return *found;
        return *new FontEditorControls(w);
    }

    FontEditorWindow& window;
    QLabel* imageLabel;
    FilenameEdit* imageField;
    QLabel* fontListLabel;
    QComboBox* fontList;
    QLabel* offsetLabel;
    HexSpinBox* seFontTableOffset;
    QLabel* variantListLabel;
    QComboBox* variantList;
    QPushButton* readVariantButton;
    QPushButton* readFontsButton;
    QCheckBox* cbUpdateFirmwareFile;
    QTableView* grid;
    SpeedButton* writeButton;
    SpeedButton* stringEditorButton;
    QPushButton* exitButton;
    QMenu* gridMenu;
    QAction* removeCharacterAction;
    QAction* undoAction;
    QAction* redoAction;
    QAction* exportPngAction;
    QAction* mapAction;
    QAction* compareAction;
    QAction* importBdfAction;
    QAction* exportBdfAction;
    QAction* removeCharactersAction;
    QPushButton* undoButton;
    QPushButton* redoButton;
    QPushButton* surveyButton;
    QFrame* sizeMeter;
    QLabel* sizeMeterTitle;
    QLabel* sizeMeterText;
    QSpinBox* seGlyphZoom;
    QToolButton* recentImagesButton;
    QMenu* recentImagesMenu;
    CharacterMap* characterMap;
    QAction* characterMapAction;
    StatusLine* statusLine;
    CharacterList* characters;
    UndoDocument* history;
    SaveFileDialog& sRecordDialog;
    SaveFileDialog& pngDialog;
    SaveFileDialog& bdfDialog;

    // "Прочесть шрифты", "Прочесть", "Создать SREC-файл".
    void Button3Click() { click(readFontsButton); }
    void Button1Click() { click(readVariantButton); }
    void Button2Click() { click(writeButton); }
    // The current item of the font list or of the variants, picked.
    void ComboBox1Change() { emit fontList->activated(fontList->currentIndex()); }
    void cbFontVariantsChange() { emit variantList->activated(variantList->currentIndex()); }
    // The grid's menu about to open, and its entries.
    void PopupMenu1Popup() { emit gridMenu->aboutToShow(); }
    void N1Click() { trigger(removeCharacterAction); }
    void exportPngSheet() { trigger(exportPngAction); }
    void chooseAndImportFontFile() { trigger(importBdfAction); }
    void chooseAndExportFontFile() { trigger(exportBdfAction); }
    void askAndRemoveCharacters() { trigger(removeCharactersAction); }
    // The font file `path` chosen for "Импорт BDF…", a file named for
    // "Экспорт BDF…", the codes typed for "Удалить символы…".
    void importBdfFile(const QString& path, int shiftDown = 0)
    {
        window.setFontFileChooser([path, shiftDown] { return BdfImportChoice(path, shiftDown); });
        trigger(importBdfAction);
    }
    void exportBdfFile(const QString& path)
    {
        bdfDialog.choose = [path] { return path; };
        trigger(exportBdfAction);
    }
    void removeCharacterRange(const QString& ranges)
    {
        window.setCodeRangeQuestion([ranges] { return ranges; });
        trigger(removeCharactersAction);
    }
    // A double click on the grid's current row.
    void DBGridPro1DblClick()
    {
        const int row = currentRowOf(window);
        emit grid->doubleClicked(row >= 0 ? characters->index(row, CharacterList::ColIndex) : QModelIndex());
    }
    // "Отменить" and "Повторить".
    void undoEdit() { click(undoButton); }
    void redoEdit() { click(redoButton); }
    // "Карта прошивки" and "Сравнить с…" `otherPath`.
    void showImageMap() { trigger(mapAction); }
    void ShowImageDiff(const QString& otherPath)
    {
        window.setCompareFileChooser([otherPath] { return otherPath; });
        trigger(compareAction);
    }
    // The zoom typed in; the character map switched on or off.
    void SetGlyphZoom(int zoom) { seGlyphZoom->setValue(zoom); }
    void ShowCharacterMap(bool shown) { characterMapAction->setChecked(shown); }
    // The images the recent images' menu offers, newest first.
    QStringList recentImages() const
    {
        QStringList out;
        for (QAction* a : recentImagesMenu->actions())
            out.append(a->data().toString());
        return out;
    }

private:
    // A disabled control takes no click: a test that clicks one is told so,
    // rather than passing on a click that did nothing.
    template <typename C> static void click(C* control)
    {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString() << " is disabled";
        control->click();
    }
    static void trigger(QAction* action)
    {
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString() << " is disabled";
        action->trigger();
    }
    template <typename T> T* find(const char* name) const
    {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << "no control " << name;
        return found;
    }
};

inline FontEditorControls& ui(FontEditorWindow& w) { return FontEditorControls::of(w); }
inline FontEditorControls& ui(FontEditorWindow* w) { return FontEditorControls::of(*w); }
// A window the test only looks at: finding its controls changes nothing of it.
inline FontEditorControls& ui(const FontEditorWindow& w)
{
    return FontEditorControls::of(const_cast<FontEditorWindow&>(w));
}
inline FontEditorControls& ui(const std::unique_ptr<FontEditorWindow>& w) { return FontEditorControls::of(*w); }

} // namespace orvane::test

// Every test file that drives the main window reaches its controls so.
using orvane::test::ui;
