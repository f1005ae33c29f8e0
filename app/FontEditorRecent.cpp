// The recent images of the main window: a menu above the image field's end.
#include "app/FontEditorWindow.h"
#include "app/RecentImages.h"

namespace orvane {

void FontEditorWindow::createRecentImages()
{
    recentImagesButton = new QToolButton(this);
    recentImagesButton->setObjectName(QStringLiteral("RecentImagesButton"));
    recentImagesButton->setText(tr("Недавние"));
    recentImagesButton->setToolTip(tr("Файлы прошивки, прочитанные или записанные последними"));
    recentImagesButton->setPopupMode(QToolButton::InstantPopup);
    recentImagesButton->setAutoRaise(true);
    recentImagesButton->setFocusPolicy(Qt::NoFocus);
    recentImagesMenu = new QMenu(recentImagesButton);
    recentImagesMenu->setObjectName(QStringLiteral("RecentImagesMenu"));
    recentImagesButton->setMenu(recentImagesMenu);
    // One connection on the menu serves every entry, so the actions that fillRecentImagesMenu
    // creates anew need none of their own.
    connect(recentImagesMenu, &QMenu::triggered, this,
            [this](QAction* action) { RecentImageChosen(action->data().toString()); });
    fillRecentImagesMenu();
}

// Rebuilds the whole menu from recentImages, so it has to run after each change of that list, and
// only once the menu and button exist.
void FontEditorWindow::fillRecentImagesMenu()
{
    recentImagesMenu->clear();
    for (const QString& path : recentImages) {
        // A '&' in a name would be taken for a shortcut mark.
        QAction* action = recentImagesMenu->addAction(QString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
        // The handler takes the path from here, not from the text: for "a&b.bin" the text holds
        // "a&&b.bin", which names another file.
        action->setData(path);
    }
    recentImagesButton->setEnabled(!recentImages.isEmpty());
}

// Only fills the image field; reading the fonts remains a separate click.
void FontEditorWindow::RecentImageChosen(const QString& path)
{
    if (!path.isEmpty())
        imageField->setFileName(path);
}

// The reading handlers call this after a successful read, so a path that failed to open does not
// enter through them.
void FontEditorWindow::rememberImage(const QString& path)
{
    recentImages = withRecentImage(recentImages, path);
    fillRecentImagesMenu();
}

} // namespace orvane
