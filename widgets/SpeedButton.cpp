#include "widgets/SpeedButton.h"

#include <QEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace orvane {

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent), label_(new QLabel(this))
{
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SpeedButton::setCaption(const QString& caption)
{
    setText(caption);
    label_->setText(caption);
}

void SpeedButton::resizeEvent(QResizeEvent* event)
{
    // The caption's label is part of the button, not laid out by a layout of
    // its own: that would make the button's height follow the wrapped text.
    QToolButton::resizeEvent(event);
    label_->setGeometry(rect().adjusted(3, 2, -3, -2));
}

void SpeedButton::setPreferredHeight(int preferred, int least)
{
    preferredHeight_ = preferred;
    leastHeight_ = least;
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    updateGeometry();
}

QSize SpeedButton::sizeHint() const
{
    QSize s = QToolButton::sizeHint();
    if (preferredHeight_ > 0)
        s.setHeight(preferredHeight_);
    return s;
}

QSize SpeedButton::minimumSizeHint() const
{
    QSize s = QToolButton::minimumSizeHint();
    if (leastHeight_ > 0)
        s.setHeight(leastHeight_);
    return s;
}

void SpeedButton::paintEvent(QPaintEvent*)
{
    // The frame and icon only: the label draws the wrapped caption.
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

void SpeedButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        label_->setEnabled(isEnabled());
}

} // namespace orvane
