#pragma once

#include <QMimeData>
#include <QString>
#include <QWidget>

#include <functional>

namespace orvane {

// Lets `target` (a window) take a file dropped on it from a file manager: a
// drag of exactly one local file that `accepts` says yes to is taken, and its
// drop hands the path to `dropped`. Anything else is not taken, so the cursor
// says so before the drop. Drops on child controls that take none themselves
// come to the window.
void acceptFileDrops(QWidget* target, std::function<bool(const QString& path)> accepts,
                     std::function<void(const QString& path)> dropped);

// The one local file a drag carries, or an empty string.
QString droppedFile(const QMimeData* data);

} // namespace orvane
