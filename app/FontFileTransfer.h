#pragma once

#include "app/FontSource.h"
#include "app/MainWindowSettings.h"
#include "fonts/FontSession.h"
#include "strings/TranslationTable.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "widgets/SaveFileDialog.h"
#include "widgets/StatusLine.h"

namespace orvane {

// The font file "Импорт BDF…" imports, and how many rows its glyphs move
// down first (negative: up). Empty: cancelled.
struct BdfImportChoice {
    BdfImportChoice(QString file = QString(), int shift = 0) : path(std::move(file)), shiftDown(shift) {}
    QString path;
    int shiftDown = 0;
};

// The loaded variant to and from an X11 bitmap font file (BDF, or PCF on
// import), and a range of characters reduced to width 1 at once: the entries
// of the grid's pop-up menu after "Удалить символ".
class FontFileTransfer : public QObject {
    Q_OBJECT
public:
    // `removeCharacterAction` is the menu's entry the range removal goes
    // beside; `stringTable` gives the string editor's loaded table while it
    // has one (else nullptr).
    FontFileTransfer(QWidget* window, FontSession& session, const MainWindowSettings& settings,
                     const FontSource& source, QMenu* gridMenu, QAction* removeCharacterAction, StatusLine* statusLine,
                     std::function<const TranslationTable*()> stringTable);

    QAction* importBdfAction;        // N7, "Импорт BDF…"
    QAction* exportBdfAction;        // N8, "Экспорт BDF…"
    QAction* removeCharactersAction; // N9, "Удалить символы…"
    SaveFileDialog bdfDialog;        // SaveDialog3, the exported font's file

    // The font file to import and the shift of its glyphs: an open-file
    // dialog and then a dialog with the shift (0 at first) unless a test puts
    // something else here.
    void setFontFileChooser(std::function<BdfImportChoice()> choose) { chooseBdfToImport_ = std::move(choose); }
    // The codes "Удалить символы…" reduces, as "0x00-0x1F,0x98"; a dialog
    // unless a test puts something else here. Empty: cancelled.
    void setCodeRangeQuestion(std::function<QString()> ask) { askCodeRange_ = std::move(ask); }

public slots:
    // A font file (BDF or PCF) chosen, then imported; exported to one chosen.
    void chooseAndImportFontFile();
    void chooseAndExportFontFile();
    // Asks for a range of codes and reduces them to width 1.
    void askAndRemoveCharacters();
    void importBdfFile(const QString& path, int shiftDown = 0);
    void exportBdfFile(const QString& path);
    void removeCharacterRange(const QString& ranges);
    // The dialog before an import that asks how many rows the glyphs move
    // down (0 at first); nothing when it is cancelled.
    std::optional<int> askBdfShift();

private:
    QString loadedVariantName() const;
    // The table the font files' codes go through: the string editor's while
    // it is open with one loaded, else the settings' (empty when that does
    // not load; `loaded` says which).
    TranslationTable fontFileTable(bool* loaded = nullptr) const;
    // Puts the rows that differ into the list as one undo step.
    bool postRows(const std::vector<CharRecord>& rows, const QString& stepLabel);

    QWidget* window_;
    FontSession& session_;
    CharacterList* characters_;
    const MainWindowSettings& settings_;
    const FontSource& source_;
    StatusLine* statusLine_;
    std::function<const TranslationTable*()> stringTable_;
    std::function<BdfImportChoice()> chooseBdfToImport_;
    std::function<QString()> askCodeRange_;
};

} // namespace orvane
