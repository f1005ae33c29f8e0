#pragma once

#include "survey/ImageMap.h"
#include "survey/MapPicture.h"

#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QWidget>

#include <vector>

// "Карта прошивки": the picture of an image map with its ranges listed beside
// it. A click on a range of a font (on the picture or in the list) reports the
// font and the variant; the main window connects that to its own lists.
namespace orvane {

// The picture itself; a click reports the range under the pointer.
class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(QWidget* parent = nullptr);
    void setPicture(const MapPicture* picture);
    QSize sizeHint() const override;

signals:
    void rangeClicked(int range);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const MapPicture* picture_ = nullptr;
};

class ImageMapWindow : public QWidget {
    Q_OBJECT
public:
    explicit ImageMapWindow(ImageMap map, QWidget* parent = nullptr);

    const ImageMap& map() const { return map_; }
    const MapPicture& picture() const { return picture_; }

    QScrollArea* ScrollBox1;
    MapView* Image1;
    QListWidget* ListBox1; // one row per range, in the map's order
    QPlainTextEdit* Memo1; // the map as text

signals:
    void variantChosen(int font, int variant);

public slots:
    void ChooseRange(int range);

private:
    ImageMap map_;
    MapPicture picture_;
};

// The changed glyphs of one variant, old beside new, under its name.
struct DiffGlyphSheet {
    QString variant; // "Menu12/2"
    QImage image;
};

// "Сравнить с…": the text of a diff of two images and, under it, the changed
// glyphs of every variant that changed.
class ImageDiffDialog : public QDialog {
    Q_OBJECT
public:
    ImageDiffDialog(const QString& text, std::vector<DiffGlyphSheet> sheets, QWidget* parent = nullptr);
    QPlainTextEdit* Memo1;
    QScrollArea* GlyphSheets = nullptr; // none when no glyph changed
    const std::vector<DiffGlyphSheet>& sheets() const { return sheets_; }

private:
    std::vector<DiffGlyphSheet> sheets_;
};

} // namespace orvane
