#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace orvane {

// The line that says how a window's last write or export ended, so that a
// write that went through needs no box. It stands in its window's layout
// under the grid, one line high, as wide as the layout gives it: a long text
// never widens the window. objectName "StatusLine". A message longer than the
// line is drawn cut in its middle; text() and the tooltip keep it whole.
class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* window);

    // "Записано: FILE, N байт; прошивка обновлена" (or "…; прошивка не
    // изменялась" when the image was not to be changed).
    void showWritten(const QString& path, std::int64_t bytes, bool imageUpdated);
    // A file made without an image to change (an export).
    void showExported(const QString& path, std::int64_t bytes);
    // "Не записано: REASON", the reason on one line.
    void showRefused(const QString& reason);
    // Any other account of how an action ended, on one line.
    void showNote(const QString& text);
    // A new action started: what the line said belongs to the one before.
    void clearMessage();

    static constexpr int kHeight = 18;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void say(const QString& text, const QString& more = QString());
};

} // namespace orvane
