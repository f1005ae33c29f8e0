#pragma once

#include "fonts/CharacterList.h"
#include "fonts/GlyphRendering.h"
#include "glyph_editor/PixelZoomView.h"
#include "widgets/HexSpinBox.h"

#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <optional>

namespace orvane {

class WindowFit;

// What the glyph editor keeps from one opening to the next. The main window
// owns it (it loads and saves the gaps with the settings file) and hands it to
// every opening.
struct SimbolEditorSettings {
    SimbolGaps GapSettings;
    // The font characters are drawn with: made from the main window's font,
    // changed by the dialog, never saved.
    std::optional<QFont> RenderFont;
    // Where the dialog last stood when it closed; (0, 0) means its designed place.
    std::int32_t SimbolEditorLeft = 0;
    std::int32_t SimbolEditorTop = 0;
};

// The modal dialog "Редактирование символов": redraws one character of the
// loaded variant from a system font or a picture file, and fills a range of
// codes. Every change goes straight into the character list it was given.
class GlyphEditorDialog : public QDialog {
    Q_OBJECT
public:
    // `list` is the character list "Применить", the range fill and the
    // neighbour buttons work on; it and `settings` must outlive the dialog.
    GlyphEditorDialog(QWidget* parent, CharacterList* list, SimbolEditorSettings& settings);
    ~GlyphEditorDialog() override;

    // --- the opener's operations, in the order of an opening
    void BeginLoad() { Loading = true; }
    void SetSimbolHeight(std::int32_t height);
    void SetSimbolWidth(std::int32_t width) { SimbolWidth = width; }
    void EndLoad() { Loading = false; }
    // SavedPicture and the preview each get a copy of `picture`.
    void SetPicture(const QImage& picture);
    // The preview's picture, which drawing replaces and "Применить" stores.
    const QImage& GetPicture() const { return preview_; }
    // The height the next drawing gets: that of the picture shown.
    std::int32_t previewHeight() const { return previewHeight_; }

    // Everything the opening does with a row, from BeginLoad to SetPicture.
    // The neighbour buttons load their row the same way.
    void LoadRow(const CharRecord& row);

    // The drawing parameters as the controls hold them now.
    RenderOptions renderOptions() const;

    // --- dialog state
    std::int32_t SimbolIndex = 0;
    bool SimbolFixed = false;
    std::int32_t SimbolHeight = 0;
    std::int32_t SimbolWidth = 0;
    QImage SavedPicture;
    bool Loading = false;

    // --- replaceable for tests
    // The font dialog: the chosen font, or nothing when cancelled.
    std::function<std::optional<QFont>(const QFont& start)> chooseFont;
    // The open-picture dialog: the chosen file, or empty when cancelled.
    std::function<QString()> choosePictureFile;

    // --- controls
    QLabel* simbolLabel; // Label1
    QLineEdit* edSimbol;
    QLabel* previewImage; // Image1
    QLabel* gapsLabel;    // Label3
    QSpinBox* seGapTop;
    QSpinBox* seGapLeft;
    QSpinBox* seGapRight;
    QLabel* gapArrows;   // Image2
    QLabel* heightLabel; // Label2
    QSpinBox* seFontHeight;
    QCheckBox* cbSmoothing;
    QFrame* buttonStrip;            // Panel1
    QToolButton* openPictureButton; // SpeedButton1
    QToolButton* chooseFontButton;  // SpeedButton2
    QFrame* stripDivider;           // Bevel1
    QToolButton* applyButton;       // SpeedButton3
    QToolButton* applyFontButton;   // SpeedButton4
    QToolButton* restoreButton;     // SpeedButton5
    QFrame* neighbourPanel;         // Panel2
    QToolButton* previousButton;    // SpeedButton6
    QToolButton* nextButton;        // SpeedButton7
    QToolButton* closeButton;       // SpeedButton8
    QFrame* rangePanel;             // Panel3
    QLabel* rangeLabel;             // Label4
    QLabel* fromCodeLabel;          // Label8
    HexSpinBox* seSimbolFrom;
    QLabel* toCodeLabel; // Label7
    HexSpinBox* seSimbolTo;
    QLabel* withLabel;       // Label9
    QLabel* fromSimbolLabel; // Label5
    QLineEdit* edStartSimbol;
    QLabel* toSimbolLabel; // Label6
    QLineEdit* edEndSimbol;
    QPushButton* fillButton; // Button9
    // Editing by pixels: a zoomed view of the preview beside the designed
    // area, opened and closed by zoomButton; the dialog grows to the right
    // while it is open.
    QToolButton* zoomButton = nullptr; // SpeedButton9
    PixelZoomView* zoomView = nullptr; // ZoomView1

    // How long a range fill runs before its progress dialog shows, and what
    // happens once it shows (tests set both).
    int BusyDelayMs = 2000;
    std::function<void(QProgressDialog&)> ProgressShown;

public slots:
    void edSimbolChange();
    void seFontHeightChange();
    void switchSmoothing();
    void Button2Click();
    void SpeedButton1Click();
    // Loads the picture in `path` into the preview, as "Загрузить картинку"
    // does after its dialog (a file dropped on the window comes here too).
    void loadPictureFile(const QString& path);
    void Button4Click();
    void Button5Click();
    // "Предыдущий символ" (-1) and "Следующий символ" (+1).
    void Button7Click(int step);
    void SpeedButton8Click();
    void FormClose();
    void seSimbolFromChange();
    void Button9Click();
    void toggleMagnifier();
    // A pixel edit in the zoomed view: the preview takes the edited picture.
    void takeMagnifiedEdit(const QImage& picture);

protected:
    // Every way of closing (the close button, the close box, Escape) ends here.
    void done(int result) override;

private:
    void createControls();
    void createSimbolControls();
    void createNeighbourButtons();
    void createGapControls();
    void createButtonStrip();
    void createRangeControls();
    void createZoomControls();
    void layOutControls();
    void connectHandlers();
    void setTabOrders();
    void showPreview(const QImage& picture, std::int32_t height);

    CharacterList* list_;
    SimbolEditorSettings& settings_;
    WindowFit* fit_ = nullptr;
    QSize closedSize_; // without the magnifier
    QImage preview_;
    std::int32_t previewHeight_ = 0;
};

// The largest point size the font dialog may give for a row `simbolHeight`
// pixels high at `dotsPerInch`: simbolHeight * 72 / dpi, cut toward zero.
std::int32_t largestPointSize(std::int32_t simbolHeight, int dotsPerInch);

// The resolution the render font's sizes are taken in: the screen's, or 96
// when there is no screen.
int renderDotsPerInch();

} // namespace orvane
