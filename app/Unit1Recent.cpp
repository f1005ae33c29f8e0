// The recent images of the main window: a menu above the image field's end.
#include "app/RecentImages.h"
#include "app/Unit1.h"

namespace orvane {

// The button and its menu are made once; later changes only refill the menu. The filling comes
// last because it uses both.
void TOrvaneFontEditorMain::createRecentImages()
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
    // The connection is to the menu, not to its entries, so it goes on working after each refill.
    connect(recentImagesMenu, &QMenu::triggered, this,
            [this](QAction* action) { RecentImageChosen(action->data().toString()); });
    fillRecentImagesMenu();
}

void TOrvaneFontEditorMain::fillRecentImagesMenu()
{
    recentImagesMenu->clear();
    for (const QString& path : recentImages) {
        // A '&' in a name would be taken for a shortcut mark.
        QAction* action = recentImagesMenu->addAction(QString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
        // The data keeps the real path: for "a&b.bin" the text holds "a&&b.bin", which must not
        // reach the image field.
        action->setData(path);
    }
    recentImagesButton->setEnabled(!recentImages.isEmpty());
}

// Only the field is filled; reading the image is left to the window's buttons.
void TOrvaneFontEditorMain::RecentImageChosen(const QString& path)
{
    if (!path.isEmpty())
        imageField->setFileName(path);
}

// The menu is rebuilt right after the list changes, so the two stay in step.
void TOrvaneFontEditorMain::rememberImage(const QString& path)
{
    recentImages = withRecentImage(recentImages, path);
    fillRecentImagesMenu();
}

} // namespace orvane
