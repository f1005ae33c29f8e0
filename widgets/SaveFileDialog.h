#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace orvane {

// A save-file dialog described as the windows declare it: default extension,
// Windows-style filter and 1-based filter index. It never asks whether to
// replace a file: the writers create their files new and refuse existing ones
// themselves. Tests set `choose` to answer without a dialog.
struct SaveFileDialog {
    QString defaultExt;
    QString filter;
    int filterIndex = 1;
    std::function<QString()> choose;

    // The chosen path with the default extension added when it has none, or an
    // empty string when cancelled.
    QString execute(QWidget* parent) const;
};

} // namespace orvane
