#pragma once

#include <QItemSelectionModel>
#include <QString>
#include <QTableView>
#include <QWidget>

namespace orvane::test {

// A window's grid, found by its objectName as a user finds it on screen.
inline QTableView* gridOf(QWidget& window, const char* name = "DBGridPro1")
{
    return window.findChild<QTableView*>(QString::fromLatin1(name));
}

// The row current in the grid (its selection model), or -1.
inline int currentRowOf(QWidget& window, const char* grid = "DBGridPro1")
{
    const QTableView* view = gridOf(window, grid);
    const QModelIndex now = view ? view->selectionModel()->currentIndex() : QModelIndex();
    return now.isValid() ? now.row() : -1;
}

// Makes `row` current in the grid and selects it, as a click on it does.
inline void selectRow(QWidget& window, int row, const char* grid = "DBGridPro1")
{
    QTableView* view = gridOf(window, grid);
    if (!view)
        return;
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace orvane::test
