// The string editor as a resizable window: the grid takes the room the window
// is given, and Enter on a row opens the item editor.
#include "string_editor/StringEditorWindow.h"

#include "widgets/GridInput.h"
#include "widgets/WindowPlacement.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace orvane {

namespace {

constexpr QSize kDesignedSize(555, 497);

} // namespace

// From the top: the image field with the check box over its right end, the
// translation table, the table's addresses beside the commands, then the grid
// with the status line under it, which takes every pixel the window grows by.
void StringEditorWindow::layOutControls()
{
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(8, 4, 8, 5);
    window->setSpacing(3);

    auto* imageRow = new QHBoxLayout;
    imageRow->addWidget(imageLabel, 0, Qt::AlignBottom);
    imageRow->addStretch(1);
    imageRow->addWidget(cbUpdateFirmwareFile);
    window->addLayout(imageRow);
    window->addWidget(imageField);
    window->addSpacing(4);

    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(tableLabel);
    tableRow->addWidget(tableField, 1);
    window->addLayout(tableRow);

    auto* addresses = new QGridLayout(addressBox);
    addresses->setContentsMargins(12, 8, 8, 8);
    addresses->setHorizontalSpacing(4);
    addresses->addWidget(startLabel, 0, 0);
    addresses->addWidget(seStringOffset, 0, 1);
    addresses->addWidget(startUnitLabel, 0, 2);
    addresses->addWidget(endLabel, 1, 0);
    addresses->addWidget(seEndAddress, 1, 1);
    addresses->addWidget(endUnitLabel, 1, 2);
    seStringOffset->setMinimumWidth(137);
    seEndAddress->setMinimumWidth(137);
    addressBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* commands = new QGridLayout;
    commands->setSpacing(4);
    commands->addWidget(readButton, 0, 0);
    commands->addWidget(transferButton, 0, 1);
    commands->addWidget(writeButton, 1, 0, 2, 1);
    commands->setRowStretch(3, 1);
    readButton->setFixedWidth(121);
    writeButton->setFixedWidth(121);
    writeButton->setPreferredHeight(41, 30);
    transferButton->setMinimumSize(63, readButton->sizeHint().height());

    auto* historyColumn = new QVBoxLayout;
    historyColumn->setSpacing(3);
    historyColumn->addWidget(undoButton);
    historyColumn->addWidget(redoButton);
    historyColumn->addWidget(exitButton);
    historyColumn->addStretch(1);
    for (QPushButton* b : {undoButton, redoButton, exitButton})
        b->setFixedWidth(91);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(15);
    middle->addWidget(addressBox, 0, Qt::AlignTop);
    middle->addLayout(commands);
    middle->addStretch(1);
    middle->addLayout(historyColumn);
    window->addLayout(middle);

    window->addWidget(grid, 1);
    window->addWidget(statusLine);
}

void StringEditorWindow::createWindowPlacement()
{
    layOutControls();
    auto* placement = new WindowFit(this, kDesignedSize);
    placement->restore(settings_->Geometry);

    // The history buttons are reached by Tab, but a click leaves the focus
    // where it was.
    undoButton->setFocusPolicy(Qt::TabFocus);
    redoButton->setFocusPolicy(Qt::TabFocus);

    onGridKeys(grid, [this](int key) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        DBGridPro1DblClick();
        return true;
    });
}

} // namespace orvane
