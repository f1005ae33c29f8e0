#pragma once

#include <QIcon>
#include <QImage>
#include <QScrollArea>

#include <optional>

namespace orvane {

// The zoomed view of the glyph editor's preview, with a pixel grid. The left
// button paints ink, the right button background; holding a button and moving
// paints every pixel passed over. Each change is handed on as a whole new
// picture through pictureEdited(); the view keeps no picture of its own
// beyond the one it was last given.
class PixelZoomView : public QScrollArea {
    Q_OBJECT
public:
    explicit PixelZoomView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    int zoom() const { return zoom_; }
    // The canvas the zoomed picture is drawn on; mouse positions are its own.
    QWidget* canvas() const { return widget(); }

signals:
    void pictureEdited(const QImage& picture);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateZoom();
    void paintAt(QPoint canvasPoint, bool ink, bool continuing);

    QImage picture_;
    int zoom_ = 8;
    std::optional<QPoint> last_; // the pixel the current drag painted last
};

} // namespace orvane
