#include "widgets/StatusLine.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace orvane {

namespace {

QString sizeText(std::int64_t bytes) { return StatusLine::tr("%1 байт").arg(bytes); }

} // namespace

StatusLine::StatusLine(QWidget* window) : QLabel(window)
{
    setObjectName(QStringLiteral("StatusLine"));
    setTextFormat(Qt::PlainText);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // A long path must not widen the window: the text is cut, the tooltip keeps it whole.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(std::max(kHeight, fontMetrics().height() + 4));
}

void StatusLine::say(const QString& text, const QString& more)
{
    setText(text);
    setToolTip(more.isEmpty() ? text : text + QLatin1Char('\n') + more);
    update();
}

void StatusLine::showWritten(const QString& path, std::int64_t bytes, bool imageUpdated)
{
    say(tr("Записано: %1, %2; %3")
            .arg(QFileInfo(path).fileName(), sizeText(bytes),
                 imageUpdated ? tr("прошивка обновлена") : tr("прошивка не изменялась")),
        QDir::toNativeSeparators(path));
}

void StatusLine::showExported(const QString& path, std::int64_t bytes)
{
    say(tr("Записано: %1, %2").arg(QFileInfo(path).fileName(), sizeText(bytes)), QDir::toNativeSeparators(path));
}

void StatusLine::showRefused(const QString& reason)
{
    setText(tr("Не записано: ") + reason.simplified());
    setToolTip(tr("Не записано: ") + reason);
    update();
}

void StatusLine::showNote(const QString& text)
{
    setText(text.simplified());
    setToolTip(text);
    update();
}

void StatusLine::clearMessage()
{
    clear();
    setToolTip(QString());
}

void StatusLine::paintEvent(QPaintEvent*)
{
    // The label would cut the text at the line's end: the middle goes, so the
    // file's name and how the action ended stay in sight.
    QPainter painter(this);
    drawFrame(&painter);
    const int pad = fontMetrics().horizontalAdvance(QLatin1Char(' ')) / 2 + 1;
    const QRect room = contentsRect().adjusted(pad, 0, -pad, 0);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
    style()->drawItemText(&painter, room, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), shown,
                          foregroundRole());
}

} // namespace orvane
