#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace orvane {

// The line that says how a window's last write or export ended, so that a
// write that went through needs no box. It stands in its window's layout
// under the grid, one line high, as wide as the layout gives it: a long text
// never widens the window. objectName "StatusLine".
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

    static constexpr int kHeight = 18;
};

} // namespace orvane
