#pragma once

#include <functional>

class QAbstractItemView;

namespace orvane {

// Keys a grid hands to its window before the grid or the dialog's default
// button sees them: `handler` gets the key (Qt::Key) of every press without
// Ctrl, Alt or Shift and says whether it took it.
void onGridKeys(QAbstractItemView* grid, std::function<bool(int key)> handler);

// The wheel turned over the grid with Ctrl held: `handler` gets +1 for each
// notch away from the user, -1 towards; the grid does not scroll.
void onGridCtrlWheel(QAbstractItemView* grid, std::function<void(int steps)> handler);

} // namespace orvane
