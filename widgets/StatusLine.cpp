#include "widgets/StatusLine.h"

#include <QDir>
#include <QFileInfo>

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

void StatusLine::showWritten(const QString& path, std::int64_t bytes, bool imageUpdated)
{
    setText(tr("Записано: %1, %2; %3")
                .arg(QFileInfo(path).fileName(), sizeText(bytes),
                     imageUpdated ? tr("прошивка обновлена") : tr("прошивка не изменялась")));
    setToolTip(QDir::toNativeSeparators(path));
}

void StatusLine::showExported(const QString& path, std::int64_t bytes)
{
    setText(tr("Записано: %1, %2").arg(QFileInfo(path).fileName(), sizeText(bytes)));
    setToolTip(QDir::toNativeSeparators(path));
}

void StatusLine::showRefused(const QString& reason)
{
    setText(tr("Не записано: ") + reason.simplified());
    setToolTip(reason);
}

} // namespace orvane
