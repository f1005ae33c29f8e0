#pragma once

#include <QLabel>
#include <QToolButton>

namespace orvane {

// A flat button whose caption wraps over several lines, as the editors' speed
// buttons have it. The caption stays the button's text(); a label draws it.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    // The height a layout gives the button where there is room, and the
    // least it may give where there is not.
    void setPreferredHeight(int preferred, int least);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
    int preferredHeight_ = 0;
    int leastHeight_ = 0;
};

} // namespace orvane
