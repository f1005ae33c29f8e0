/*
 * Shows a list of paths as a menu. setImages and rememberImage change the list and rebuild the
 * whole menu from it, so the entries and the button's state follow it; choosing an entry only
 * fills the field and leaves the order as it is.
 */
#include "app/RecentImagesMenu.h"

#include "app/RecentImages.h"

namespace orvane {

// `window` owns this object and the button; the field is only pointed to and has to outlive the
// menu.
RecentImagesMenu::RecentImagesMenu(QWidget* window, FilenameEdit* imageField) : QObject(window), imageField_(imageField)
{
    recentImagesButton = new QToolButton(window);
    recentImagesButton->setObjectName(QStringLiteral("RecentImagesButton"));
    recentImagesButton->setText(tr("Недавние"));
    recentImagesButton->setToolTip(tr("Файлы прошивки, прочитанные или записанные последними"));
    recentImagesButton->setPopupMode(QToolButton::InstantPopup);
    recentImagesButton->setAutoRaise(true);
    recentImagesButton->setFocusPolicy(Qt::NoFocus);
    recentImagesMenu = new QMenu(recentImagesButton);
    recentImagesMenu->setObjectName(QStringLiteral("RecentImagesMenu"));
    recentImagesButton->setMenu(recentImagesMenu);
    // The path comes from the action's data, since its text has every '&' doubled: "a&b.bin" is
    // held there as "a&&b.bin".
    connect(recentImagesMenu, &QMenu::triggered, this,
            [this](QAction* action) { RecentImageChosen(action->data().toString()); });
    fillMenu();
}

void RecentImagesMenu::setImages(const QStringList& images)
{
    recentImages_ = images;
    fillMenu();
}

void RecentImagesMenu::fillMenu()
{
    recentImagesMenu->clear();
    for (const QString& path : recentImages_) {
        // A '&' in a name would be taken for a shortcut mark.
        QAction* action = recentImagesMenu->addAction(QString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
        action->setData(path);
    }
    recentImagesButton->setEnabled(!recentImages_.isEmpty());
}

void RecentImagesMenu::RecentImageChosen(const QString& path)
{
    if (!path.isEmpty())
        imageField_->setFileName(path);
}

void RecentImagesMenu::rememberImage(const QString& path)
{
    recentImages_ = withRecentImage(recentImages_, path);
    fillMenu();
}

} // namespace orvane
